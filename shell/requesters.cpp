// Stand-ins until the requesters exist: each call is only recorded (the last-resort alert
// also shows), and a question answers only what a test queued, else with its rightmost
// button (which cancels or declines).
#include <cstdio>
#include <deque>
#include <string>

#include "shell/requesters.h"

#include "engine/records.h"
#include "platform/codepage.h"
#include "platform/standin.h"

void ChangePointer(Window *, void *, const char *title, int busy, int block)
{
    RecordCall("ChangePointer " + std::string(title ? title : "-") + " " + std::to_string(busy) + " " +
               std::to_string(block));
}

namespace {
std::deque<int> question_answers;
}  // namespace

int Question(Window *, void *, const char *title, const char *body, const char *buttons)
{
    RecordCall("Question " + std::string(title ? title : "-") + " " + body + " " + buttons);
    if (question_answers.empty()) return 0;
    const int button = question_answers.front();
    question_answers.pop_front();
    return button;
}

void QueueQuestionAnswer(int button) { question_answers.push_back(button); }

void BlockAllWindows(int on) { RecordCall("BlockAllWindows " + std::to_string(on)); }

void BlockWindowsQuietly(int) {}

void Information2(Document *doc, const char *body)
{
    RecordCall("Information2 " + (doc ? std::to_string(doc->win.number) : std::string("-")) + " " + body);
}

// Needs no screen and no memory of the program's own: standard error.
void AlertMessage(const char *line1, const char *line2)
{
    RecordCall("AlertMessage " + std::string(line1) + (line2 ? " / " + std::string(line2) : std::string()));
    std::fprintf(stderr, "RI Deradu: %s\n", CodePageToUtf8(line1).c_str());
    if (line2) std::fprintf(stderr, "RI Deradu: %s\n", CodePageToUtf8(line2).c_str());
}

void BeepEditor() { RecordCall("BeepEditor"); }
