// Stand-in until the dialogs exist: the requester answers only what a test queued, and
// cancels otherwise; each call is recorded.
#include <deque>
#include <optional>

#include "dialogs/pagedialogs.h"

#include "platform/standin.h"

namespace {
std::deque<std::optional<std::string>> answers;
std::string answer;
}  // namespace

const char *GetFileString(Document *doc, const char *title, const char *initial, int, int)
{
    RecordCall(std::string("GetFileString ") + (title ? title : "-") + " " + (initial ? initial : "-"));
    if (!doc || answers.empty()) return nullptr;
    std::optional<std::string> next = answers.front();
    answers.pop_front();
    if (!next) return nullptr;
    answer = *next;
    return answer.c_str();
}

void QueueFileStringAnswer(const char *text)
{
    answers.push_back(text ? std::optional<std::string>(text) : std::nullopt);
}
