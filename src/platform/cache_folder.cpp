// Apart from files.cpp: the user database look-up here cannot be linked into
// a static program, and only the window program needs it.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace tarvello {

std::string user_cache_folder() {
    // Relative values are to be ignored, as the XDG rules say; a relative HOME
    // likewise, or the private files would lie under the working folder.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tarvello";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/tarvello";
    if (home != nullptr && home[0] != '\0') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tarvello";
    }
    const passwd* pw = ::getpwuid(::getuid());
    const bool pw_home = pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/';
    return std::string(pw_home ? pw->pw_dir : "/tmp") + "/.cache/tarvello";
}

}  // namespace tarvello
