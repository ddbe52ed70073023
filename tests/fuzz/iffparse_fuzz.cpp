// Fuzz target: the IFF reader over any bytes, scanning with stops and properties and
// stepping through every context; it must end in a result, never a crash or a hang.
#include "platform/clipboard.h"
#include "platform/iffparse.h"
#include "tests/fuzz/fuzz.h"

namespace {

// Reads the bytes from a clip held in memory, with TEXT chunks as stops and PAGE chunks stored on
// the way.
void Parse(const uint8_t *data, size_t size, int32_t control)
{
    ClipboardHandle *clip = MemoryClip(std::vector<uint8_t>(data, data + size));
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = intptr_t(clip);
    InitIFFasClip(iff);
    OpenIFF(iff, IFFF_READ);
    const int32_t type = MAKE_ID('Q', 'V', 'E', 'D');
    StopChunk(iff, type, MAKE_ID('T', 'E', 'X', 'T'));
    PropChunk(iff, type, MAKE_ID('P', 'A', 'G', 'E'));
    uint8_t buffer[64];
    for (long steps = 0; steps < 1000000; steps++) {
        const int32_t err = ParseIFF(iff, control);
        // The end of a context is a normal result and parsing goes on; any other error, the end of
        // the input included, leaves the loop.
        if (err != 0 && err != IFFERR_EOC) break;
        // Reading the last byte the property claims to have shows whether its stored data is
        // really that long.
        if (StoredProperty *p = FindProp(iff, type, MAKE_ID('P', 'A', 'G', 'E')))
            if (p->sp_Size > 0) buffer[0] = static_cast<uint8_t *>(p->sp_Data)[p->sp_Size - 1];
        // Takes up to 64 bytes, so longer chunks are left partly read for the next parse to pass
        // over.
        if (err == 0) ReadChunkBytes(iff, buffer, sizeof buffer);
    }
    // The IFF handle reads through the clip, so it is closed first.
    CloseIFF(iff);
    FreeIFF(iff);
    CloseClipboard(clip);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Scanning returns at the stops, while stepping also returns on entering and leaving each
    // context.
    Parse(data, size, IFFPARSE_SCAN);
    Parse(data, size, IFFPARSE_STEP);
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    return {
        FuzzGroup("FORM", "QVED", FuzzChunk("PAGE", "abcdefghijklmn") + FuzzChunk("TEXT", "hello")),
        FuzzGroup("LIST", "QVED", FuzzGroup("PROP", "QVED", FuzzChunk("PAGE", "xyz")) +
                                      FuzzGroup("FORM", "QVED", FuzzChunk("TEXT", "abc"))),
        FuzzGroup("CAT ", "CLIP", FuzzGroup("FORM", "QVED", FuzzChunk("TEXT", "a")) +
                                      FuzzGroup("FORM", "FTXT", FuzzChunk("CHRS", "text"))),
    };
}
