// locale.h: the user's locale and the message catalogs of the program.
// Linux: a locale is the POSIX locale: the decimal point from LC_NUMERIC, metric or
// not from LC_MEASUREMENT, the language from LANG (its code mapped to a catalog
// language name: "cs" to "čeština", "de" to "deutsch"...; an unknown code is taken
// as it stands), date and time formats and names from LC_TIME. Texts are in the
// editor's code page.
//
// Date and time formats are C strftime formats, the user's own included: the
// system's date directives do not apply on Linux (%e, %q, %Q... mean what strftime
// says they mean). The POSIX locale has one date format, one time format and one
// for both, so the four formats of a locale are made from them:
//   short date  D_FMT ("%d.%m.%Y");
//   long date   D_T_FMT with its time of day left out: the time conversions (%H %I
//               %k %l %M %S %p %P %r %R %T %X %z %Z %s), the text between them, and
//               the separator in front of them, or after them when the date follows
//               ("%a %-d. %B %Y, %H:%M:%S" gives "%a %-d. %B %Y"); D_FMT when nothing
//               of a date is left;
//   long time   T_FMT ("%H:%M:%S");
//   short time  T_FMT without the seconds: %T and %r spelled out first (%r as
//               T_FMT_AMPM), then %S goes with the separator in front of it, or, when
//               the text in front is no separator but a unit ("%Mm%Ss"), with the
//               unit after it.
//
// A catalog is the file Catalogs/<language>/<name> under the current directory (the
// program drawer): an IFF FORM CTLG holding
//   FVER  the version, as "$VER: <name> <version>.<revision> (<date>)", zero-terminated;
//   LANG  the language name, zero-terminated (not needed);
//   STRS  the strings, each a 32-bit number, a 32-bit length and that many bytes,
//         then zero bytes up to a multiple of 4 (the length leaves the padding out;
//         a string also ends at a zero byte within its length, so a length that
//         counts the terminator reads the same);
// other chunks are passed over. A language or catalog name is only [A-Za-z0-9_.-]
// and never "." or "..": anything else is refused and no path is built from it.
// A missing catalog is no fault and nothing is said; a catalog that cannot be used
// (short, malformed, no FVER when a version is asked, another version) is ignored
// with one line on standard error naming the file and the reason.
#pragma once
#include <locale.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum : uint32_t { MS_ISO = 0, MS_AMERICAN = 1 };

struct Locale {
    std::string LocaleName;                  // the POSIX locale, "" for the environment's
    std::string LanguageName;                // catalog language of the locale, "" none
    std::vector<std::string> PrefLanguages;  // languages to look for catalogs in, in order
    uint32_t MeasuringSystem = MS_ISO;
    std::string DecimalPoint = ".";
    std::string SoftHyphen = "-";            // POSIX locales name none
    // The formats as described above; a record made by hand has those of the C locale.
    std::string LongDateFormat = "%a %b %e %Y";
    std::string ShortDateFormat = "%m/%d/%y";
    std::string LongTimeFormat = "%H:%M:%S";
    std::string ShortTimeFormat = "%H:%M";
    locale_t TimeNames = locale_t(0);        // day and month names; 0: the C locale's.
                                             // Owned by the record OpenLocale made.
};

struct MessageCatalog {
    std::string Path;                        // the file it was read from
    std::string Language;
    uint16_t Version = 0, Revision = 0;
    std::map<uint32_t, std::string> Strings;
};

// Null name: the locale of the environment (never fails). A name: that POSIX locale,
// or null when it is not installed or not a locale name.
Locale *OpenLocale(const char *name);
void CloseLocale(Locale *locale);

// The catalog language for a LANG value ("de_DE.UTF-8" gives "deutsch"); "" for none,
// the C and POSIX locales included.
std::string CatalogLanguage(const char *lang);
// True when name may name a catalog language or file.
bool ValidCatalogName(const char *name);

// Opens the catalog name in the language given, or, with none given, in the first of
// the locale's languages that has it. A language equal to the built-in one (case
// blind) needs no catalog: the search ends there with null. Version 0 takes any
// version, another value only catalogs of that version.
MessageCatalog *OpenCatalog(const Locale *locale, const char *name, const char *builtInLanguage,
                            const char *language, uint16_t version);
void CloseCatalog(MessageCatalog *catalog);

// The catalog's string for number, or null when it has none.
const char *FindCatalogStr(const MessageCatalog *catalog, uint32_t number);
// The catalog's string for number, or defaultString when the catalog is null or has
// none, or when its conversions (the % specifiers) differ from defaultString's: a
// catalog cannot make a format read arguments its callers do not pass.
const char *GetCatalogStr(const MessageCatalog *catalog, uint32_t number, const char *defaultString);
// True when both texts hold the same sequence of conversions ("%%" is none).
bool SameConversions(const char *a, const char *b);

// Formats the system time seconds (since 1 January 1978, as CurrentTime gives it) as
// local time with the strftime format (code page), with the names of the locale (the
// C locale's for a null locale), and hands each character of the result to the hook
// in turn; the hook decides how much it keeps.
struct DateHook {
    void (*h_Entry)(DateHook *hook, char c);
    void *h_Data;
};
void FormatDate(const Locale *locale, const char *format, uint32_t seconds, DateHook *hook);

// The long date and the short time formats made from the POSIX ones, as above.
std::string DateOfDateTimeFormat(const std::string &dateTime, const std::string &date);
std::string TimeWithoutSeconds(const std::string &time, const std::string &ampm);
