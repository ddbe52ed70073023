// Fields: the texts of dates, times, page numbers and paragraph numbers.
#include <cstdio>
#include <cstring>
#include <string>

#include "layout/fields.h"

#include "engine/lettercase.h"
#include "engine/messages.h"
#include "engine/styles.h"
#include "platform/intuition.h"
#include "platform/locale.h"

char NumberingText[NUMBERING_TEXT_BYTES];

namespace {

constexpr uint32_t kRomanLimit = 3999;    // mmmcmxcix
constexpr uint32_t kLetterLimit = 18278;  // zzz

// The hook's side of a field text: characters are kept while they fit; one more
// marks the text as too long.
struct BoundedText {
    char text[FIELD_TEXT_BYTES];
    size_t length;
    bool overflow;
};

void PutFieldChar(DateHook *hook, char c)
{
    auto *t = static_cast<BoundedText *>(hook->h_Data);
    if (t->length < FIELD_TEXT_BYTES - 1) t->text[t->length++] = c;
    else t->overflow = true;
}

// The format a date or time field is written in: the locale's long (0) or short
// (1, also any unknown choice) one, or the user's own (2). Without a locale only
// the user's format exists.
std::string FieldFormat(const Document *doc, int time)
{
    const ItemFormats &f = doc->items;
    uint32_t choice = time ? f.timeFormat : f.dateFormat;
    const char *user = time ? f.userTime : f.userDate;
    if (choice == 2) return std::string(user, strnlen(user, sizeof f.userDate));
    if (!Country) return "";
    if (time) return choice == 0 ? Country->LongTimeFormat : Country->ShortTimeFormat;
    return choice == 0 ? Country->LongDateFormat : Country->ShortDateFormat;
}

// n in a numbering or page-number kind: 0 decimal, 1 roman, 2 ROMAN, 3 letters,
// 4 LETTERS; any other kind writes nothing.
void WriteNumber(uint32_t kind, uint32_t n, char *buffer)
{
    buffer[0] = 0;
    switch (kind) {
    case 0: std::snprintf(buffer, FIELD_TEXT_BYTES, "%u", n); break;
    case 1: cisla_rimska(n, buffer); break;
    case 2: strupper(cisla_rimska(n, buffer)); break;
    case 3: cisla_pismena(n, buffer); break;
    case 4: strupper(cisla_pismena(n, buffer)); break;
    default: break;
    }
}

}  // namespace

void NewFieldClock(Document *doc)
{
    uint32_t micros;
    CurrentTime(&doc->fmt.fieldClock, &micros);
    doc->fmt.clockHeld = 1;
}

char *ConvertTimeDate(Document *doc, int time)
{
    // 1. The format, and the reading of the pass.
    std::string format = FieldFormat(doc, time);
    if (!doc->fmt.clockHeld) NewFieldClock(doc);
    const uint32_t seconds = doc->fmt.fieldClock;

    BoundedText t{};
    DateHook hook{PutFieldChar, &t};
    // 2. With the locale: its names, and its formats or the user's.
    if (Country) FormatDate(Country, format.c_str(), seconds, &hook);
    // 3. Without the locale: the user's format with the C library's names.
    else if (!format.empty()) FormatDate(nullptr, format.c_str(), seconds, &hook);
    // 4. Without either: day-month-year, or the time of day.
    else FormatDate(nullptr, time ? "%H:%M:%S" : "%d-%m-%y", seconds, &hook);

    // 5. Into the field text; a text that does not fit is refused whole.
    t.text[t.overflow ? 0 : t.length] = 0;
    char *field = doc->fieldTexts[time ? FIELD_TIME : FIELD_DATE];
    std::memcpy(field, t.text, FIELD_TEXT_BYTES);
    return field;
}

char *ConvertPageNumber(Document *doc, int count)
{
    // 1. While a header or footer is drawn, its set holds the body's page count
    //    and current page.
    const HeaderFooterSet *drawn = doc->fmt.drawingHF == 2 ? &doc->footer : doc->fmt.drawingHF ? &doc->header : nullptr;
    uint32_t pages = drawn ? drawn->pageCount : doc->pageCount;
    uint32_t current = drawn ? drawn->currentPage : doc->currentPage;
    // 2. The number in the page-number style.
    uint32_t n = count ? pages : current + uint32_t(doc->items.firstPage) - 1;
    char *field = doc->fieldTexts[count ? FIELD_PAGECOUNT : FIELD_PAGE];
    WriteNumber(doc->items.pageStyle, n, field);
    return field;
}

char *cisla_rimska(uint32_t n, char *buffer)
{
    if (n > kRomanLimit) {
        std::snprintf(buffer, FIELD_TEXT_BYTES, "%u", n);
        return buffer;
    }
    char *p = buffer;
    // 1. An m for every full thousand.
    for (; n >= 1000; n -= 1000) *p++ = 'm';
    // 2. The hundreds, tens and units, each with its one, five and ten.
    static const char kLetters[3][3] = {{'c', 'd', 'm'}, {'x', 'l', 'c'}, {'i', 'v', 'x'}};
    uint32_t divisor = 100;
    for (const char *l : kLetters) {
        uint32_t d = n / divisor % 10;
        divisor /= 10;
        if (d == 9) {
            *p++ = l[0];
            *p++ = l[2];
        } else if (d == 4) {
            *p++ = l[0];
            *p++ = l[1];
        } else {
            if (d >= 5) {
                *p++ = l[1];
                d -= 5;
            }
            while (d--) *p++ = l[0];
        }
    }
    *p = 0;
    return buffer;
}

