# Desktop integration of the installed program: its menu entry, its icon in the hicolor theme
# (the SVG source and the PNGs rendered from it) and the README. The program itself is installed
# by app/CMakeLists.txt.
if(NOT QUINDLE_BUILD_UI)
    return()
endif()

set(quindle_assets ${PROJECT_SOURCE_DIR}/assets)
set(quindle_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES ${quindle_assets}/quindle.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quindle_assets}/quindle.svg DESTINATION ${quindle_icon_theme}/scalable/apps)
foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${quindle_assets}/icons/${size}.png
            DESTINATION ${quindle_icon_theme}/${size}x${size}/apps
            RENAME quindle.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
