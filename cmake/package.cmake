# The Debian package, built with `cpack -G DEB` in a Release build folder: the program and what
# install.cmake adds, for /usr. dpkg-shlibdeps works out the libraries the program links
# (Qt 6 Widgets, Gui and Core, the C and C++ runtimes); the packages Qt and the windows load at
# run time without linking them are named here: the X11 and offscreen platform plugins and the
# Tahoma-metric font the windows are laid out in. scripts/package-check.sh holds the package to
# what lintian, appstreamcli and desktop-file-validate accept.
set(CPACK_PACKAGE_NAME quindle)
set(CPACK_PACKAGE_VENDOR "The Quindle authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lineup editor for the Hoopvale basketball management game")
# Debian shows the description in an 80-column terminal: every line stays within 79 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quindle is the lineup editor a club manager of the Hoopvale basketball\n"
    "management game uses on every game day: choose the club, look at its players\n"
    "and their ratings, fill the starter and reserve slots with players, roles and\n"
    "instructions, set the tactic blocks, the timeout limits and the training, and\n"
    "save it all as the club's lineup file, which the game's host reads.\n"
    "\n"
    "Quindle works in the folder it is started in: it reads the player database\n"
    "from there and saves each club's lineup beside it.")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The changelog's entries are signed with the same name and address.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quindle authors <maintainers@quindle.github.io>")
# A tool for playing the game rather than a game itself, so it lives in /usr/bin like any other
# program, not in /usr/games, and its section is utils. Its menu entry is still in Games, where
# a player looks for it.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the file dialog, the edit menus) come in Russian from qt6-translations-l10n.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wine, qt6-translations-l10n")

include(CPack)
