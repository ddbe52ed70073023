// A fuzz target for one converter input; FUZZ_PARSE names its parser. Whatever the bytes,
// the parser ends with success or a read error, stays inside its buffer, and what it
// converts is RTF of balanced groups and whole control words, without control bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "converter/fmtconv.h"
#include "tests/converter/rtf_check.h"

using namespace fmtconv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The buffer as the program has it: allocated to its size, so that a step past it shows.
    static char *buffer = static_cast<char *>(malloc(kBufferSize));
    databuffer = buffer;
    FILE *in = size ? fmemopen(const_cast<uint8_t *>(data), size, "rb") : fopen("/dev/null", "rb");
    char *text = nullptr;
    size_t length = 0;
    FILE *out = open_memstream(&text, &length);
    const int result = FUZZ_PARSE(in, out);
    fclose(in);
    fclose(out);

    const std::string rtf(text, length);
    free(text);
    if (result != 0 && result != kReadFailed) {
        fprintf(stderr, "unexpected result %d\n", result);
        abort();
    }
    if (result != 0) return 0;
    std::string why;
    if (!WellFormedRtf("{" + rtf + "}", why)) {
        fprintf(stderr, "malformed RTF: %s\n", why.c_str());
        abort();
    }
    for (unsigned char c : rtf) {
        if (c < 32) {
            fprintf(stderr, "control byte %d in the RTF\n", c);
            abort();
        }
    }
    return 0;
}
