# cmake -DCOMPILE_COMMANDS=<compile_commands.json> -DTARGET=<library> -DPROBE=<source>
#       -DEXPECT=hidden|visible -P ProbeToolkit.cmake
# Compiles PROBE, a source that includes a wx header, with exactly the flags one source of
# TARGET is built with. EXPECT=hidden passes only when the compiler cannot find the header:
# the library is toolkit-free. EXPECT=visible passes only when the probe compiles, which shows
# the probe itself works.
file(READ ${COMPILE_COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
    string(JSON entry GET "${json}" ${i} command)
    # The object file names its target: -o CMakeFiles/<target>.dir/<source>.o
    if(entry MATCHES "-o CMakeFiles/${TARGET}\\.dir/")
        set(command "${entry}")
        string(JSON directory GET "${json}" ${i} directory)
        string(JSON source GET "${json}" ${i} file)
        break()
    endif()
endforeach()
if(command STREQUAL "")
    message(FATAL_ERROR "no compile command of ${TARGET} in ${COMPILE_COMMANDS}")
endif()

separate_arguments(args UNIX_COMMAND "${command}")
# Drop the cache launcher, the object and dependency outputs and the library's own source, so
# the probe writes nothing into the build.
list(GET args 0 first)
get_filename_component(first ${first} NAME)
if(first STREQUAL "ccache")
    list(REMOVE_AT args 0)
endif()
set(probe_args)
set(skip_next FALSE)
foreach(arg IN LISTS args)
    if(skip_next)
        set(skip_next FALSE)
    elseif(arg MATCHES "^-(o|c|MT|MF|MQ)$")
        set(skip_next TRUE)
    elseif(arg MATCHES "^-(MD|MMD)$" OR arg STREQUAL source)
    else()
        list(APPEND probe_args ${arg})
    endif()
endforeach()

execute_process(COMMAND ${probe_args} -fsyntax-only ${PROBE}
                WORKING_DIRECTORY ${directory}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "hidden")
    if(result EQUAL 0)
        message(FATAL_ERROR "${TARGET} can include wx headers; it must not see the toolkit")
    elseif(NOT err MATCHES "wx/[a-z]+\\.h: No such file or directory")
        message(FATAL_ERROR "the probe failed for another reason than a missing wx header:\n${err}")
    endif()
    message(STATUS "${TARGET} cannot see wx")
else()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the probe does not compile with the flags of ${TARGET}:\n${err}")
    endif()
    message(STATUS "${TARGET} sees wx")
endif()
