/*
 * Forwards to the text_file_dialog overload that takes filters first, supplying TEXT_FILTERS; the
 * app goes unused.
 */
#include "app/app.h"

namespace tarvello {

FileDialogSpec text_file_dialog(const App& /*app*/, const std::string& title, const std::string& initial_dir,
                                const std::string& file_field) {
    return text_file_dialog(TEXT_FILTERS, title, initial_dir, file_field);
}

}  // namespace tarvello
