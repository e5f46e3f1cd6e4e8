#pragma once
// A platform without a window, for whole-process runs from the command line:
// drawing does nothing, message boxes answer Yes/OK (and are noted on stderr
// unless they are the re-select question), the file dialogs return the one file
// they were given, no key is ever pressed.

#include <optional>
#include <string>

#include "platform/local_system.h"
#include "platform/null_platform.h"

namespace tarvello {

class HeadlessPlatform final : public LocalSystem<NullPlatform> {
public:
    // The file the next Open dialog returns (none: the dialog is cancelled).
    std::optional<std::string> chosen_file;
    // A box other than a question was shown: something went wrong.
    bool warned = false;

    // The twenty standard colours where a 256-colour display holds them.
    Rgb palette_entry(Surface s, int index) const override;
    int nearest_palette_index(Surface s, Rgb colour) const override;

    Answer message_box(const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    std::optional<std::string> open_file_dialog(const FileDialogSpec&) override { return chosen_file; }
    std::optional<std::string> save_file_dialog(const FileDialogSpec&) override { return chosen_file; }
};

}  // namespace tarvello
