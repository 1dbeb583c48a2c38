# Desktop integration and documentation of the installed program: its menu entry and AppStream
# metainfo (both named by the program's id), its icon in the hicolor theme (the SVG source and
# the PNGs rendered from it), its manual page, the README and the pages it links to, the licence
# as a machine-readable copyright file, and the changelog. The program itself is installed by
# app/CMakeLists.txt.
if(NOT QUINDLE_BUILD_UI)
    return()
endif()

set(quindle_id io.github.quindle.Quindle)
set(quindle_assets ${PROJECT_SOURCE_DIR}/assets)
set(quindle_icon_theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES ${quindle_assets}/${quindle_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${quindle_assets}/${quindle_id}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${quindle_assets}/quindle.svg DESTINATION ${quindle_icon_theme}/scalable/apps)
foreach(size IN ITEMS 16 32 48 64 128 256)
    install(FILES ${quindle_assets}/icons/${size}.png
            DESTINATION ${quindle_icon_theme}/${size}x${size}/apps
            RENAME quindle.png)
endforeach()

# The manual page and the changelog are installed compressed, as Debian wants them. gzip -n
# leaves out the name and the time stamp, so the same source always gives the same bytes.
find_program(QUINDLE_GZIP gzip REQUIRED)
set(quindle_compressed)
foreach(source IN ITEMS docs/quindle.1 packaging/changelog)
    get_filename_component(name ${source} NAME)
    set(copy ${CMAKE_BINARY_DIR}/doc/${name})
    add_custom_command(OUTPUT ${copy}.gz
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
                       COMMAND ${QUINDLE_GZIP} -9nf ${copy}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${source}
                       VERBATIM)
    list(APPEND quindle_compressed ${copy}.gz)
endforeach()
add_custom_target(quindle_docs ALL DEPENDS ${quindle_compressed})
install(FILES ${CMAKE_BINARY_DIR}/doc/quindle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The copyright file in Debian's machine-readable format, made from LICENSE: its copyright line,
# and its terms as the licence text, each line indented by one blank and each empty line a dot.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE quindle_licence)
if(NOT quindle_licence MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)")
    message(FATAL_ERROR "LICENSE: no copyright line followed by the terms")
endif()
set(QUINDLE_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" quindle_terms)
string(REPLACE "\n\n" "\n.\n" quindle_terms "${quindle_terms}")
string(REPLACE "\n" "\n " QUINDLE_LICENSE_TERMS " ${quindle_terms}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The pages the README links to, where its links find them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/using.md ${PROJECT_SOURCE_DIR}/docs/design.md
              ${PROJECT_SOURCE_DIR}/docs/windows.md ${PROJECT_SOURCE_DIR}/docs/performance.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
