// locale.h: the user's locale and the message catalogs of the program.
// Linux: a locale is the POSIX locale: the decimal point from LC_NUMERIC, metric or
// not from LC_MEASUREMENT, the language from LANG (its code mapped to a catalog
// language name: "cs" to "čeština", "de" to "deutsch"...; an unknown code is taken
// as it stands). Texts are in the editor's code page.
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
