// The plain-text export, and the exports no writer exists for yet.
#include "files/exports.h"

#include <string>

#include "engine/messages.h"
#include "engine/records.h"
#include "engine/viewhooks.h"
#include "files/codepages.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "engine/textstore.h"
#include "layout/fields.h"
#include "platform/dos.h"

// What a field byte shows, as the document shows it now.
std::string FieldText(Document *doc, Paragraph *para, uint8_t field)
{
    char own[FIELD_TEXT_BYTES];
    switch (field) {
    case CH_FIELD_NUMBER: ParagraphNumbering(doc, para, own); return own;
    case CH_FIELD_HIERNUMBER: return ComplexParaNumbering(doc, para, 0);
    case CH_FIELD_DATE: return ConvertTimeDate(doc, 0);
    case CH_FIELD_TIME: return ConvertTimeDate(doc, 1);
    case CH_FIELD_PAGE: return ConvertPageNumber(doc, 0);
    // Any byte not listed above lands here too, so the caller must make sure it passes a field
    // byte.
    default: return ConvertPageNumber(doc, 1);
    }
}


// Appends to out without clearing it; the caller empties the string between paragraphs.
void PlainParagraphText(Document *doc, Paragraph *para, std::string &out)
{
    MemoryBlock *block = para->firstBlock;
    uint32_t offset = para->firstOffset;
    for (uint32_t i = 0; i < para->length && block; i++) {
        const uint8_t c = block->data[offset];
        // The same byte is a soft break inside the paragraph and its end in the last place: a,
        // CH_LINEEND, b, CH_LINEEND gives "ab" and one line feed.
        const bool last = i + 1 == para->length;
        if (last && (c == CH_LINEEND || c == CH_PAGEEND)) out += '\n';
        else if (c == CH_LINEEND || c == CH_HYPHENBREAK) {}   // a soft break: the reader's lines are its own
        else if (SPECIALCHAR(c)) out += FieldText(doc, para, c);
        else out += char(c);
        if (!last && !IncrementPosMB(block, offset)) break;
    }
}

int SaveDiskASCII(Document *doc)
{
    char path[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;
    // Asked before the busy pointer is set, since this may put a question to the user.
    const int codePage = SelectCodePage(doc, 0);
    viewHooks.changePointer(doc->win.window, doc, GS(2116), 1, 1);

    // The text goes out a paragraph at a time, converted as it goes.
    int message = 0;
    BPTR file = Open(path, MODE_NEWFILE);
    if (!file) message = 2107;
    std::string text;
    for (Paragraph *p = doc->firstPara; p && !message; p = p->next) {
        text.clear();
        PlainParagraphText(doc, p, text);
        // Mode 2 blanks control bytes but spares the line feed just added for the paragraph end.
        PrevodMeziKody(reinterpret_cast<uint8_t *>(text.data()), int32_t(text.size()), codePage, 0, 2);
        if (Write(file, text.data(), int32_t(text.size())) != int32_t(text.size())) message = 2108;
    }
    // After a failed write the new file is dropped and the older one stays. Close is what puts the
    // new file in place, so its failure counts as a failed write.
    if (file && message) DiscardFile(file);
    else if (file && !Close(file)) message = 2108;

    viewHooks.changePointer(doc->win.window, doc, nullptr, 0, 0);
    if (message) FileMessage(doc, GS(uint32_t(message)));
    return message == 0;
}
