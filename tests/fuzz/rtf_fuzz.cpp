// Fuzz target: the RTF reader over any bytes leaves a whole document that lays out.
#define FUZZ_READER LoadDiskRTF
#include "tests/fuzz/reader_fuzz.h"

std::vector<std::string> FuzzSeeds()
{
    return {
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s1\\qc\\snext0 H;}}{\\header x\\par}\\s1\\b a\\par\\pard\\tqr\\tx720\\li360 b\\tab c{\\*\\x y}\\bin2 {}\\page}",
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 P\\'f8\\'edli\\'9a \\u382?lu\\'9dou\\'e8k\\'fd\\par}",
        "{\\rtf1{\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row}{\\pict\\pngblip 89504e47}\\sect}",
        // An unknown word right after an empty ignorable group, which once skipped the outer group.
        "{\\rtf{\\*}\\g}W}}",
    };
}
