// The fuzz target of one reader, which the including file names as FUZZ_READER. For
// the plain-text reader the first byte also picks the code page and the line-end answer.
// Whatever the bytes, the reader leaves a whole document: every paragraph where the
// block chain holds it and ended, the body in, the page holding the last paragraph; the
// document lays out and, closed, gives back every record.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "files/filehooks.h"
#include "files/plaintext.h"
#include "files/rtf.h"
#include "layout/document.h"
#include "layout/format.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "tests/fuzz/fuzz.h"

namespace {

char path[] = "/tmp/qve-fuzz-reader-XXXXXX";
uint8_t choice = 0;

void Fail(const char *why)
{
    std::fprintf(stderr, "reader left a broken document: %s\n", why);
    std::abort();
}

void CheckDocument(const Document *doc)
{
    std::string chain, joined;
    for (const MemoryBlock *b = doc->firstBlock; b; b = b->next)
        chain.append(reinterpret_cast<const char *>(b->data), UsedBytes(b));
    for (const Paragraph *p = doc->firstPara; p; p = p->next) {
        MemoryBlock *b = p->firstBlock;
        uint32_t o = p->firstOffset;
        std::string text;
        for (uint32_t i = 0; i < p->length; i++) {
            text += char(b->data[o]);
            if (i + 1 < p->length && !IncrementPosMB(b, o)) Fail("a paragraph runs past the text");
        }
        if (text.empty() || (text.back() != CH_LINEEND && text.back() != CH_PAGEEND)) Fail("a paragraph unended");
        if (b != p->lastBlock || o != p->lastOffset) Fail("a paragraph's end is not where its length ends");
        joined += text;
    }
    if (joined != chain) Fail("the paragraphs are not the text");
    if (doc->editingHF) Fail("the header or footer is still in");
    if (doc->lastPage->lastPara != doc->lastPara) Fail("the page does not hold the last paragraph");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        SetProgramDrawer((ExecutableFolder() + "/QVEditor").c_str());
        OpenModelPool();
        SetTestFreeMemory(1ll << 32, 1ll << 32);
        Prefs = PrefsDefaults;
        std::strcpy(Prefs.DefaultFont.name, GS(16));
        fileHooks.information = [](Document *, const char *) {};
        fileHooks.question = [](Document *, const char *, const char *, const char *) { return choice & 1; };
        const int fd = mkstemp(path);
        if (fd < 0) std::abort();
        close(fd);
        return true;
    }();
    (void)ready;
    choice = size ? data[0] : 0;
    Prefs.file.ImportCodePage = uint32_t((choice >> 1) % 9);   // 8 asks, and the question answers
    FILE *f = std::fopen(path, "wb");
    if (!f || std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);

    Document *doc = InitDocObjects();
    if (!doc) std::abort();
    const std::string p = path;
    std::snprintf(doc->directory, sizeof doc->directory, "%s", p.substr(0, p.rfind('/')).c_str());
    std::snprintf(doc->fileName, sizeof doc->fileName, "%s", p.substr(p.rfind('/') + 1).c_str());
    FUZZ_READER(doc, 0);
    CheckDocument(doc);
    if (!FormatWholeText(doc)) Fail("the document does not lay out");
    CloseDocObjects(doc);
    if (StructureLiveTotal() != 0) Fail("records left after closing");
    return 0;
}