char *cisla_pismena(uint32_t n, char *buffer)
{
    // Bijective base 26: a to z are the digits 1 to 26.
    if (n > kLetterLimit) {
        std::snprintf(buffer, FIELD_TEXT_BYTES, "%u", n);
    } else if (n == 0) {
        buffer[0] = 0;
    } else if (n <= 26) {
        buffer[0] = char('a' + n - 1);
        buffer[1] = 0;
    } else if (n <= 702) {
        uint32_t m = n - 27;
        buffer[0] = char('a' + m / 26);
        buffer[1] = char('a' + m % 26);
        buffer[2] = 0;
    } else {
        uint32_t m = n - 703;
        buffer[0] = char('a' + m / 676);
        buffer[1] = char('a' + m / 26 % 26);
        buffer[2] = char('a' + m % 26);
        buffer[3] = 0;
    }
    return buffer;
}

int StejnePara(const Paragraph *a, const Paragraph *b)
{
    if (a->named != b->named) return 0;
    if (a->style == b->style) return 1;
    if (!a->style || !b->style) return 0;
    // The default run (the font) is no part of the format here.
    ParaStyle withRun = *a->style;
    withRun.defaultRun = b->style->defaultRun;
    return EqualParaStyles(&withRun, b->style);
}

Paragraph *ParagraphNumbering(Document *doc, Paragraph *para, char *text)
{
    // 1. The format: the named style's own, or the document's, which restarts
    //    after any other style.
    doc->numberFormat.restart = 0;
    doc->numberFormat.restartStyle = nullptr;
    text[0] = 0;
    if (!para) return nullptr;
    NamedParaStyle *named = para->named;
    const NumberFormat &f = named && named->contents.ownNumbering ? named->contents.format : doc->numberFormat;

    // 2. Kind 5 and unknown kinds write no number; the count still finds the parent.
    uint32_t count = 0;
    Paragraph *parent = nullptr;
    if (!named) {
        // 3. Without a named style: the run of equal paragraphs up to this one.
        for (Paragraph *p = para; p && StejnePara(p, para); p = p->prev) count++;
    } else {
        // 4. With a named style: its paragraphs back to the restart. The restart
        //    style is compared first, so with restart 0 (target null) a paragraph
        //    without a named style is the parent.
        NamedParaStyle *target = f.restart >= 1 ? f.restartStyle : nullptr;
        const bool anyOther = !target;
        for (Paragraph *p = para; p; p = p->prev) {
            if (p->named == named) count++;
            if (f.restart < 0) continue;
            if (p->named == target) {
                if (p != para) parent = p;
                break;
            }
            if (anyOther && p->named != named) break;
        }
    }

    // 5. Prefix, number, suffix.
    char number[FIELD_TEXT_BYTES];
    WriteNumber(f.kind, f.start + count - 1, number);
    char *t = text;
    if (f.prefix) *t++ = char(f.prefix);
    t = stpcpy(t, number);
    if (f.suffix) *t++ = char(f.suffix);
    *t = 0;
    return parent;
}

namespace {

// The paragraph's numbers into text (NUMBERING_TEXT_BYTES): its own only, or with
// every parent's in front. own, when given, takes the paragraph's own number as well.
void WriteNumbering(Document *doc, Paragraph *para, int ownLevelOnly, char *text, char *own)
{
    // Each level's text goes in front; parents always lie before their children,
    // so the walk ends.
    text[0] = 0;
    if (own) own[0] = 0;
    size_t length = 0;
    for (Paragraph *p = para; p;) {
        char level[FIELD_TEXT_BYTES];
        Paragraph *parent = ParagraphNumbering(doc, p, level);
        if (own && p == para) std::memcpy(own, level, FIELD_TEXT_BYTES);
        size_t n = std::strlen(level);
        if (n) {
            if (length + n > NUMBERING_TEXT_BYTES - 1) break;
            std::memmove(text + n, text, length + 1);
            std::memcpy(text, level, n);
            length += n;
        }
        if (ownLevelOnly) break;
        p = parent;
    }
}

}  // namespace

void GetParaNumbers(Document *doc, Paragraph *para, ParaNumbers *numbers)
{
    WriteNumbering(doc, para, 0, numbers->all, numbers->own);
    uint32_t h = 2166136261u;
    auto fold = [&h](const char *t) {
        for (; *t; t++) h = (h ^ uint8_t(*t)) * 16777619u;
        h = (h ^ 0xFFu) * 16777619u;   // ends the text, so two texts never run together
    };
    fold(numbers->own);
    fold(numbers->all);
    numbers->stamp = h | 1;
}

uint32_t NumberingStamp(Document *doc, Paragraph *para)
{
    ParaNumbers numbers;
    GetParaNumbers(doc, para, &numbers);
    return numbers.stamp;
}

char *ComplexParaNumbering(Document *doc, Paragraph *para, int ownLevelOnly)
{
    WriteNumbering(doc, para, ownLevelOnly, NumberingText, nullptr);
    return NumberingText;
}
