// Stand-in until the window's scrollers exist: a scroller answers only the pot a test
// queued.
#include <deque>
#include <string>

#include "platform/standin.h"
#include "shell/menus.h"

namespace {
std::deque<int32_t> scroller_pots;
}  // namespace

int32_t DocScrollerPot(Document *, int vertical)
{
    RecordCall("DocScrollerPot " + std::to_string(vertical));
    if (scroller_pots.empty()) return -1;
    const int32_t pot = scroller_pots.front();
    scroller_pots.pop_front();
    return pot;
}

void QueueScrollerPot(int32_t pot) { scroller_pots.push_back(pot); }
