// Starting Fmtconv and reading back what it says. The two programs share no code, so
// the table of exit codes is written here again, matching the converter's.
#include "files/converter.h"

#include <string>

#include "platform/dos.h"

namespace {

// Each message Fmtconv reports travels as a small exit code: a process keeps only 8 bits.
struct ExitMessage { int code; int message; };
const ExitMessage kExitMessages[] = {
    {0, 0},
    {1, 120},    // out of memory
    {2, 2108},   // a write failed
    {3, 2109},   // a file cannot be opened
    {4, 2110},   // a read failed, or the input ended inside a construct
    {5, 2156},   // wrong number of arguments
    {6, 2157},   // a type it does not know
};

constexpr int kCannotOpen = 2109;
constexpr int kNotFound = 2155;
constexpr int kUnsupported = 2157;
constexpr int kLoadFailed = 2110;

}  // namespace

const char *ConverterTypeWord(int loadCode)
{
    switch (loadCode) {
    case 4080: return "Text602";
    case 4082: return "HTML";
    case 4084: return "AmigaGuide";
    default: return nullptr;
    }
}

int ConverterMessage(int exitCode)
{
    for (const ExitMessage &e : kExitMessages) {
        if (e.code == exitCode) return e.message;
    }
    // A code the converter never gives (it crashed, or something else ran): the file
    // was not converted.
    return kLoadFailed;
}

int RunConverter(int loadCode, const char *inputPath, int (*read)(const char *rtfPath, void *data), void *data,
                 int *readResult)
{
    // 1. Only the three converted types.
    const char *type = ConverterTypeWord(loadCode);
    if (!type) return kUnsupported;

    // 2. A file of its own for this conversion, which no other can guess or share.
    std::string output;
    if (!MakeTemporaryFile("___QVETemp.", output)) return kCannotOpen;

    // 3. The converter beside the editor, given its arguments as they are, its paths as
    //    Linux names them; an input no Linux name can stand for cannot be opened.
    const std::string program = ProgramDrawer() + "/Fmtconv", input = HostPath(inputPath),
                      converted = HostPath(output);
    int message = kCannotOpen;
    if (!input.empty() && !converted.empty()) {
        const char *const argv[] = {program.c_str(), type, input.c_str(), converted.c_str(), nullptr};
        const int32_t status = SystemTagList(argv);
        message = status < 0 ? kNotFound : ConverterMessage(status);
    }

    // 4. Read what it wrote, then remove the file in every case.
    if (message == 0) *readResult = read(output.c_str(), data);
    DeleteFile(output.c_str());
    return message;
}
