# The Debian package: `cpack -G DEB` in the build directory; on Windows
# builds, the installer and the zip.
set(CPACK_PACKAGE_NAME renvik)
set(CPACK_PACKAGE_VENDOR "The Renvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stair calculator for builders and designers")
set(CPACK_PACKAGE_DESCRIPTION
    "Renvik works out a stair flight from its total rise, total run, maximum riser\n"
    "height and tread thickness: the number of risers and treads, the riser height,\n"
    "the tread run and two layout dimensions. It reports broken code and design\n"
    "rules and proposes a total run that meets them.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The Maintainer, with the packager's address when one is set
# (cmake/packager_options.cmake); no Homepage field unless one is set.
set(CPACK_PACKAGE_CONTACT "${RENVIK_MAINTAINER}")
if(NOT RENVIK_HOMEPAGE STREQUAL "")
  set(CPACK_PACKAGE_HOMEPAGE_URL "${RENVIK_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_INSTALL_DIRECTORY renvik)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links come from dpkg-shlibdeps. What it loads or
# looks up at run time it cannot see: Qt's X11 platform plugin and the fonts
# the window and its boxes are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, fonts-dejavu-core")
# Where the desktop is Wayland's, Qt runs on it natively with this plugin;
# without it, through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
