// Which help file there is to open.

#include "outside/outside.h"

namespace tarvello {

HelpToOpen help_to_open(const SystemServices& p, const std::string& help_path,
                        const std::string& text_help_path) {
    if (p.file_exists(help_path)) return HelpToOpen::page;
    if (p.file_exists(text_help_path)) return HelpToOpen::text;
    return HelpToOpen::none;
}

}  // namespace tarvello
