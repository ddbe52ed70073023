// clipboard.device on Linux: units as files in the private runtime folder, unit 0 mirrored
// to and from the desktop's clipboard.
#include "platform/clipboard.h"

#include <unistd.h>

#include <algorithm>
#include <new>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/iffparse.h"

namespace {

constexpr int32_t ID_FTXT = MAKE_ID('F', 'T', 'X', 'T');
constexpr int32_t ID_CHRS = MAKE_ID('C', 'H', 'R', 'S');

std::string UnitPath(int32_t unit) { return RuntimeFolder() + "/clip" + std::to_string(unit); }

// What the desktop's clipboard held right after unit 0 was written last: while it still
// holds that, the unit's own clip is the one to read.
std::string DesktopNotePath() { return UnitPath(PRIMARY_CLIP) + ".desktop"; }

// The clip a read of the unit sees. Unit 0 gives the desktop's text instead when another
// program put it there since the unit was written.
void Load(ClipboardHandle *clip)
{
    clip->loaded = true;
    clip->readAt = 0;
    if (clip->unit < 0) return;
    if (!ReadWholeFile(UnitPath(clip->unit), clip->data)) clip->data.clear();
    if (clip->unit != PRIMARY_CLIP) return;
    const std::string desktop = HostGetClipboard();
    if (desktop.empty()) return;
    std::vector<uint8_t> note;
    std::string known;
    if (ReadWholeFile(DesktopNotePath(), note)) known.assign(note.begin(), note.end());
    else if (ClipPlainText(clip->data, known)) known = CodePageToUtf8(known.c_str());
    if (!clip->data.empty() && known == desktop) return;
    clip->data = PlainTextClip(Utf8ToCodePage(desktop));
}

}  // namespace

ClipboardHandle *OpenClipboard(int32_t unit)
{
    if (!ValidClipUnit(unit) || RuntimeFolder().empty()) return nullptr;
    ClipboardHandle *clip = new (std::nothrow) ClipboardHandle();
    if (clip) clip->unit = unit;
    return clip;
}

ClipboardHandle *MemoryClip(std::vector<uint8_t> bytes)
{
    ClipboardHandle *clip = new (std::nothrow) ClipboardHandle();
    if (!clip) return nullptr;
    clip->unit = -1;
    clip->data = std::move(bytes);
    clip->loaded = true;
    return clip;
}

void CloseClipboard(ClipboardHandle *clip) { delete clip; }

void RewindClipboard(ClipboardHandle *clip)
{
    if (!clip) return;
    clip->readAt = 0;
    if (clip->unit >= 0) clip->loaded = false;
}

int32_t ReadClipboard(ClipboardHandle *clip, void *buf, int32_t numBytes)
{
    if (!clip || numBytes < 0) return -1;
    if (!clip->loaded) Load(clip);
    const size_t n = std::min(size_t(numBytes), clip->data.size() - clip->readAt);
    if (n) std::copy_n(clip->data.data() + clip->readAt, n, static_cast<uint8_t *>(buf));
    clip->readAt += n;
    return int32_t(n);
}

int32_t WriteClipboard(ClipboardHandle *clip, const void *data, size_t n)
{
    if (!clip) return -1;
    const auto *bytes = static_cast<const uint8_t *>(data);
    if (clip->unit < 0) {
        clip->data.assign(bytes, bytes + n);
        clip->readAt = 0;
        return 0;
    }
    // Clips live for the session: whole on replacing, not kept through a crash.
    if (!ReplaceFile(UnitPath(clip->unit), data, n, true)) return -1;
    clip->loaded = false;
    // The desktop gets the clip's plain text; a clip without one leaves the desktop's as it was.
    std::string text;
    if (clip->unit == PRIMARY_CLIP) {
        if (ClipPlainText(std::vector<uint8_t>(bytes, bytes + n), text)) HostSetClipboard(CodePageToUtf8(text.c_str()));
        const std::string desktop = HostGetClipboard();
        ReplaceFile(DesktopNotePath(), desktop.data(), desktop.size(), true);
    }
    return 0;
}

bool ClipPlainText(const std::vector<uint8_t> &bytes, std::string &text)
{
    text.clear();
    ClipboardHandle *clip = MemoryClip(bytes);
    IFFHandle *iff = AllocIFF();
    bool found = false;
    if (clip && iff) {
        iff->iff_Stream = intptr_t(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_READ) == 0) {
            // Step through the clip until the first FTXT form ends, joining its CHRS chunks.
            int32_t textDepth = 0;
            for (;;) {
                const int32_t err = ParseIFF(iff, IFFPARSE_STEP);
                ContextNode *cn = CurrentChunk(iff);
                if (err == IFFERR_EOC && textDepth && iff->iff_Depth == textDepth) {
                    found = true;   // the whole form was read
                    break;
                }
                if (err == IFFERR_EOC) continue;
                if (err) break;
                if (!textDepth && cn->cn_ID == ID_FORM && cn->cn_Type == ID_FTXT) {
                    textDepth = iff->iff_Depth;
                } else if (textDepth && cn->cn_ID == ID_CHRS && iff->iff_Depth == textDepth + 1) {
                    // No chunk holds more than the clip: what it claims beyond is never read.
                    const int32_t size = int32_t(std::min(size_t(cn->cn_Size), bytes.size()));
                    std::string part(size_t(size), '\0');
                    const int32_t got = ReadChunkBytes(iff, part.data(), size);
                    if (got < 0) break;
                    part.resize(size_t(got));
                    text += part;
                }
            }
            CloseIFF(iff);
        }
    }
    FreeIFF(iff);
    CloseClipboard(clip);
    if (!found) text.clear();
    // A text byte 0 would end the text early everywhere it goes.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return found;
}

std::vector<uint8_t> PlainTextClip(const std::string &text)
{
    std::vector<uint8_t> out;
    if (text.size() > size_t(0x7FFFFFF0)) return out;
    ClipboardHandle *clip = MemoryClip();
    IFFHandle *iff = AllocIFF();
    if (clip && iff) {
        iff->iff_Stream = intptr_t(clip);
        InitIFFasClip(iff);
        if (OpenIFF(iff, IFFF_WRITE) == 0 && PushChunk(iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN) == 0 &&
            PushChunk(iff, 0, ID_CHRS, int32_t(text.size())) == 0 &&
            WriteChunkBytes(iff, text.data(), int32_t(text.size())) == int32_t(text.size()) && PopChunk(iff) == 0 &&
            PopChunk(iff) == 0)
            out = clip->data;
        CloseIFF(iff);
    }
    FreeIFF(iff);
    CloseClipboard(clip);
    return out;
}
