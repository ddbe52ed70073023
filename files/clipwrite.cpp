// Writing clips: the empty catalogue that clears a unit.
#include "files/clipboard.h"

#include "platform/clipboard.h"
#include "platform/iffparse.h"

namespace {

constexpr int32_t ID_CLIP = MAKE_ID('C', 'L', 'I', 'P');

}  // namespace

void WriteEmptyClip(uint16_t unit)
{
    // A CAT of type CLIP holding nothing; a unit that cannot be written keeps its clip,
    // and nobody is told, as for every write of the private units.
    ClipboardHandle *clip = OpenClipboard(unit);
    IFFHandle *iff = AllocIFF();
    if (clip && iff) {
        iff->iff_Stream = intptr_t(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_WRITE) == 0) {
            if (PushChunk(iff, ID_CLIP, ID_CAT, IFFSIZE_UNKNOWN) == 0) PopChunk(iff);
            CloseIFF(iff);
        }
    }
    FreeIFF(iff);
    CloseClipboard(clip);
}
