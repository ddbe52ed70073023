// locale on Linux: the POSIX locale and catalog files read through our IFF reader.
#include "platform/locale.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/codepage.h"
#include "platform/iffparse.h"
#include "platform/intuition.h"
#include "platform/utility.h"

namespace {

constexpr int32_t ID_CTLG = MAKE_ID('C', 'T', 'L', 'G');
constexpr int32_t ID_FVER = MAKE_ID('F', 'V', 'E', 'R');
constexpr int32_t ID_LANG = MAKE_ID('L', 'A', 'N', 'G');
constexpr int32_t ID_STRS = MAKE_ID('S', 'T', 'R', 'S');

// Far above any real catalog; a bigger file is refused before anything is allocated.
constexpr off_t kMaxCatalogBytes = 4 << 20;

struct LanguageCode { const char *code, *language; };
const LanguageCode kLanguages[] = {
    {"cs", "čeština"}, {"sk", "slovensky"}, {"en", "english"},    {"de", "deutsch"},   {"pl", "polski"},
    {"fr", "francais"}, {"it", "italiano"}, {"es", "espanol"},    {"hu", "magyar"},    {"nl", "nederlands"},
    {"sv", "svenska"},  {"da", "dansk"},    {"nb", "norsk"},      {"no", "norsk"},     {"fi", "suomi"},
    {"pt", "portugues"},
};

// One line on standard error; texts of the code page are shown as UTF-8.
void Complain(const std::string &path, const std::string &why)
{
    std::fprintf(stderr, "QVEditor: catalog %s ignored: %s\n", CodePageToUtf8(path.c_str()).c_str(), why.c_str());
}

// Reads the whole current chunk; false when it is short. A chunk that claims more
// than the file holds is short before anything is allocated for it.
bool ReadWholeChunk(IFFHandle *iff, std::string &out, off_t fileSize)
{
    ContextNode *cn = CurrentChunk(iff);
    if (cn->cn_Size > fileSize) return false;
    out.assign(size_t(cn->cn_Size), '\0');
    return ReadChunkBytes(iff, out.data(), cn->cn_Size) == cn->cn_Size;
}

// "$VER: QVEditor.catalog 2.0 (1.1.2000)": the numbers after the name.
bool ParseVersion(const std::string &fver, uint16_t &version, uint16_t &revision)
{
    const char *s = std::strstr(fver.c_str(), "$VER:");
    if (!s) return false;
    s += 5;
    while (*s == ' ') s++;
    while (*s && *s != ' ') s++;   // the name
    while (*s == ' ') s++;
    if (!std::isdigit(static_cast<unsigned char>(*s))) return false;
    char *end;
    unsigned long v = std::strtoul(s, &end, 10), r = 0;
    if (*end == '.') r = std::strtoul(end + 1, nullptr, 10);
    if (v > 0xFFFF || r > 0xFFFF) return false;
    version = uint16_t(v);
    revision = uint16_t(r);
    return true;
}

// The strings of a STRS chunk into the catalog; false when one runs past the chunk.
bool ParseStrings(const std::string &chunk, MessageCatalog &cat, uint32_t &badNumber)
{
    const auto *p = reinterpret_cast<const uint8_t *>(chunk.data());
    size_t size = chunk.size(), at = 0;
    badNumber = 0;
    while (at < size) {
        if (size - at < 8) return false;
        uint32_t number = uint32_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        uint32_t length = uint32_t(p[at + 4]) << 24 | p[at + 5] << 16 | p[at + 6] << 8 | p[at + 7];
        at += 8;
        badNumber = number;
        if (length > size - at) return false;
        const char *text = chunk.data() + at;
        cat.Strings.emplace(number, std::string(text, strnlen(text, length)));
        at += length;
        at += std::min<size_t>((4 - length % 4) % 4, size - at);   // the padding, which the last string may lack
    }
    return true;
}

// Reads one catalog file. Null when it is missing (quietly) or cannot be used (with a
// line on standard error).
MessageCatalog *ReadCatalog(const std::string &path, uint16_t version)
{
    // 1. The file: a missing one is no fault.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) Complain(path, std::strerror(errno));
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Complain(path, "it is not a file");
        close(fd);
        return nullptr;
    }
    if (st.st_size > kMaxCatalogBytes) {
        Complain(path, "the file is too large");
        close(fd);
        return nullptr;
    }

