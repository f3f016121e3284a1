# Writes one embedded text as a byte array; called by embed_texts() at build time.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR len "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE ${OUT}
"#include \"${HEADER}\"

namespace ${NS} {
namespace {
const char data[] = {${bytes} '\\0'};
}
std::string_view ${IDENT}() { return {data, ${len}}; }
}
")
