# Turns text files into string_view constants at build time, so page texts stay readable files
# in the tree and never need hand-escaping into C++ literals.
#
# embed_texts(<target> NAMESPACE <ns> HEADER <name.h> FILES <file>...)
# Each file becomes `std::string_view <ns>::<stem>()`, its stem with non-identifier
# characters turned into underscores (page.html -> page_html).
function(embed_texts target)
    cmake_parse_arguments(ARG "" "NAMESPACE;HEADER" "FILES" ${ARGN})
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
    set(header ${out_dir}/${ARG_HEADER})
    set(sources)
    set(decls "")
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(abs ${file} ABSOLUTE)
        get_filename_component(fname ${file} NAME)
        string(MAKE_C_IDENTIFIER ${fname} ident)
        set(cpp ${out_dir}/${ident}.cpp)
        add_custom_command(
            OUTPUT ${cpp}
            COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${cpp} -DNS=${ARG_NAMESPACE}
                    -DIDENT=${ident} -DHEADER=${ARG_HEADER} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
            DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedOne.cmake
            COMMENT "Embedding ${fname}")
        list(APPEND sources ${cpp})
        string(APPEND decls "std::string_view ${ident}();\n")
    endforeach()
    file(GENERATE OUTPUT ${header} CONTENT
"#pragma once
// Generated from the text files of ${CMAKE_CURRENT_SOURCE_DIR}; edit those files instead.
#include <string_view>

namespace ${ARG_NAMESPACE} {
${decls}}
")
    target_sources(${target} PRIVATE ${sources})
    target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