    // 2. Its chunks.
    MessageCatalog *cat = new (std::nothrow) MessageCatalog();
    IFFHandle *iff = AllocIFF();
    std::string why;
    bool haveVersion = false, haveStrings = false;
    if (!cat || !iff) {
        why = "not enough memory";
    } else {
        cat->Path = path;
        iff->iff_Stream = fd;
        InitIFFasDOS(iff);
        OpenIFF(iff, IFFF_READ);
        StopChunk(iff, ID_CTLG, ID_FVER);
        StopChunk(iff, ID_CTLG, ID_LANG);
        StopChunk(iff, ID_CTLG, ID_STRS);
        for (;;) {
            int32_t err = ParseIFF(iff, IFFPARSE_SCAN);
            if (err == IFFERR_EOF) break;
            if (err == IFFERR_NOTIFF) { why = "it is not an IFF file"; break; }
            if (err == IFFERR_READ) { why = "it cannot be read"; break; }
            if (err == IFFERR_TOODEEP) {
                why = "its groups are nested more than " + std::to_string(kMaxIFFDepth) + " deep";
                break;
            }
            if (err) { why = "the file is short or its IFF structure is broken"; break; }
            std::string chunk;
            if (!ReadWholeChunk(iff, chunk, st.st_size)) { why = "the file is short"; break; }
            int32_t id = CurrentChunk(iff)->cn_ID;
            if (id == ID_FVER) {
                if (!ParseVersion(chunk, cat->Version, cat->Revision)) { why = "its version string is unreadable"; break; }
                haveVersion = true;
            } else if (id == ID_LANG) {
                cat->Language.assign(chunk.c_str());
            } else {
                uint32_t bad;
                if (!ParseStrings(chunk, *cat, bad)) {
                    why = "string " + std::to_string(bad) + " runs past the end of its chunk";
                    break;
                }
                haveStrings = true;
            }
        }
        CloseIFF(iff);
    }
    FreeIFF(iff);
    close(fd);

    // 3. Is it a catalog of the version asked for?
    if (why.empty() && !haveStrings) why = "it holds no FORM CTLG with strings";
    if (why.empty() && version && !haveVersion) why = "it carries no version";
    if (why.empty() && version && cat->Version != version)
        why = "it is version " + std::to_string(cat->Version) + ", not " + std::to_string(version);
    if (!why.empty()) {
        Complain(path, why);
        delete cat;
        return nullptr;
    }
    return cat;
}

// A POSIX locale name: what newlocale accepts, and never a path.
bool ValidLocaleName(const char *name)
{
    if (!*name || std::strstr(name, "..")) return false;
    for (const char *s = name; *s; s++)
        if (!std::isalnum(static_cast<unsigned char>(*s)) && !std::strchr("_.@-", *s)) return false;
    return true;
}

// The conversion at f (just after its '%'): its argument pattern, "" for "%%", or "?"
// and the byte for one no format function accepts. Advances f past it.
std::string Conversion(const char *&f)
{
    std::string token;
    while (*f && std::strchr("-+ #0'", *f)) f++;
    if (*f == '*') { token += '*'; f++; }
    while (std::isdigit(static_cast<unsigned char>(*f))) f++;
    if (*f == '.') {
        f++;
        if (*f == '*') { token += '*'; f++; }
        while (std::isdigit(static_cast<unsigned char>(*f))) f++;
    }
    while (*f && std::strchr("hlLqjzZt", *f)) token += *f++;
    if (*f == '%' && token.empty()) { f++; return ""; }
    if (*f && std::strchr("diouxXeEfFgGaAcspn", *f)) return token + *f++;
    token = std::string("?") + (*f ? *f : '\0');
    if (*f) f++;
    return token;
}

std::vector<std::string> Conversions(const char *text)
{
    std::vector<std::string> seq;
    for (const char *f = text; *f;) {
        if (*f++ != '%') continue;
        std::string c = Conversion(f);
        if (!c.empty()) seq.push_back(c);
    }
    return seq;
}

// ---------------------------------------------------------------- date formats

// One piece of a strftime format: a conversion ("%-d", "%EY") or plain text.
struct FormatPiece {
    std::string text;
    char conversion;   // its letter, 0 for plain text ("%%" is plain text)
};

std::vector<FormatPiece> SplitFormat(const std::string &format)
{
    std::vector<FormatPiece> pieces;
    auto plain = [&](const std::string &t) {
        if (pieces.empty() || pieces.back().conversion) pieces.push_back({"", 0});
        pieces.back().text += t;
    };
    for (size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            plain(std::string(1, format[i++]));
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::strchr("_-0^#", format[j])) j++;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) j++;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) j++;
        if (j >= format.size()) {   // a lone '%' at the end
            plain(format.substr(i));
            break;
        }
        if (format[j] == '%') plain(format.substr(i, j + 1 - i));
        else pieces.push_back({format.substr(i, j + 1 - i), format[j]});
        i = j + 1;
    }
    return pieces;
}

std::string JoinFormat(const std::vector<FormatPiece> &pieces)
{
    std::string s;
    for (const FormatPiece &p : pieces) s += p.text;
    return s;
}

