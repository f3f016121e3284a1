# Lays out the ckeditor folder beside the built program: the pinned npm copy of CKEditor,
# our config.js (no version check, so the editor page makes no network request; the editing
# frame's script guard), our mend of its HTML parser and our dark skin built over moono-lisa.
set(HTMLED_CKEDITOR_SRC ${PROJECT_SOURCE_DIR}/node_modules/ckeditor4)
if(NOT EXISTS ${HTMLED_CKEDITOR_SRC}/ckeditor.js)
    message(FATAL_ERROR "CKEditor is not installed in node_modules; run scripts/setup.sh first.")
endif()

set(HTMLED_CKEDITOR_OVERLAY ${PROJECT_SOURCE_DIR}/src/editor/ckeditor)
file(GLOB_RECURSE htmled_overlay_files CONFIGURE_DEPENDS ${HTMLED_CKEDITOR_OVERLAY}/*)
set(htmled_ckeditor_stamp ${CMAKE_BINARY_DIR}/ckeditor.stamp)
add_custom_command(
    OUTPUT ${htmled_ckeditor_stamp}
    COMMAND ${CMAKE_COMMAND} -DSRC=${HTMLED_CKEDITOR_SRC} -DOVERLAY=${HTMLED_CKEDITOR_OVERLAY}
            -DDEST=${HTMLED_STAGE_DIR}/ckeditor -P ${PROJECT_SOURCE_DIR}/cmake/StageCKEditor.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${htmled_ckeditor_stamp}
    DEPENDS ${HTMLED_CKEDITOR_SRC}/package.json ${htmled_overlay_files}
            ${PROJECT_SOURCE_DIR}/cmake/StageCKEditor.cmake
            ${PROJECT_SOURCE_DIR}/cmake/PatchCKEditor.cmake
    COMMENT "Laying out the ckeditor folder")
add_custom_target(ckeditor_assets ALL DEPENDS ${htmled_ckeditor_stamp})
