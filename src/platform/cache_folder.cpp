// Apart from files.cpp: the user database look-up here cannot be linked into
// a static program, and only the window program needs it.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace tarvello {

std::string user_cache_folder() {
    // Relative values are to be ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tarvello";
    const char* home = std::getenv("HOME");
    std::string base = home != nullptr && home[0] != '\0' ? home : "";
    if (base.empty()) {
        const passwd* pw = ::getpwuid(::getuid());
        base = pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "/tmp";
    }
    return base + "/.cache/tarvello";
}

}  // namespace tarvello