bool IsTimeOfDay(const FormatPiece &p) { return p.conversion && std::strchr("HIklMSpPrRTXzZs", p.conversion); }

// Text of spaces and punctuation only: it separates, it names no unit.
bool IsSeparator(const FormatPiece &p)
{
    if (p.conversion) return false;
    for (unsigned char c : p.text)
        if (!std::isspace(c) && !std::ispunct(c)) return false;
    return true;
}

// A format from nl_langinfo, in the code page; fallback when the locale has none.
std::string LangInfo(nl_item item, locale_t loc, const char *fallback)
{
    const char *s = nl_langinfo_l(item, loc);
    return s && *s ? Utf8ToCodePage(s) : fallback;
}

locale_t CTimeNames()
{
    static locale_t c = newlocale(LC_TIME_MASK, "C", locale_t(0));
    return c;
}

}  // namespace

Locale *OpenLocale(const char *name)
{
    // 1. The POSIX locale: the environment's (the C locale when it names one that is
    //    not installed), or the one named.
    const int mask = LC_NUMERIC_MASK | LC_MEASUREMENT_MASK | LC_TIME_MASK;
    locale_t loc;
    if (!name) {
        loc = newlocale(mask, "", locale_t(0));
        if (!loc) loc = newlocale(mask, "C", locale_t(0));
    } else {
        if (!ValidLocaleName(name)) return nullptr;
        loc = newlocale(mask, name, locale_t(0));
    }
    if (!loc) return nullptr;
    Locale *l = new (std::nothrow) Locale();
    if (!l) {
        freelocale(loc);
        return nullptr;
    }

    // 2. Numbers and measures.
    int unmapped = 0;
    std::string point = Utf8ToCodePage(nl_langinfo_l(RADIXCHAR, loc), &unmapped);
    if (!point.empty() && !unmapped && point.size() < 4) l->DecimalPoint = point;
    const char *measurement = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
    if (measurement && measurement[0] == 2) l->MeasuringSystem = MS_AMERICAN;

    // 3. Dates and times: the formats, and the locale kept for the names.
    l->ShortDateFormat = LangInfo(D_FMT, loc, "%m/%d/%y");
    l->LongDateFormat = DateOfDateTimeFormat(LangInfo(D_T_FMT, loc, ""), l->ShortDateFormat);
    l->LongTimeFormat = LangInfo(T_FMT, loc, "%H:%M:%S");
    l->ShortTimeFormat = TimeWithoutSeconds(l->LongTimeFormat, LangInfo(T_FMT_AMPM, loc, "%I:%M:%S %p"));
    l->TimeNames = loc;

    // 4. The language: of the locale named, else of LANG.
    l->LocaleName = name ? name : "";
    l->LanguageName = CatalogLanguage(name ? name : std::getenv("LANG"));
    if (!l->LanguageName.empty()) l->PrefLanguages.push_back(l->LanguageName);
    return l;
}

void CloseLocale(Locale *locale)
{
    if (locale && locale->TimeNames) freelocale(locale->TimeNames);
    delete locale;
}

std::string CatalogLanguage(const char *lang)
{
    if (!lang) return "";
    std::string code;
    for (const char *s = lang; *s && !std::strchr("_.@", *s); s++)
        code += char(std::tolower(static_cast<unsigned char>(*s)));
    if (code.empty() || code == "c" || code == "posix") return "";
    for (const LanguageCode &lc : kLanguages)
        if (code == lc.code) return Utf8ToCodePage(lc.language);
    return ValidCatalogName(code.c_str()) ? code : "";
}

