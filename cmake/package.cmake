# The Debian package, built with `cpack -G DEB` in a Release build folder: the program and what
# install.cmake adds, for /usr. dpkg-shlibdeps works out the libraries the program links
# (Qt 6 Widgets, Gui and Core, the C and C++ runtimes); the packages Qt and the windows load at
# run time without linking them are named here: the X11 and offscreen platform plugins and the
# Tahoma-metric font the windows are laid out in.
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VENDOR "Quindle developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lineup editor for the Hoopvale basketball management game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quindle is the lineup editor a club manager of the Hoopvale basketball management game uses\n"
    "on every game day: choose the club, look at its players and their ratings, fill the starter\n"
    "and reserve slots with players, roles and instructions, set the tactic blocks, the timeout\n"
    "limits and the training, and save it all as the club's lineup file.")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quindle developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine")

include(CPack)
