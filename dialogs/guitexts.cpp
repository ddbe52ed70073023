// guitexts.cpp: stand-in until the dialog texts exist; records the call.
#include <string>

#include "dialogs/guitexts.h"

#include "platform/codepage.h"
#include "platform/standin.h"

int SetupLocale(int useSystemLanguage, Locale *locale, const char *catalogName, const char *builtInLanguage,
                const char *language, uint32_t version)
{
    RecordCall("SetupLocale " + std::to_string(useSystemLanguage) + (locale ? " locale " : " nolocale ") +
               (catalogName ? catalogName : "") + " " + CodePageToUtf8(builtInLanguage ? builtInLanguage : "") +
               " " + CodePageToUtf8(language ? language : "") + " " + std::to_string(version));
    return 1;
}
