// QVEditor: the program's entry.
#include <csignal>
#include <cstring>
#include <string>

#include "platform/dos.h"
#include "platform/exec.h"
#include "shell/eventloop.h"
#include "shell/startup.h"

namespace {

// Asked to end from outside: the loop quits as on the quit command, asking about documents.
void AskedToEnd(int) { Signal(SIGBREAKF_CTRL_C); }

}  // namespace

int main(int argc, char **argv)
{
    // 0. Ctrl-C in the terminal and the session's end reach the loop as the break signal, also
    // when they came while the starter held them back. The first Signal makes its wake-up
    // descriptor, so the handler only writes to it.
    Signal(0);
    struct sigaction end{};
    end.sa_handler = AskedToEnd;
    sigemptyset(&end.sa_mask);
    sigaction(SIGINT, &end, nullptr);
    sigaction(SIGTERM, &end, nullptr);
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGINT);
    sigaddset(&ends, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &ends, nullptr);
    // 1. The own process; no arguments at all means started from the desktop.
    QVTProcess = FindTask(nullptr);
    FromWB = argc < 1;
    // 2. The program's path as started. "PROGDIR:" is the executable's folder whatever the
    // current directory is, so the caller's current directory stays, for the paths it gives.
    // The shell gives it in UTF-8; the program keeps paths in the code page, and one that
    // the code page cannot hold is not kept.
    std::string started;
    if (argc >= 1 && ProgramName(argv[0], started) && started.size() < sizeof QVTFileName)
        std::strcpy(QVTFileName, started.c_str());
    // 3. Start-up; a failed stage is released and the program ends.
    const int stage = Start();
    if (stage != START_DONE) {
        Ukonceni(stage, 0);
        return 20;
    }
    // 4. The loop, until every document agreed to close.
    do {
        EventLoop();
    } while (!Ukonceni(START_DONE, 1));
    return 0;
}
