// Fuzz target: the plain text of any clip, as pasting takes it from other programs.
#include <string>

#include "platform/clipboard.h"
#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text;
    const bool found = ClipPlainText(std::vector<uint8_t>(data, data + size), text);
    if (!found && !text.empty()) __builtin_trap();   // no text without a whole plain-text form
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    return {
        FuzzGroup("CAT ", "CLIP", FuzzGroup("FORM", "QVED", FuzzChunk("TEXT", "a")) +
                                      FuzzGroup("FORM", "FTXT", FuzzChunk("CHRS", "text") + FuzzChunk("CHRS", "more"))),
        FuzzGroup("FORM", "FTXT", FuzzChunk("FONS", "f") + FuzzChunk("CHRS", "plain")),
        // A chunk claiming 100 MB of a 20-byte clip, which the reader once allocated.
        std::string("FORM\x24\0\0\x1c" "FTXT" "CHRS\x06\0\0\0", 20),
    };
}
