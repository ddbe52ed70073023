// Fuzz target: the bytes read as a native document file into a new document, and then
// pasted into it as a clip of the shared unit. The document must come out sound whatever
// the bytes: every paragraph ends with its end byte, the text formats, and closing it
// returns every record.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "engine/stylecodec.h"
#include "files/clipboard.h"
#include "files/filetype.h"
#include "files/nativeformat.h"
#include "layout/document.h"
#include "layout/format.h"
#include "platform/clipboard.h"
#include "platform/exec.h"
#include "tests/fuzz/fuzz.h"

namespace {

// Shared by the native file, the clipboard units and the removal at exit.
std::string folder;

// Runs once per process; the pool, preferences and memory figure it sets up serve every input.
void Start()
{
    char name[] = "/tmp/qve-native-fuzz-XXXXXX";
    if (!mkdtemp(name) || !OpenModelPool()) std::abort();
    folder = name;
    setenv("XDG_RUNTIME_DIR", name, 1);   // the clipboard units of this run alone
    std::atexit([] { std::filesystem::remove_all(folder); });
    Prefs = PrefsDefaults;
    // The default font is given the name from the program's texts, since new documents are made
    // from these preferences.
    std::strcpy(Prefs.DefaultFont.name, GS(16));
    SetTestFreeMemory(64 << 20, 64 << 20);
}

// The length is tested first, because a paragraph without bytes has no last byte to look at. The
// last block and offset must point to a line end or a page end.
bool Sound(const Document *doc)
{
    for (const Paragraph *p = doc->firstPara; p; p = p->next) {
        if (p->length == 0) return false;
        const uint8_t end = p->lastBlock->data[p->lastOffset];
        if (end != CH_LINEEND && end != CH_PAGEEND) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static variable makes the setup run on the first input only.
    static const bool started = (Start(), true);
    (void)started;
    const std::string path = folder + "/in.qve";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    Document *doc = InitDocObjects();
    if (!doc) std::abort();
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder.c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "in.qve");
    // The result is not looked at: bytes may be refused, but the document must be sound and lay
    // out either way.
    LoadDiskDoc(doc, 0);
    if (!Sound(doc) || FormatWholeText(doc) != 1) __builtin_trap();
    ClipboardHandle *clip = OpenClipboard(PRIMARY_CLIP);
    // The same bytes now go through the paste path, into a document that already holds whatever
    // the load left.
    if (!clip || WriteClipboard(clip, data, size) != 0) std::abort();
    CloseClipboard(clip);
    doc->locs[LOC_CURSOR].link = nullptr;
    int32_t paragraphs = 0;
    ClipToText(doc, &paragraphs, 0);
    if (!Sound(doc) || FormatWholeText(doc) != 1) __builtin_trap();
    CloseDocObjects(doc);
    // Checked after closing, when the pasted records as well as the loaded ones must have been
    // returned.
    if (StructureLiveTotal() != 0) __builtin_trap();   // the reader kept no record outside the document
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    // The seeds need a font and a paragraph style that decode, or mutations would seldom get as
    // far as the text.
    ByteWriter font;
    font.U32(0), font.U16(8), font.U16(0), font.Text("topaz.font", 32);
    ByteWriter style;
    PutParaStyle(style, PrefsDefaults.DefaultParaStyle, 0);
    const std::string fontChunk(font.bytes.begin(), font.bytes.end()), styleChunk(style.bytes.begin(), style.bytes.end());
    // The lengths are given explicitly because the zero bytes would otherwise end the strings
    // early.
    const std::string one("\0\0\0\1", 4), run = std::string("\0\0\0\0\0\2\0\0\0\0", 10);
    // The first seed pairs a native form with its plain text. The second splits one paragraph over
    // two TEXT chunks with a style run between them and adds a header. The third has a zeroed
    // paragraph style and zeroed frame chunks.
    return {
        FuzzGroup("CAT ", "CLIP",
                  FuzzGroup("FORM", "QVED",
                            FuzzChunk("INFO", std::string("\0\2\0\1", 4)) + FuzzChunk("FONT", fontChunk) +
                                FuzzChunk("PSTL", styleChunk) + FuzzChunk("TSTL", run) + FuzzChunk("TEXT", "ab\n") +
                                FuzzChunk("PARA", one) + FuzzChunk("TEXT", "cd")) +
                      FuzzGroup("FORM", "FTXT", FuzzChunk("CHRS", "ab\ncd"))),
        FuzzGroup("FORM", "QVED",
                  FuzzChunk("INFO", std::string("\0\2\0\1", 4)) + FuzzChunk("FONT", fontChunk) +
                      FuzzChunk("PSTL", styleChunk) + FuzzChunk("PARA", one) + FuzzChunk("TEXT", "ab") +
                      FuzzChunk("TSTL", run) + FuzzChunk("TEXT", "c\n") + FuzzChunk("HEAD", std::string("\0\1", 2)) +
                      FuzzChunk("PARA", one) + FuzzChunk("TEXT", "h\n")),
        FuzzGroup("FORM", "QVED",
                  FuzzChunk("FONT", fontChunk) + FuzzChunk("PSTL", std::string(132, '\0')) + FuzzChunk("PARA", one) +
                      FuzzChunk("FRM ", std::string(58, '\0')) + FuzzChunk("FDAT", std::string(30, '\0')) +
                      FuzzChunk("TEXT", "x\n")),
    };
}
