# cmake -DFILE=<laid-out ckeditor.js> -P PatchCKEditor.cmake
# Mends CKEditor's HTML parsing so that raw-text elements end where the web engine ends them:
# at the element's own end tag name in any case, followed by white space, '/' or '>'. Upstream
# ends them only at the exact "</style>" or "</script>" (and at any other raw-text end tag),
# so a document using "</style >" got markup past CKEditor's filtering into the editing frame.
# It also spares a key press in a large document its copies of the whole document (see below).
#
# The patch is a set of exact replacements in the minified file of the pinned release. The
# file's checksum is verified first and every replacement must match exactly once, so a
# changed upstream file stops the build instead of shipping an unmended or half-mended parser.
set(expected_sha256 22d43fb5d5aace1741e658b976b95fab4fd03db753a8992e51e74fc3355f24ad)
file(SHA256 ${FILE} actual)
if(NOT actual STREQUAL expected_sha256)
    message(FATAL_ERROR "${FILE} is not the CKEditor 4.22.1 file our parser patch is made for "
                        "(SHA-256 ${actual}); review the patch in cmake/PatchCKEditor.cmake.")
endif()
file(READ ${FILE} text)

function(replace_once from to)
    string(FIND "${text}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "CKEditor parser patch: text not found: ${from}")
    endif()
    string(LENGTH "${from}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${text}" ${after} -1 rest)
    string(FIND "${rest}" "${from}" again)
    if(NOT again EQUAL -1)
        message(FATAL_ERROR "CKEditor parser patch: text found more than once: ${from}")
    endif()
    string(SUBSTRING "${text}" 0 ${at} head)
    set(text "${head}${to}${rest}" PARENT_SCOPE)
endfunction()

# The parser: an end tag's name is what precedes white space or '/', and raw text ends only at
# the end tag of the element that opened it.
replace_once(
    [==[if(c=b[1])if(c=c.toLowerCase(),h&&CKEDITOR.dtd.$cdata[c]&&(this.onCDATA(h.join("")),h=null),!h){this.onTagClose(c);continue}]==]
    [==[if(c=b[1])if(c=c.toLowerCase().split(/[\s\/]/)[0],h&&c===h.htmledName&&(this.onCDATA(h.join("")),h=null),!h){this.onTagClose(c);continue}]==])
replace_once(
    [==[this.onTagOpen(c,m,b);!h&&CKEDITOR.dtd.$cdata[c]&&(h=[])]==]
    [==[this.onTagOpen(c,m,b);!h&&CKEDITOR.dtd.$cdata[c]&&(h=[],h.htmledName=c)]==])
# The data processor's protection of scripts, noscript, style and textarea content, which runs
# before the parser, ends those elements the same way.
replace_once(
    [==[/<script[\s\S]*?(<\/script>|$)/gi,/<noscript[\s\S]*?<\/noscript>/gi]==]
    [==[/<script[\s\S]*?(<\/script(?=[\s\/>])[^>]*>|$)/gi,/<noscript[\s\S]*?<\/noscript(?=[\s\/>])[^>]*>/gi]==])
replace_once(
    [==[E=/(?:<style(?=[ >])[^>]*>[\s\S]*?<\/style>)|]==]
    [==[E=/(?:<style(?=[\s\/>])[^>]*>[\s\S]*?<\/style(?=[\s\/>])[^>]*>)|]==])
replace_once(
    [==[M=/(<textarea(?=[ >])[^>]*>)([\s\S]*?)(?:<\/textarea>)/gi]==]
    [==[M=/(<textarea(?=[\s\/>])[^>]*>)([\s\S]*?)(?:<\/textarea(?=[\s\/>])[^>]*>)/gi]==])

# Typing: the undo manager copied the whole document at every key press, to have it at hand
# should that key end a run of typing. Only then is the copy used (outside old Internet
# Explorer), so it is now taken only then, still before the key changes anything. At 5 MB the
# copy cost some 60 ms a key.
replace_once(
    [==[this.lastKeydownImage=new c(a.editor),b.isNavigationKey(e)||this.undoManager.keyGroupChanged(e))if(a.strokesRecorded[0]||a.strokesRecorded[1])a.save(!1,]==]
    [==[this.lastKeydownImage=null,b.isNavigationKey(e)||this.undoManager.keyGroupChanged(e))if(a.strokesRecorded[0]||a.strokesRecorded[1])this.lastKeydownImage=new c(a.editor),a.save(!1,]==])

# The editing frame runs no script. CKEditor wrote a small script of its own into every
# document it put into the frame, to call back into the page once the frame had parsed it;
# a document could imitate that script. The frame's document is parsed by the time the write
# returns, so the page now makes that call itself, and every write goes through
# CKEDITOR.htmledGuardFrame (our config.js), which puts the frame under a policy that allows no
# script. Without that function CKEditor writes nothing.
replace_once(
    "a=a.replace(/(?=\\s*<\\/(:?head)>)/,\nm);this.clearCustomData();this.clearListeners();g.fire(\"contentDomUnload\");var v=this.getDocument();try{v.write(a)}catch(w){setTimeout(function(){v.write(a)},0)}"
    [==[this.clearCustomData();this.clearListeners();g.fire("contentDomUnload");var v=this.getDocument(),htmledLoaded=this._.frameLoadedHandler,htmledWrite=function(){v.write(CKEDITOR.htmledGuardFrame(v,a));CKEDITOR.tools.callFunction(htmledLoaded,v.getWindow().$)};try{htmledWrite()}catch(w){setTimeout(htmledWrite,0)}]==])

# The data processor hides some elements as URI-encoded text in a <cke:encoded> element while
# the engine tidies the markup, then decodes every such element back into raw markup. A
# document that brought a spelling of that element which survived the clean-up (a self-closing
# one) had its own encoded markup decoded past every filter. The element's name now carries the
# random number the processor draws for each conversion, which no document can know.
replace_once(
    [==[function f(a,b){return a.replace(b,function(a,b,d){0===a.indexOf(]==]
    [==[function f(a,b,t){return a.replace(b,function(a,b,d){0===a.indexOf(]==])
replace_once(
    [==[return"\x3ccke:encoded\x3e"+encodeURIComponent(a)+"\x3c/cke:encoded\x3e"})}function n(a){return a.replace(H,function(a,b){return decodeURIComponent(b)})}]==]
    [==[return"\x3ccke:encoded"+t+"\x3e"+encodeURIComponent(a)+"\x3c/cke:encoded"+t+"\x3e"})}function n(a,t){return a.replace(new RegExp("\x3ccke:encoded"+t+"\x3e([^\x3c]*)\x3c/cke:encoded"+t+"\x3e","gi"),function(a,b){return decodeURIComponent(b)})}]==])
replace_once(
    [==[c=f(c,M),c=k(c,d),c=f(c,E)]==]
    [==[c=f(c,M,d),c=k(c,d),c=f(c,E,d)]==])
replace_once(
    [==[c=n(c);c=w(c);d=]==]
    [==[c=n(c,d);c=w(c);d=]==])

# On the way out the data processor took the "cke:" prefix off every element, which it puts
# only on the few elements it hides from the engine; a document's own <cke:script> was saved as
# a live <script>. Only the elements it prefixes itself lose the prefix now.
replace_once(
    [==[C={elementNames:[[/^cke:/,""],]==]
    [==[C={elementNames:[[/^cke:(object|embed|param|html|body|head|title)$/,"$1"],]==])

# Comments end where the engine ends them, at "--!>" as well as "-->", in the data processor's
# two protections of comments as in its parser; otherwise markup the engine reads after a
# "--!>" travelled hidden inside what CKEditor took for a comment.
replace_once(
    [==[a=a.replace(/\x3c!--[\s\S]*?--\x3e/g,]==]
    [==[a=a.replace(/\x3c!--[\s\S]*?--!?\x3e/g,]==])
replace_once(
    [==[return a.replace(/\x3c!--(?!{cke_protected})[\s\S]+?--\x3e/g,]==]
    [==[return a.replace(/\x3c!--(?!{cke_protected})[\s\S]+?--!?\x3e/g,]==])

# Typing: after every key, and again after every check of the selection, the widget system
# commits the widgets' selection between a lock and an unlock of the undo snapshot; each of
# the two copies the whole document to compare it with the current undo image, four copies a
# key. When no widget is to be focused, blurred, selected or deselected, the commit changes
# nothing between the two, so the lock and the unlock are skipped. At 5 MB that was most of a
# key's time in CKEditor.
replace_once(
    [==[commit:function(){var f=a.focused!==e,g,h;a.editor.fire("lockSnapshot");]==]
    [==[commit:function(){var f=a.focused!==e,g,h;if(!(f&&(a.focused||e))&&!d.length&&!c.length)return;a.editor.fire("lockSnapshot");]==])
# The table selection, at every check of the selection, clears its marks of selected cells
# between a lock and an unlock of the undo snapshot, two more copies of the whole document.
# With no mark anywhere the clearing changes nothing, so the lock and the unlock are skipped.
replace_once(
    [==[e;a.fire("lockSnapshot");a.editable().removeClass("cke_table-faked-selection-editor");]==]
    [==[e;if(d.count()||c||a.editable().hasClass("cke_table-faked-selection-editor")){a.fire("lockSnapshot");a.editable().removeClass("cke_table-faked-selection-editor");]==])
replace_once(
    [==[c&&c.data("cke-table-faked-selection-table",!1);a.fire("unlockSnapshot");]==]
    [==[c&&c.data("cke-table-faked-selection-table",!1);a.fire("unlockSnapshot")}]==])

# Reports: converting the editing frame's markup of a large document takes CKEditor a long
# while in three places, parsing the markup into its tree, filtering the tree and writing it out
# as text; a key that came meanwhile waited for the whole of each. Each can now be done in
# slices, with exactly the steps of the one-piece run, while the one-piece run stays as it was.
# The parser stops before a tag when the function it was given as htmledPause says so (never
# inside raw text), keeps where it was, and goes on from there when parse is called again.
replace_once(
    [==[parse:function(e){for(var b,c,l=0,h;b=this._.htmlPartsRegex.exec(e);){]==]
    [==[parse:function(e){this.htmledPaused=!1;for(var b,c,l=this.htmledAt||0,h;b=!h&&this.htmledPause&&this.htmledPause()?(this.htmledAt=l,this.htmledPaused=!0,null):this._.htmlPartsRegex.exec(e);){]==])
replace_once(
    [==[if(e.length>l)this.onText(e.substring(l,e.length))}}}(),CKEDITOR.htmlParser.basicWriter]==]
    [==[if(!this.htmledPaused&&e.length>l)this.onText(e.substring(l,e.length))}}}(),CKEDITOR.htmlParser.basicWriter]==])
# fragment.fromHtml, called while CKEDITOR.htmlParser.fragment.htmledSlices holds an object,
# takes that object (once: any other call parses as before), sets its resume function and
# returns it in place of the tree. Each call of resume parses until the object's pause says to
# stop, and returns null then or the finished tree.
replace_once(
    [==[r.parse(l);for(k();p!=q;)n(p,p.parent,1);f(q);return q};CKEDITOR.htmlParser.fragment.prototype=]==]
    [==[var htmledSlices=CKEDITOR.htmlParser.fragment.htmledSlices,htmledEnd=function(){for(k();p!=q;)n(p,p.parent,1);f(q);return q};if(htmledSlices){CKEDITOR.htmlParser.fragment.htmledSlices=null;r.htmledPause=htmledSlices.pause;htmledSlices.resume=function(){r.parse(l);return r.htmledPaused?null:htmledEnd()};return htmledSlices}r.parse(l);return htmledEnd()};CKEDITOR.htmlParser.fragment.prototype=]==])
# An element writes its start tag through htmledWriteOpen, so that a writer going through a
# large tree a piece at a time writes start tags exactly as writeHtml does.
replace_once(
    "writeHtml:function(a,c){c&&this.filter(c);var e=this.name,\nh=[],m=this.attributes,d,k;a.openTag(e,m);for(d in m)h.push([d,m[d]]);a.sortAttributes&&h.sort(g);d=0;for(k=h.length;d<k;d++)m=h[d],a.attribute(m[0],m[1]);a.openTagClose(e,this.isEmpty);this.writeChildrenHtml(a);this.isEmpty||a.closeTag(e)},"
    [==[writeHtml:function(a,c){c&&this.filter(c);var e=this.name;this.htmledWriteOpen(a);this.writeChildrenHtml(a);this.isEmpty||a.closeTag(e)},htmledWriteOpen:function(a){var e=this.name,h=[],m=this.attributes,d,k;a.openTag(e,m);for(d in m)h.push([d,m[d]]);a.sortAttributes&&h.sort(g);d=0;for(k=h.length;d<k;d++)m=h[d],a.attribute(m[0],m[1]);a.openTagClose(e,this.isEmpty)},]==])

# Filtering the tree, the third long step, goes element by element the same way: an element
# filters itself through htmledFilterHead, which gives the context for its children (or false
# when the element went), and then its children, as its filter did in one call.
replace_once(
    [==[filter:function(a,c){var e=this,h,g;c=e.getFilterContext(c);if(!e.parent)a.onRoot(c,e);for(;;){]==]
    [==[filter:function(a,c){c=this.htmledFilterHead(a,c);if(!1===c)return!1;this.isEmpty||this.filterChildren(a,!1,c);return!0},htmledFilterHead:function(a,c){var e=this,h,g;c=e.getFilterContext(c);if(!e.parent)a.onRoot(c,e);for(;;){]==])
replace_once(
    [==[k&&(!1===(g=a.onAttribute(c,e,k,g))?delete h[k]:h[k]=g)}e.isEmpty||this.filterChildren(a,!1,c);return!0},filterChildren:e.filterChildren,]==]
    [==[k&&(!1===(g=a.onAttribute(c,e,k,g))?delete h[k]:h[k]=g)}return c},filterChildren:e.filterChildren,]==])
file(WRITE ${FILE} "${text}")
file(READ ${FILE} check)
string(FIND "${check}" "h.htmledName=c" mended)
string(FIND "${check}" "this.lastKeydownImage=null," lazyImage)
string(FIND "${check}" "CKEDITOR.htmledGuardFrame(v,a)" frameGuard)
string(FIND "${check}" "if(!(f&&(a.focused||e))&&!d.length&&!c.length)return;" idleCommit)
string(FIND "${check}" "e;if(d.count()||c||a.editable().hasClass(" idleClear)
string(FIND "${check}" "r.htmledPause=htmledSlices.pause;" slicedParse)
string(FIND "${check}" "htmledWriteOpen:function(a){" slicedWrite)
string(FIND "${check}" "htmledFilterHead:function(a,c){" slicedFilter)
if(mended EQUAL -1 OR lazyImage EQUAL -1 OR frameGuard EQUAL -1 OR idleCommit EQUAL -1 OR
   idleClear EQUAL -1 OR slicedParse EQUAL -1 OR slicedWrite EQUAL -1 OR slicedFilter EQUAL -1)
    message(FATAL_ERROR "CKEditor patch did not reach ${FILE}")
endif()
