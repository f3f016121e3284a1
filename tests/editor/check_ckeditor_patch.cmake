# cmake -DSRC=<npm ckeditor.js> -DPATCH=<PatchCKEditor.cmake> -DWORK=<scratch folder> -P ...
# The parser patch mends the pinned file, and refuses, loudly, any other file: one changed by
# a single byte, or one it has already mended.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_patch file expect_success)
    execute_process(COMMAND ${CMAKE_COMMAND} -DFILE=${file} -P ${PATCH}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    if(expect_success AND NOT result EQUAL 0)
        message(FATAL_ERROR "the patch failed on the pinned file: ${errors}")
    elseif(NOT expect_success AND result EQUAL 0)
        message(FATAL_ERROR "the patch accepted ${file}")
    endif()
endfunction()

configure_file(${SRC} ${WORK}/pinned.js COPYONLY)
run_patch(${WORK}/pinned.js TRUE)
file(READ ${WORK}/pinned.js mended)
foreach(part "split(/[\\s\\/]/)[0]" "h.htmledName=c" "<\\/style(?=[\\s\\/>])" "<\\/textarea(?=[\\s\\/>])"
        "<\\/script(?=[\\s\\/>])" "<\\/noscript(?=[\\s\\/>])" "this.lastKeydownImage=null,"
        "if(!(f&&(a.focused||e))&&!d.length&&!c.length)return;a.editor.fire(\"lockSnapshot\")"
        "e;if(d.count()||c||a.editable().hasClass(\"cke_table-faked-selection-editor\")){a.fire("
        "a.fire(\"unlockSnapshot\")}" "v.write(CKEDITOR.htmledGuardFrame(v,a));"
        "function n(a,t){" "c=f(c,M,d),c=k(c,d),c=f(c,E,d)" "c=n(c,d);"
        "a=a.replace(/\\x3c!--[\\s\\S]*?--!?\\x3e/g,"
        "elementNames:[[/^cke:(object|embed|param|html|body|head|title)$/,\"$1\"],"
        "l=this.htmledAt||0,h;b=!h&&this.htmledPause&&" "if(!this.htmledPaused&&e.length>l)"
        "r.htmledPause=htmledSlices.pause;" "this.htmledWriteOpen(a);this.writeChildrenHtml(a);"
        "c=this.htmledFilterHead(a,c);if(!1===c)return!1;" "h[k]=g)}return c},filterChildren:")
    string(FIND "${mended}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the mended file lacks ${part}")
    endif()
endforeach()
run_patch(${WORK}/pinned.js FALSE)

configure_file(${SRC} ${WORK}/changed.js COPYONLY)
file(APPEND ${WORK}/changed.js " ")
run_patch(${WORK}/changed.js FALSE)
file(REMOVE_RECURSE ${WORK})
