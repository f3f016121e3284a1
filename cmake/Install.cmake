# Install layout and packaging live in one place so the build folder and an installed
# copy stay alike: <prefix>/bin/html-editor and <prefix>/share/html-editor/.
#
#   cmake --install build --prefix <prefix>        lays out an installed copy
#   cmake --build build --target package           builds html-editor_<version>_<arch>.deb
#
# The program finds its resources at <its own folder>/../share/html-editor, so "bin" and
# "share/html-editor" are fixed here rather than taken from GNUInstallDirs: moving one of
# them without the other would leave an installed program without its editor.

set(HTMLED_APP_ID com.veltrane.HtmlEditor)
set(HTMLED_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(HTMLED_RESOURCES_DEST share/html-editor)
set(HTMLED_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/html-editor)

install(TARGETS html-editor RUNTIME DESTINATION bin)

# Resources: the staged ckeditor folder (npm copy, our config.js, the moono-dark skin) and
# the toolbar pictures, both taken from the build folder where the build lays them out.
install(DIRECTORY ${HTMLED_STAGE_DIR}/ckeditor/ DESTINATION ${HTMLED_RESOURCES_DEST}/ckeditor)
install(DIRECTORY ${HTMLED_STAGE_DIR}/toolbar/ DESTINATION ${HTMLED_RESOURCES_DEST}/toolbar
        FILES_MATCHING PATTERN "*.svg")
# The user guide that Help Topics opens in the desktop's browser.
install(DIRECTORY ${HTMLED_STAGE_DIR}/help/ DESTINATION ${HTMLED_RESOURCES_DEST}/help
        FILES_MATCHING PATTERN "*.html")

# Desktop integration: launcher entry, AppStream metadata and the icon, all under one id.
install(FILES ${HTMLED_PACKAGING_DIR}/${HTMLED_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HTMLED_PACKAGING_DIR}/${HTMLED_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${HTMLED_PACKAGING_DIR}/${HTMLED_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Bitmap sizes of the icon for desktops and menus that do not scale SVG, rendered from the
# one drawing at build time.
set(HTMLED_ICON_SIZES 16 24 32 48 64 128 256)
find_program(HTMLED_RSVG_CONVERT rsvg-convert)
if(HTMLED_RSVG_CONVERT)
    set(htmled_icon_pngs)
    foreach(size IN LISTS HTMLED_ICON_SIZES)
        set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
        set(png ${dir}/${HTMLED_APP_ID}.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${HTMLED_RSVG_CONVERT} -w ${size} -h ${size}
                    ${HTMLED_PACKAGING_DIR}/${HTMLED_APP_ID}.svg -o ${png}
            DEPENDS ${HTMLED_PACKAGING_DIR}/${HTMLED_APP_ID}.svg
            COMMENT "Rendering the ${size}x${size} application icon")
        list(APPEND htmled_icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(app_icons ALL DEPENDS ${htmled_icon_pngs})
else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the SVG icon installs")
endif()

# Licences, Debian style: the copyright file, and CKEditor's own licence agreement from the
# pinned npm copy (the ckeditor folder keeps its LICENSE.md as well).
install(FILES ${HTMLED_PACKAGING_DIR}/copyright DESTINATION ${HTMLED_DOC_DEST})
# The main window as the AppStream metadata shows it, for whoever publishes that page.
install(FILES ${HTMLED_PACKAGING_DIR}/screenshots/main-window.png
        DESTINATION ${HTMLED_DOC_DEST}/screenshots)
install(FILES ${HTMLED_CKEDITOR_SRC}/LICENSE.md DESTINATION ${HTMLED_DOC_DEST}/ckeditor)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME html-editor)
set(CPACK_PACKAGE_VENDOR Veltrane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "WYSIWYG editor for HTML documents")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)

# The program calls itself "1.0.0 (Beta 1)"; "~beta1" sorts before the final 1.0.0.
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION}~beta1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Veltrane)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary line first; this is the long description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "HTML Editor opens an HTML document from a file or the clipboard, lets you edit
it as it will look in CKEditor 4, shows it rendered, prints it and saves it
back as HTML text. It follows the desktop's light or dark appearance.
.
CKEditor 4.22.1 is included.")
# Depends: the runtime packages of the toolkit and the HTML view, and everything else the
# program links against, as dpkg-shlibdeps finds them with their versions. CPack's own
# shlibdeps step first runs `file` on every packaged file, two processes each for CKEditor's
# ~2700 files, which makes packaging a minute slower; the program is the package's only
# binary, so dpkg-shlibdeps runs on it alone, once, when cpack starts (the project config
# file below). Without dpkg-shlibdeps the three packages are named outright.
# Enchant is how the web engine checks spelling; it is loaded by WebKit, not linked by the
# program, so dpkg-shlibdeps does not find it. A dictionary is only recommended: without one
# the editor works, unchecked.
set(HTMLED_EXTRA_DEPENDS "libenchant-2-2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-en-us | hunspell-dictionary")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libwxgtk3.2-1, libwxgtk-webview3.2-1, libwebkit2gtk-4.0-37, ${HTMLED_EXTRA_DEPENDS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
find_program(HTMLED_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(HTMLED_DPKG_SHLIBDEPS)
    set(CPACK_HTMLED_SHLIBDEPS ${HTMLED_DPKG_SHLIBDEPS})
    set(CPACK_HTMLED_PROGRAM ${HTMLED_STAGE_DIR}/html-editor)
    set(CPACK_HTMLED_EXTRA_DEPENDS ${HTMLED_EXTRA_DEPENDS})
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [==[
# Written by cmake/Install.cmake; cpack reads it before it packages.
if(CPACK_GENERATOR STREQUAL "DEB")
    if(NOT EXISTS "${CPACK_HTMLED_PROGRAM}")
        message(FATAL_ERROR "${CPACK_HTMLED_PROGRAM} is not built; build the project first")
    endif()
    set(dir "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/shlibdeps")
    file(REMOVE_RECURSE "${dir}")
    # dpkg-shlibdeps wants to run in a source package: an empty debian/control serves.
    file(WRITE "${dir}/debian/control" "")
    execute_process(
        COMMAND "${CPACK_HTMLED_SHLIBDEPS}" -O "${CPACK_HTMLED_PROGRAM}"
        WORKING_DIRECTORY "${dir}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT output MATCHES "shlibs:Depends=([^\n]+)")
        message(FATAL_ERROR "dpkg-shlibdeps failed on ${CPACK_HTMLED_PROGRAM}: ${errors}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_HTMLED_EXTRA_DEPENDS}")
    message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
]==])
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/" "/node_modules/")
include(CPack)
