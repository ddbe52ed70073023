// The RTF reader is not here yet: the call is recorded and fails, reading nothing.
#include <string>

#include "engine/records.h"
#include "files/filetype.h"
#include "platform/standin.h"

int LoadDiskRTF(Document *doc, int closeOnFailure)
{
    RecordCall("LoadDiskRTF " + std::string(doc->directory) + "/" + std::string(doc->fileName) + " " +
               std::to_string(closeOnFailure));
    return 0;
}

// The font-size rule the RTF reader and writer share; it leaves with this file, when the
// reader brings its own.
#include "engine/prefs.h"
#include "files/rtfwrite.h"

int32_t Prepocti_velikost_fontu(int32_t size, int divide)
{
    const int64_t factor = Prefs.file.RtfSizeFactor ? Prefs.file.RtfSizeFactor : 10000;
    // Nearest whole number, halves upward.
    if (!divide) return int32_t((int64_t(size) * factor * 2 + 10000) / 20000);
    return int32_t((int64_t(size) * 20000 + factor) / (2 * factor));
}

// Nor are the native, plain-text, WordWorth and ProWrite readers: recorded, reading nothing.
int LoadDiskDoc(Document *doc, int closeOnFailure)
{
    RecordCall("LoadDiskDoc " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure));
    return 0;
}

int LoadDiskASCII(Document *doc, int closeOnFailure)
{
    RecordCall("LoadDiskASCII " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure));
    return 0;
}

int LoadDiskWoWo(Document *doc, int closeOnFailure, int proWrite)
{
    RecordCall("LoadDiskWoWo " + std::string(doc->fileName) + " " + std::to_string(closeOnFailure) + " " +
               std::to_string(proWrite));
    return 0;
}
