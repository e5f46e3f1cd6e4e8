# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): stack protector, fortified libc calls, PIE, read-only
# relocations bound at start-up, stack clash and control-flow protection.
# Included from the top-level CMakeLists.txt before its targets.

option(TARVELLO_HARDENING "Build with Debian's hardening flags" ON)
if(NOT TARVELLO_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

foreach(flag IN ITEMS -fstack-protector-strong -fstack-clash-protection -fcf-protection
                      -mbranch-protection=standard -Wformat -Werror=format-security)
  string(MAKE_C_IDENTIFIER "TARVELLO_HAS${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have})
    add_compile_options(${flag})
  endif()
endforeach()

# Fortified calls need the optimiser; the sanitizer builds check the same
# calls themselves and report them better unfortified.
if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now)
