# Desktop integration (menu entry, icons, AppStream metadata, manual page) and
# the Debian package. Included from the top-level CMakeLists.txt after the
# program's own install rules.

include(GNUInstallDirs)
# Only the interpreter is used: find_package(Python3) would look at much
# more, and take a second of every configure.
find_program(Python3_EXECUTABLE NAMES python3 REQUIRED)

set(TARVELLO_PACKAGE_MAINTAINER "The Tarvello developers <devel@tarvello.invalid>"
    CACHE STRING "Maintainer field of the Debian package")
# The project has no public address yet: these are placeholders (a reserved
# domain) to set when it has one. Software centres download the screenshot
# from its address; the metadata can carry no local file.
set(TARVELLO_APP_ID "org.example.tarvello" CACHE STRING "AppStream component id (reverse domain name)")
set(TARVELLO_HOMEPAGE "https://example.org/tarvello" CACHE STRING "The project's home page")
set(TARVELLO_SCREENSHOT_URL "${TARVELLO_HOMEPAGE}/screenshot.png"
    CACHE STRING "Where software centres fetch docs/screenshot.png from")

# Files made from the sources: the AppStream metadata, and for the package
# the machine-readable copyright and the Debian changelog.
set(generated ${CMAKE_BINARY_DIR}/package-files)
set(metainfo ${generated}/${TARVELLO_APP_ID}.metainfo.xml)
set(make_files ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/package_files.py)
add_custom_command(
  OUTPUT ${metainfo} ${generated}/changelog.Debian ${generated}/copyright
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
  COMMAND ${make_files} metainfo ${PROJECT_SOURCE_DIR}/data/tarvello.metainfo.xml.in
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/data/description.txt
          ${PROJECT_VERSION} ${metainfo} APP_ID=${TARVELLO_APP_ID} SUMMARY=${PROJECT_DESCRIPTION}
          HOMEPAGE=${TARVELLO_HOMEPAGE} SCREENSHOT_URL=${TARVELLO_SCREENSHOT_URL}
  COMMAND ${make_files} changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION} 1
          ${TARVELLO_PACKAGE_MAINTAINER} ${generated}/changelog.Debian
  COMMAND ${make_files} copyright ${PROJECT_SOURCE_DIR}/LICENSE Tarvello ${TARVELLO_PACKAGE_MAINTAINER}
          ${TARVELLO_HOMEPAGE} ${generated}/copyright
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/package_files.py ${PROJECT_SOURCE_DIR}/data/tarvello.metainfo.xml.in
          ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/data/description.txt
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Making the AppStream metadata, the copyright file and the Debian changelog"
  VERBATIM)
add_custom_target(package_files ALL DEPENDS ${metainfo})

install(FILES ${PROJECT_SOURCE_DIR}/data/tarvello.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/tarvello.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/tarvello.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/tarvello.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The committed icons are what their generator draws now.
if(TARVELLO_BUILD_TESTS)
  add_test(NAME icons_match_generator
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/data/icons/make_icons.py --check)
endif()

# The package: cmake --build build --target package (or cpack --config
# build/CPackConfig.cmake) leaves tarvello_<version>-<revision>_<arch>.deb
# in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_PACKAGE_VENDOR "The Tarvello developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${TARVELLO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARVELLO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps (Debian's dpkg-dev); the fonts
# are opened by name at run time, so no library scan can find them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Help and the text editor go through xdg-open, printing through lp; Unifont
# draws the characters of UTF-8 names that DejaVu Sans Mono lacks (CJK, emoji).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-unifont")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# The summary line comes first by itself; CPack indents the rest.
file(READ ${PROJECT_SOURCE_DIR}/data/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)

# What only the package has, done on its files before they are packed: the
# compressed manual page and changelogs, the copyright file, the lintian
# overrides, and the program stripped as Debian strips it.
find_program(TARVELLO_GZIP gzip REQUIRED)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)
set(CPACK_TARVELLO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TARVELLO_GENERATED_DIR ${generated})
set(CPACK_TARVELLO_GZIP ${TARVELLO_GZIP})
set(CPACK_TARVELLO_STRIP ${CMAKE_STRIP})

include(CPack)
