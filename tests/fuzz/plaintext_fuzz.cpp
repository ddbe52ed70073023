// Fuzz target: the plain-text reader over any bytes, in the code page and line-end mode
// the first byte picks, leaves a whole document that lays out.
#define FUZZ_READER LoadDiskASCII
#include "tests/fuzz/reader_fuzz.h"

std::vector<std::string> FuzzSeeds()
{
    return {"a\x0d""\x0a""b\x0d""\x0a""\x0d""\x0a""c\x0a""\xe8""\xe1""", "\x01line one\nline two\n\nnext paragraph\f", "\x0e\x8a\x9a\xe8\r\n\t\x0c"};
}
