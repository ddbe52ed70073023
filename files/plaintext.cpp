// The plain-text reader: the file's bytes go into the text blocks converted from their
// code page, and every line feed then ends a paragraph of the first paragraph's style.
#include "files/plaintext.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/messages.h"
#include "engine/records.h"
#include "engine/structures.h"
#include "engine/textstore.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "platform/dos.h"
#include "shell/doctable.h"

namespace {

constexpr int32_t PIECE = 16384;

// Line mode: a line feed alone joins its lines with a space, a pair of them ends the
// paragraph. A carriage return before a line feed is part of that line end.
void JoinLines(std::string &text)
{
    std::string out;
    out.reserve(text.size() + 2);
    bool spaced = false;   // the last byte is a line feed turned into a space
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            out += spaced ? '\n' : ' ';
            spaced = !spaced;
        } else {
            out += c;
            spaced = false;
        }
    }
    // The last paragraph ends: the file's last line feeds, when odd, get their partner.
    if (spaced) out += '\n';
    text.swap(out);
}

// The text is cut back behind its last line feed, so that every paragraph the walk made
// is whole; with none the text is the one line feed of an empty document.
void CutAfterLastLineEnd(Document *doc)
{
    for (MemoryBlock *b = doc->lastBlock; b; b = b->prev)
        for (uint32_t end = UsedBytes(b); end > 0; end--)
            if (b->data[end - 1] == CH_LINEEND) {
                b->free = b->size - end;
                while (doc->lastBlock != b) RemoveMemoryBlock(doc, doc->lastBlock);
                return;
            }
    while (doc->lastBlock != doc->firstBlock) RemoveMemoryBlock(doc, doc->lastBlock);
    doc->firstBlock->data[0] = CH_LINEEND;
    doc->firstBlock->free = doc->firstBlock->size - 1;
}

// Copies the text into the blocks, 3838 bytes a block. 0 when a block could not be had.
int FillBlocks(Document *doc, const std::string &text)
{
    MemoryBlock *b = doc->firstBlock;
    b->free = b->size;
    for (size_t at = 0; at < text.size();) {
        if (b->free <= BLOCK_SPARE) {
            b = AddNewMemoryBlock(doc, doc->lastBlock, BLOCK_SIZE);
            if (!b) return 0;
        }
        const uint32_t n = uint32_t(std::min<size_t>(text.size() - at, b->free - BLOCK_SPARE));
        std::memcpy(b->data + UsedBytes(b), text.data() + at, n);
        b->free -= n;
        at += n;
    }
    return 1;
}

// Every line feed ends a paragraph; the next begins behind it. 0 when memory ran out,
// the text then ending with the last whole paragraph.
int MakeParagraphs(Document *doc)
{
    Paragraph *p = doc->firstPara;
    ParaStyle *style = p->style;
    p->firstBlock = doc->firstBlock;
    p->firstOffset = 0;
    p->length = 0;
    int ok = 1;
    for (MemoryBlock *b = doc->firstBlock; b && ok; b = b->next) {
        const uint32_t used = UsedBytes(b);
        for (uint32_t o = 0; o < used; o++) {
            p->length++;
            if (b->data[o] != '\n') continue;
            p->lastBlock = b;
            p->lastOffset = o;
            if (o + 1 == used && !b->next) break;
            Paragraph *next = nullptr;
            if (AddNewLineNode(doc, doc->lastLine)) next = AddNewParagraph(doc, p, style, 1, nullptr);
            if (!next) {
                ok = 0;
                b->free = b->size - (o + 1);
                while (doc->lastBlock != b) RemoveMemoryBlock(doc, doc->lastBlock);
                break;
            }
            next->firstLine = next->lastLine = doc->lastLine;
            next->lineCount = 1;
            next->top = p->top + p->lastLine->height;
            next->length = 0;
            p = next;
        }
    }
    doc->lastPage->lastPara = doc->lastPara;
    doc->lastPage->lastLine = doc->lastLine;
    return ok;
}

}  // namespace

int LoadDiskASCII(Document *doc, int closeOnFailure)
{
    // 1. The code page.
    const int codePage = SelectCodePage(doc, 1);
    // 2. Paragraph ends or line ends: the rightmost button is the line.
    const bool lineMode = FileQuestion(doc, nullptr, GS(2004), GS(2005)) != 1;
    // 3. The file and its size.
    char path[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;
    BPTR file = Open(path, MODE_OLDFILE);
    if (!file) {
        FileMessage(doc, GS(2109));
        return 0;
    }
    const int32_t size = GetOpenFileSize(file);
    if (size < 0) {
        Close(file);
        FileMessage(doc, GS(2111));
        return 0;
    }
    int message = 0;
    if (size > 0) {
        // 5. The whole file in pieces, ended with a line feed.
        std::string text;
        try {
            text.resize(size_t(size));
        } catch (const std::bad_alloc &) {
            message = 120;
        }
        for (int32_t at = 0; !message && at < size; at += PIECE) {
            const int32_t n = std::min(PIECE, size - at);
            if (MyPPCRead(file, text.data() + at, n) != n) message = 2110;
        }
        if (!message) {
            if (text.back() != '\n') text += '\n';
            // 6. Line mode pairs the line feeds.
            if (lineMode) JoinLines(text);
            // 7. Converted into the blocks; 8. cut into paragraphs.
            PrevodMeziKody(reinterpret_cast<uint8_t *>(text.data()), int32_t(text.size()), codePage, 1, 2);
            if (!FillBlocks(doc, text)) {
                message = 120;
                CutAfterLastLineEnd(doc);
            }
            if (!MakeParagraphs(doc)) message = 120;
        }
    }
    // 9. Finish.
    Close(file);
    if (message) FileMessage(doc, GS(uint32_t(message)));
    uint32_t micros;
    MyPPCCurrentTime(&doc->created, &micros);
    doc->saved = 0;
    if (message && closeOnFailure) CloseDoc(doc, 0);
    return message ? 0 : 1;
}
