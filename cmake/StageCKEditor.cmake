# cmake -DSRC=<npm ckeditor4> -DOVERLAY=<src/editor/ckeditor> -DDEST=<folder> -P StageCKEditor.cmake
# Copies what the editor page needs at run time (no samples, no development files), lays our
# overlay over it, and builds the moono-dark skin from moono-lisa plus our dark stylesheet.
file(REMOVE_RECURSE ${DEST})
file(MAKE_DIRECTORY ${DEST})
file(COPY ${SRC}/ DESTINATION ${DEST}
     PATTERN samples EXCLUDE
     PATTERN "bender-runner.config.json" EXCLUDE
     PATTERN "composer.json" EXCLUDE
     PATTERN "bower.json" EXCLUDE
     PATTERN "CHANGES.md" EXCLUDE
     PATTERN "SECURITY.md" EXCLUDE)

# moono-dark: the files of moono-lisa, then ours. A file of ours named <name>.append.css is
# added to the end of moono-lisa's <name>.css and of its browser variants (<name>_gecko.css,
# <name>_ie.css, ...), so the dark rules win over the stock ones whichever file CKEditor picks;
# any other file of ours replaces or adds the file of the same name.
set(dark ${DEST}/skins/moono-dark)
file(COPY ${SRC}/skins/moono-lisa/ DESTINATION ${dark})
if(EXISTS ${OVERLAY}/skins/moono-dark)
    file(GLOB_RECURSE ours RELATIVE ${OVERLAY}/skins/moono-dark ${OVERLAY}/skins/moono-dark/*)
    foreach(rel IN LISTS ours)
        if(rel MATCHES "^(.*)\\.append\\.css$")
            set(base ${CMAKE_MATCH_1})
            file(READ ${OVERLAY}/skins/moono-dark/${rel} extra)
            file(GLOB variants ${dark}/${base}_*.css)
            foreach(target ${dark}/${base}.css ${variants})
                file(APPEND ${target} "\n${extra}")
            endforeach()
        else()
            get_filename_component(dir ${dark}/${rel} DIRECTORY)
            file(MAKE_DIRECTORY ${dir})
            file(COPY_FILE ${OVERLAY}/skins/moono-dark/${rel} ${dark}/${rel})
        endif()
    endforeach()
endif()

# Everything else of the overlay (config.js first of all) replaces the stock file. Copied
# whatever the files' times: file(COPY) skips a file whose copy looks newer, and a fresh npm
# install can leave the stock file newer than ours from a fresh clone.
file(GLOB_RECURSE rest RELATIVE ${OVERLAY} ${OVERLAY}/*)
foreach(rel IN LISTS rest)
    if(NOT rel MATCHES "^skins/moono-dark/")
        get_filename_component(dir ${DEST}/${rel} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        file(COPY_FILE ${OVERLAY}/${rel} ${DEST}/${rel})
    endif()
endforeach()
# The overlay's own config.js must be the one laid out: it carries the editing frame's guard.
file(READ ${DEST}/config.js staged_config)
file(READ ${OVERLAY}/config.js our_config)
if(NOT staged_config STREQUAL our_config)
    message(FATAL_ERROR "The laid-out ckeditor/config.js is not ours")
endif()

# Our mend of CKEditor's HTML parser, on the laid-out copy only (never on node_modules).
execute_process(COMMAND ${CMAKE_COMMAND} -DFILE=${DEST}/ckeditor.js
                        -P ${CMAKE_CURRENT_LIST_DIR}/PatchCKEditor.cmake
                RESULT_VARIABLE patched)
if(NOT patched EQUAL 0)
    message(FATAL_ERROR "Mending CKEditor's HTML parser failed")
endif()