bool ValidCatalogName(const char *name)
{
    if (!name || !*name || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
    for (const char *s = name; *s; s++) {
        unsigned char c = static_cast<unsigned char>(*s);
        if (c >= 0x80 || (!std::isalnum(c) && !std::strchr("_.-", c))) return false;
    }
    return true;
}

MessageCatalog *OpenCatalog(const Locale *locale, const char *name, const char *builtInLanguage,
                            const char *language, uint16_t version)
{
    // 1. The languages to look in: the one given, or the locale's.
    std::vector<std::string> languages;
    if (language) languages.push_back(language);
    else if (locale) languages = locale->PrefLanguages;

    // 2. The first that has the catalog; the built-in language needs none.
    for (const std::string &lang : languages) {
        if (builtInLanguage && Stricmp(lang.c_str(), builtInLanguage) == 0) return nullptr;
        std::string path = "Catalogs/" + lang + "/" + (name ? name : "");
        if (!name || !ValidCatalogName(name) || !ValidCatalogName(lang.c_str())) {
            Complain(path, "the name may hold only letters, digits, '_', '.' and '-'");
            continue;
        }
        if (MessageCatalog *cat = ReadCatalog(path, version)) return cat;
    }
    return nullptr;
}

void CloseCatalog(MessageCatalog *catalog) { delete catalog; }

const char *FindCatalogStr(const MessageCatalog *catalog, uint32_t number)
{
    if (!catalog) return nullptr;
    auto it = catalog->Strings.find(number);
    return it == catalog->Strings.end() ? nullptr : it->second.c_str();
}

const char *GetCatalogStr(const MessageCatalog *catalog, uint32_t number, const char *defaultString)
{
    const char *s = FindCatalogStr(catalog, number);
    if (!s) return defaultString;
    if (defaultString && !SameConversions(s, defaultString)) {
        std::fprintf(stderr, "QVEditor: catalog %s: string %u ignored: its %% conversions differ from the built-in text's\n",
                     CodePageToUtf8(catalog->Path.c_str()).c_str(), number);
        return defaultString;
    }
    return s;
}

bool SameConversions(const char *a, const char *b) { return Conversions(a) == Conversions(b); }

void FormatDate(const Locale *locale, const char *format, uint32_t seconds, DateHook *hook)
{
    // 1. The format as the C library reads it. A space is added at its end and taken
    //    off the result, so that an empty result cannot be mistaken for one that did
    //    not fit.
    std::string utf8 = CodePageToUtf8(format ? format : "") + " ";
    std::tm tm = LocalTime(seconds);
    locale_t names = locale && locale->TimeNames ? locale->TimeNames : CTimeNames();

    // 2. Formatted into a buffer that grows until the result fits; a result of more
    //    than 64 KiB (a format that repeats itself) counts as empty.
    std::string out;
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::string buf(size, '\0');
        size_t n = strftime_l(buf.data(), size, utf8.c_str(), &tm, names);
        if (n) {
            out = Utf8ToCodePage(buf.substr(0, n - 1));
            break;
        }
    }

    // 3. Each character to the hook.
    for (char c : out) hook->h_Entry(hook, c);
}

std::string DateOfDateTimeFormat(const std::string &dateTime, const std::string &date)
{
    // 1. Each group of time conversions, with the text between them, goes with the
    //    separator in front of it (spaces, commas and semicolons at the end of the
    //    text there, or the "T" of ISO 8601); a group at the start takes the text
    //    after it, and the unit after a group at the end ("%S s") goes too.
    std::vector<FormatPiece> in = SplitFormat(dateTime), out;
    const size_t n = in.size();
    for (size_t i = 0; i < n; i++) {
        if (!IsTimeOfDay(in[i])) {
            out.push_back(in[i]);
            continue;
        }
        size_t end = i;
        for (;;) {
            if (end + 1 < n && IsTimeOfDay(in[end + 1])) end++;
            else if (end + 2 < n && !in[end + 1].conversion && IsTimeOfDay(in[end + 2])) end += 2;
            else break;
        }
        if (!out.empty() && !out.back().conversion) {
            std::string &t = out.back().text;
            while (!t.empty() && (std::isspace(static_cast<unsigned char>(t.back())) || std::strchr(",;", t.back())))
                t.pop_back();
            if (t.empty() || t == "T") out.pop_back();
        } else if (end + 1 < n && !in[end + 1].conversion) {
            end++;
        }
        if (end + 2 == n && !in[end + 1].conversion) end++;
        i = end;
    }
    // 2. Spaces and commas left at either end go; without a date conversion left the
    //    date format serves.
    std::string s = JoinFormat(out);
    size_t first = s.find_first_not_of(" ,"), last = s.find_last_not_of(" ,");
    s = first == std::string::npos ? "" : s.substr(first, last + 1 - first);
    for (const FormatPiece &p : SplitFormat(s))
        if (p.conversion) return s;
    return date;
}

std::string TimeWithoutSeconds(const std::string &time, const std::string &ampm)
{
    // 1. The conversions that hold seconds spelled out.
    std::string spelled;
    for (const FormatPiece &p : SplitFormat(time)) {
        if (p.conversion == 'T') spelled += "%H:%M:%S";
        else if (p.conversion == 'r') spelled += ampm;
        else spelled += p.text;
    }
    // 2. The seconds with their separator in front, or with their unit after them.
    std::vector<FormatPiece> in = SplitFormat(spelled), out;
    for (size_t i = 0; i < in.size(); i++) {
        if (in[i].conversion != 'S') {
            out.push_back(in[i]);
            continue;
        }
        if (!out.empty() && IsSeparator(out.back())) out.pop_back();
        else if (i + 1 < in.size() && !in[i + 1].conversion) i++;
    }
    return JoinFormat(out);
}
