// A long document for the benchmarks: paragraphs of mixed length, from a line to
// half a page, of Czech and English words with a tab now and then, typed at the
// end of the text and split into paragraphs, without formatting (or grown until
// formatting gives it a number of pages).
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "engine/styles.h"
#include "engine/textstore.h"
#include "layout/document.h"
#include "layout/format.h"
#include "layout/navigation.h"
#include "layout/paragraphs.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/fontmap.h"

// The benchmarks measure with the fonts a user gets: those of the program drawer the
// build lays out beside them, and the default font that start-up names. Says which
// font that is, and when the drawer's fonts are missing.
inline void UseProgramDrawer()
{
    SetProgramDrawer((ExecutableFolder() + "/QVEditor").c_str());
    // The clips (and the undo steps in them) live in the runtime folder, which a desktop
    // session keeps in memory: without one, the benchmark gets one in memory too.
    // It goes when the benchmark ends.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        static char folder[] = "/dev/shm/qve-bench-XXXXXX";
        if (mkdtemp(folder)) {
            setenv("XDG_RUNTIME_DIR", folder, 1);
            std::atexit([] { std::filesystem::remove_all(folder); });
        }
    }
    Prefs = PrefsDefaults;
    std::strcpy(Prefs.DefaultFont.name, GS(16));
    const char *name = Prefs.DefaultFont.name;
    const uint16_t size = Prefs.DefaultFont.desc.ysize;
    bool mapped = false;
    for (const FaceRef &f : FacesForFont(name, size)) mapped = mapped || !f.file.empty();
    if (!mapped) std::fprintf(stderr, "bench: no face for %s %u in %s: figures are of the built-in font\n", name,
                              unsigned(size), HostPath("PROGDIR:QVEData/Fonts.map").c_str());
    std::printf("bench default_font=%s size=%u drawer=%s\n", CodePageToUtf8(name).c_str(), unsigned(size),
                ProgramDrawer().c_str());
}

// Types about bytes more of the text at the end of the document, as paragraphs.
inline void AppendLongText(Document *doc, std::mt19937 &rng, long bytes, int tabEvery)
{
    std::vector<std::string> words;
    for (const char *w : {"dokument", "odstavec", "řádek", "stránka", "písmeno", "rozdělení", "slovo", "text", "a", "v",
                          "the", "document", "paragraph", "line", "page", "editor", "formatting", "of", "and"})
        words.push_back(Utf8ToCodePage(w));
    long total = 0;
    while (total < bytes) {
        std::string para;
        const long len = std::uniform_int_distribution<long>(40, 1500)(rng);
        while (long(para.size()) < len) {
            para += words[rng() % words.size()];
            para += rng() % tabEvery == 0 ? '\t' : ' ';
        }
        Location &cursor = doc->locs[LOC_CURSOR];
        InsertInBlock(doc, &cursor, reinterpret_cast<const uint8_t *>(para.data()), uint32_t(para.size()), 0,
                      DOC_LOCATIONS, nullptr, 0);
        SplitParagraph(doc, &cursor, nullptr, 0, 0, 1);
        total += long(para.size()) + 1;
    }
}

inline Document *BuildLongDocument(long bytes, unsigned seed, int tabEvery)
{
    OpenModelPool();
    SetTestFreeMemory(1ll << 32, 1ll << 32);
    Document *doc = InitDocObjects();
    std::mt19937 rng(seed);
    AppendLongText(doc, rng, bytes, tabEvery);
    return doc;
}

// The bytes of the document's text.
inline long TextBytes(const Document *doc)
{
    long bytes = 0;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) bytes += p->length;
    return bytes;
}

// The long text of a document, every fourth paragraph justified, grown until formatting
// (in the preferences in force) gives it the pages: each round adds the bytes the pages
// still missing take at the text's measured bytes a page. Says how large it came out.
inline void GrowDocumentToPages(Document *doc, uint32_t pages, const char *bench)
{
    std::mt19937 rng(12);
    Paragraph *unstyled = doc->firstPara;
    int n = 0;
    for (;;) {
        for (Paragraph *p = unstyled; p; p = p->next, n++) {
            if (n % 4 != 0) continue;
            ParaStyle justified = *p->style;
            justified.alignment = ALIGN_JUSTIFY;
            ModifyParagraph(doc, p, &justified, 0x10);
        }
        FormatWholeText(doc);
        if (doc->pageCount >= pages) break;
        const long perPage = TextBytes(doc) / long(std::max(doc->pageCount, 1u));
        unstyled = doc->lastPara;
        BlockToLocation(doc, &doc->locs[LOC_CURSOR], doc->lastPara->lastBlock, doc->lastPara->lastOffset, nullptr,
                        nullptr);
        // A little short of the pages, so that the last rounds close in on them.
        AppendLongText(doc, rng, std::max(perPage / 2, perPage * long(pages - doc->pageCount) * 97 / 100), 40);
    }
    std::printf("%s document pages=%u bytes=%ld\n", bench, doc->pageCount, TextBytes(doc));
}
// A document of its own holding that text.
inline Document *BuildDocumentOfPages(uint32_t pages, const char *bench)
{
    Document *doc = BuildLongDocument(6000000, 11, 40);   // a first guess
    GrowDocumentToPages(doc, pages, bench);
    return doc;
}

// Puts the cursor at a fraction of the text (0 its start, 1 its last byte before the end).
inline void PlaceCursorAt(Document *doc, double where)
{
    long length = 0;
    for (Paragraph *p = doc->firstPara; p; p = p->next) length += p->length;
    MemoryBlock *b = doc->firstBlock;
    uint32_t off = 0;
    NewBlockOffsetAdd(b, off, uint32_t(double(length - 2) * where));
    BlockToLocation(doc, &doc->locs[LOC_CURSOR], b, off, nullptr, nullptr);
}
