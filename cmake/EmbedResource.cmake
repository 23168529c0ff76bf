# Turns one resource file into a C++ source that registers its bytes with CResourceStore.
# Called as a build step: cmake -DINPUT=<file> -DOUTPUT=<cpp> -DNAME=<path below resources/>
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(MAKE_C_IDENTIFIER "${NAME}" id)
file(WRITE ${OUTPUT} "// Generated from resources/${NAME}; do not edit.
// Defined in platform/CResourceStore.cpp; no header, so that this compiles in a moment.
void AddCompiledResource(const char* path, const unsigned char* data, unsigned long size);
namespace {
namespace ${id} {
const unsigned char data[] = {${bytes} 0};
struct Init { Init() { AddCompiledResource(\"${NAME}\", data, ${size}); } } init;
}
}
")
