// Editing through the command interpreter in the 2000-page document of the layout
// benchmark: from a pass's records to the text reformatted (the window's drawing
// is not part of it), at the start, middle and end of the text. A single key, a
// burst of 100 keys in one pass, Backspace, Backspace at a paragraph's start (joining
// it to the one before), Return and a cursor move. Prints one
// line a figure:
//   dispatch <what>_<where> median_us=<m> p99_us=<p> worst_us=<w>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "layout/format.h"
#include "layout/navigation.h"
#include "longdoc.h"
#include "shell/dispatch.h"
#include "shell/startup.h"

namespace {

// Under the 2000 pages the program lets a document grow to, by more than the runs
// below add, so that the typing measured is never refused at the limit nor placed
// whole as it is in its last page.
constexpr uint32_t PAGES = 1980;

Document *doc;

using Clock = std::chrono::steady_clock;

void BuildText()
{
    UseProgramDrawer();
    // The program's hooks: undo steps write their units, fonts open, as in the program.
    InstallViewHooks();
    Prefs.speller.hyphenation = 1;
    Prefs.general.UndoActive = 1;
    doc = BuildDocumentOfPages(PAGES, "dispatch");
    doc->view.cursorOn = 1;
}

// A typing record of the document, as the keyboard makes one.
CommandRecord Record(uint32_t code, uint16_t key)
{
    return CommandRecord{code, ORIGIN_UI, TARGET_DOC, doc, 0, key, 0, nullptr, nullptr, 0, 0, 0, 0};
}

// The cursor to the first byte of its paragraph, untimed.
void ToParagraphStart()
{
    Location &c = doc->locs[LOC_CURSOR];
    BlockToLocation(doc, &c, c.para->firstBlock, c.para->firstOffset, c.para, PageOfParaStart(c.para, c.page));
    doc->locs[LOC_LINESTART] = c;
}

// One pass of count records of the code, timed; the figures go to the counters. With
// paraStart each pass begins on the first byte of the cursor's paragraph, and the
// paragraphs are split there again after it (untimed), so that every pass joins
// paragraphs of the same lengths.
void Pass(benchmark::State &state, const char *name, uint32_t code, int count, bool paraStart = false)
{
    if (!doc) BuildText();
    const double where = state.range(0) / 100.0;
    PlaceCursorAt(doc, where);
    doc->locs[LOC_LINESTART] = doc->locs[LOC_CURSOR];
    GetPrevPos(doc, &doc->locs[LOC_LINESTART], 0, 0);
    std::vector<double> us;
    for (auto _ : state) {
        if (paraStart) ToParagraphStart();
        for (int i = 0; i < count; i++) commands[i] = Record(code, uint16_t('a' + i % 26));
        commands[count] = CommandRecord{};
        num_commands = int16_t(count);
        auto t0 = Clock::now();
        DispatchMessages(nullptr, nullptr);
        auto t1 = Clock::now();
        const double d = std::chrono::duration<double, std::micro>(t1 - t0).count();
        state.SetIterationTime(d / 1e6);
        us.push_back(d);
        if (paraStart) {
            commands[0] = Record(CMD_INSERT_PARAGRAPH, 0);
            commands[1] = CommandRecord{};
            num_commands = 1;
            DispatchMessages(nullptr, nullptr);
        }
    }
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[us.size() * 99 / 100], worst = us.back();
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    std::printf("dispatch %s_%s median_us=%.2f p99_us=%.2f worst_us=%.2f\n", name,
                where == 0 ? "start" : where == 1 ? "end" : "middle", median, p99, worst);
}

void BM_Key(benchmark::State &state) { Pass(state, "key", CMD_TYPE_INSERT, 1); }
void BM_Burst(benchmark::State &state) { Pass(state, "burst100", CMD_TYPE_INSERT, 100); }
void BM_Backspace(benchmark::State &state) { Pass(state, "backspace", CMD_DELETE_BACK, 1); }
void BM_Join(benchmark::State &state) { Pass(state, "join", CMD_DELETE_BACK, 1, true); }
void BM_Return(benchmark::State &state) { Pass(state, "return", CMD_INSERT_PARAGRAPH, 1); }
void BM_Right(benchmark::State &state) { Pass(state, "right", CMD_CURSOR_RIGHT, 1); }

// Where in the text, in percent: start, middle, end.
void Places(benchmark::internal::Benchmark *b) { b->Arg(0)->Arg(50)->Arg(100); }

BENCHMARK(BM_Key)->Apply(Places)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_Burst)->Apply(Places)->UseManualTime()->Iterations(100);
BENCHMARK(BM_Backspace)->Apply(Places)->UseManualTime()->Iterations(500);
BENCHMARK(BM_Join)->Arg(50)->Arg(100)->UseManualTime()->Iterations(200);
BENCHMARK(BM_Return)->Apply(Places)->UseManualTime()->Iterations(200);
BENCHMARK(BM_Right)->Apply(Places)->UseManualTime()->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
