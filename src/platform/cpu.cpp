/*
 * Asks the compiler's processor check on x86; every other target gets false.
 */
#include "platform/cpu.h"

namespace tarvello {

bool cpu_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

}  // namespace tarvello
