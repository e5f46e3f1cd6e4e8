# Desktop integration (menu entry, icons, manual page) and the Debian package.
# Included from the top-level CMakeLists.txt after the program's own install rules.

include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/data/tarvello.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/tarvello.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/tarvello.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/tarvello.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The committed icons are what their generator draws now.
if(TARVELLO_BUILD_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME icons_match_generator
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/data/icons/make_icons.py --check)
endif()

# The package: cpack --config build/CPackConfig.cmake -G DEB
# (or cmake --build build --target package) gives tarvello_<version>_<arch>.deb.
set(TARVELLO_PACKAGE_MAINTAINER "The Tarvello developers <devel@tarvello.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvello)
set(CPACK_PACKAGE_VENDOR "The Tarvello developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${TARVELLO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVELLO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from dpkg-shlibdeps (Debian's dpkg-dev); the fonts
# are opened by name at run time, so no library scan can find them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Help and the text editor go through xdg-open, printing through lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
# The summary line comes first by itself; CPack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tarvello browses very large plain-text files page by page. It is made for
long file listings, one file per line with the size in columns 13 to 22,
such as the directory listings of a CD-ROM collection.

Page and search through the listing, mark the wanted files with the right
mouse button and watch their count, their byte total and the price of that
amount on a delivery medium in the status strip. The marked lines can be
viewed on their own, saved to a text file with a header and a total line,
and marked again later from such a file. Tarvello also prints text files,
hands the saved file to your text editor or another program, and lets you
choose the screen colours.")

include(CPack)
