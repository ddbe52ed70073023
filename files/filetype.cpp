// Recognising a file's kind by its first bytes and its name. The rows are tried in
// order and the first that matches decides, so their order is part of the answer.
#include "files/filetype.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/records.h"
#include "files/fileaccess.h"
#include "files/filehooks.h"
#include "platform/dos.h"
#include "platform/exec.h"

namespace {

constexpr int kHeadBytes = 12;

bool Is(const unsigned char *b, const char *text) { return std::memcmp(b, text, std::strlen(text)) == 0; }
bool IsNoCase(const unsigned char *b, const char *text)
{
    return strncasecmp(reinterpret_cast<const char *>(b), text, std::strlen(text)) == 0;
}
bool EndsNoCase(const char *name, const char *end)
{
    const size_t n = std::strlen(name), e = std::strlen(end);
    return n >= e && strcasecmp(name + n - e, end) == 0;
}

// The IFF form types and what they give; any other type is refused as unknown.
struct FormRow { const char *type; int code; int message; };
const FormRow kForms[] = {
    {"8SVX", 0, 2131}, {"ANIM", 0, 2130}, {"QVED", LOAD_NATIVE, 0}, {"DOC ", 0, 2135},
    {"FAXX", 0, 2134}, {"FTXT", 0, 2137}, {"ILBM", 0, 2129}, {"SMUS", 0, 2132},
    {"SWRT", 0, 2133}, {"WORD", LOAD_PROWRITE, 0}, {"WOWO", LOAD_WORDWORTH, 0},
};

// A load code, or the negative number of the message that refuses the file.
int Judge(const unsigned char *b, const char *name)
{
    if (Is(b, "FORM")) {
        for (const FormRow &f : kForms) {
            if (Is(b + 8, f.type)) return f.code ? f.code : -f.message;
        }
        return -2139;
    }
    if (Is(b, "{\\rtf")) return LOAD_RTF;
    static const unsigned char hunk[] = {0x00, 0x00, 0x03, 0xF3};
    if (std::memcmp(b, hunk, 4) == 0) return -2140;
    if (EndsNoCase(name, ".info") && b[0] == 0xE3 && b[1] == 0x10) return -2141;
    if (IsNoCase(b, "@database")) return LOAD_AMIGAGUIDE;
    static const unsigned char pagestream[] = {0x07, 0x23, 0x19, 0x92, 0x00, 0x0D, 0x02, 0x00};
    if (std::memcmp(b, pagestream, 8) == 0) return -2144;
    if (Is(b, "GIF87") || Is(b, "GIF89")) return -2145;
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    if (std::memcmp(b, jpeg, 4) == 0 && Is(b + 6, "JFIF")) return -2146;
    static const unsigned char pcx[] = {0x0A, 0x03, 0x01, 0x01, 0, 0, 0, 0};
    if (std::memcmp(b, pcx, 8) == 0) return -2147;
    if (IsNoCase(b, "<HTML>") || EndsNoCase(name, ".HTM") || EndsNoCase(name, ".HTML")) return LOAD_HTML;
    if (EndsNoCase(name, ".602")) return LOAD_TEXT602;
    for (int i = 0; i < kHeadBytes; i++) {
        if (!myisprint(b[i])) return 0;   // undecided: ask
    }
    return LOAD_ASCII;
}

}  // namespace

int myisprint(unsigned char byte)
{
    if (byte >= 32 && byte <= 126) return 1;
    if (byte == 9 || byte == 10 || byte == 12 || byte == 13) return 1;
    return byte >= 160;
}

int GetFileType(Document *doc)
{
    char path[DOC_PATH_BYTES];
    if (!DocumentPath(doc, path)) return 0;

    // 1. The first 12 bytes, with the system's own requesters off while the file opens.
    Process *process = FindTask(nullptr);
    void *window = process->pr_WindowPtr;
    process->pr_WindowPtr = reinterpret_cast<void *>(-1);
    BPTR file = Open(path, MODE_OLDFILE);
    process->pr_WindowPtr = window;
    if (!file) return 0;
    unsigned char head[kHeadBytes] = {};
    int32_t got = 0;
    while (got < kHeadBytes) {
        const int32_t n = MyPPCRead(file, head + got, kHeadBytes - got);
        if (n <= 0) break;
        got += n;
    }
    Close(file);
    if (got < kHeadBytes) return LOAD_ASCII;

    // 2. The table: a code, a refusal on the main window, or the question of last resort.
    const std::string name(doc->fileName, strnlen(doc->fileName, sizeof doc->fileName));
    const int code = Judge(head, name.c_str());
    if (code > 0) return code;
    if (code < 0) {
        FileMessage(nullptr, GS(uint32_t(-code)));
        return 0;
    }
    return FileQuestion(nullptr, nullptr, GS(2148), GS(2149)) == 1 ? LOAD_ASCII : 0;
}
