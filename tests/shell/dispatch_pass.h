// One pass of the dispatcher as the event loop hands it over, and the stand-in calls it made.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/records.h"
#include "engine/textstore.h"
#include "platform/clipboard.h"
#include "platform/standin.h"
#include "shell/dispatch.h"
#include "tests/platform/runtime_folder.h"

// A record of the user interface for the document's window.
inline CommandRecord DocRecord(Document *doc, uint32_t code, uint16_t key = 0, uint16_t qualifier = 0)
{
    CommandRecord r{};
    r.Command = code;
    r.Origin = ORIGIN_UI;
    r.Target = TARGET_DOC;
    r.Doc = doc;
    r.Code = key;
    r.Qualifier = qualifier;
    return r;
}

// The records into the queue, ended by a 0 record, and dispatched; the calls are recorded
// afresh unless kept from the passes before.
inline int RunPass(const std::vector<CommandRecord> &records, bool keepCalls = false)
{
    if (!keepCalls) StartRecordingCalls();
    std::fill(std::begin(commands), std::end(commands), CommandRecord{});
    std::copy(records.begin(), records.end(), commands);
    num_commands = int16_t(records.size());
    return DispatchMessages(nullptr, nullptr);
}

// How many recorded calls begin with the prefix.
inline long CountCalls(const std::string &prefix)
{
    const auto &calls = RecordedCalls();
    return std::count_if(calls.begin(), calls.end(), [&](const std::string &c) { return c.rfind(prefix, 0) == 0; });
}

// The text as typed: paragraphs apart by '\n', the soft line ends left out.
inline std::string TypedText(const Document *doc)
{
    std::string s;
    for (const Paragraph *p = doc->firstPara; p; p = p->next) {
        MemoryBlock *b = p->firstBlock;
        uint32_t o = p->firstOffset;
        for (uint32_t i = 0; i + 1 < p->length; i++, IncrementPosMB(b, o))
            if (!ENDLINE(b->data[o])) s += char(b->data[o]);
        if (p->next) s += '\n';
    }
    return s;
}

// The clipboard units in a folder of the test's own, the shared unit holding the given
// clip, for as long as the record lives.
struct TestClipboard {
    TestRuntimeFolder folder;
    explicit TestClipboard(const std::string &clip)
    {
        ClipboardHandle *unit = OpenClipboard(PRIMARY_CLIP);
        WriteClipboard(unit, clip.data(), clip.size());
        CloseClipboard(unit);
    }
};
// The clipboard units out of reach (their folder cannot be made) for as long as the
// record lives: every copy and paste fails to open its unit.
struct UnreachableClipboard {
    TestRuntimeFolder folder{"/nonexistent-qve-runtime/none"};
};
// A clip whose native form starts its text before any run: every paste of it fails.
inline std::string BrokenClip()
{
    return std::string("CAT \0\0\0\x26" "CLIPFORM\0\0\0\x1a" "QVEDINFO\0\0\0\x04\0\2\0\1" "TEXT\0\0\0\x02" "ab",
                       46);
}
