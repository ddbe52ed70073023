// The whole program driven by a script: QVEditor on the headless host, and rx running a REXX
// script against its port.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rexx.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A script that types Czech text, moves, marks, asks, saves natively, opens the file again and
// quits; it checks every answer itself and ends with 1 at the first one that is wrong.
const char *kScript = R"(/* Typing, moving, marking and asking, saving and opening again, then quitting. */
options results
parse arg folder
'TEXT Příliš žluťoučký kůň úpěl ďábelské ódy'
if rc \= 0 then exit 1
call expect 'QUERY EOF', 1
call expect 'QUERY PAGES', 1
'CURSOR BOF'
call expect 'QUERY BOF', 1
call expect 'QUERY WORD', 'Příliš'
call expect 'QUERY CHAR', 'P'
do 7
  'CURSOR RIGHT'
end
call expect 'QUERY CHAR', 'ž'
call expect 'QUERY WORD', 'žluťoučký'
'SELECT BEGIN'
do 9
  'CURSOR RIGHT'
end
'SELECT END'
call expect 'QUERY MARKED', 1
call expect 'QUERY BLOCK', 'žluťoučký'
'CURSOR EOF'
call expect 'QUERY MARKED', 0
/* The move that dropped the block left the cursor at the block's end; the next one goes. */
call expect 'QUERY EOF', 0
call expect 'QUERY WORD', 'žluťoučký'
'CURSOR EOF'
call expect 'QUERY EOF', 1
'INSERT PARAGRAPH'
'TEXT Druhý odstavec'
call expect 'QUERY LBOP', 1
call expect 'QUERY WORD', 'odstavec'
'TEXT' copies('x', 70000)
if rc \= 20 then exit 1
call expect 'QUERY CHANGES', 1
'FLY AWAY'
if rc \= 20 then exit 1
if folder \== '' then do
  'SAVEAS NAME' folder'/日本.qve'
  if rc \= 20 then exit 1
  'SAVEAS NAME' folder'/Novákovi.qve'
  if rc \= 0 then exit 1
  call expect 'QUERY CHANGES', 0
  'OPEN NAME' folder'/Novákovi.qve'
  if rc \= 0 then exit 1
  call expect 'QUERY CHANGES', 0
  call expect 'QUERY PAGES', 1
  'CURSOR BOF'
  call expect 'QUERY WORD', 'Příliš'
  do 7
    'CURSOR RIGHT'
  end
  call expect 'QUERY WORD', 'žluťoučký'
  'CURSOR EOF'
  call expect 'QUERY WORD', 'odstavec'
  call expect 'QUERY LBOP', 1
end
call expect 'QUIT FORCE', ''
say 'done'
exit 0

expect:
  parse arg command, wanted
  command
  got = ''
  if symbol('RESULT') == 'VAR' then got = result
  if rc \= 0 | got \== wanted then do
    say 'wrong:' command 'gave rc' rc 'and' got', not' wanted
    exit 1
  end
  say command '=' got
  return
)";

// A drawer of the test's own with the program, rx and the font map, and a runtime folder.
// The drawer's name is not ASCII: it is the host's and reaches Linux as it stands.
struct ScriptedProgram : ::testing::Test {
    fs::path root, drawer, runtime;
    std::vector<pid_t> programs;

    void SetUp() override
    {
        char name[] = "/tmp/qve-script-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        drawer = root / "Jiří";
        runtime = root / "run";
        fs::create_directories(drawer / "QVEData");
        fs::create_directory(runtime);
        const char *built = std::getenv("QVE_DRAWER");
        ASSERT_NE(built, nullptr);
        for (const char *file : {"QVEditor", "rx", "QVEData/Fonts.map"})
            fs::copy_file(fs::path(built) / file, drawer / file);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        for (pid_t pid : programs) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(root);
    }

    // Starts a program of the drawer with its output into a file; the headless host serves.
    pid_t Start(const std::vector<std::string> &args, const fs::path &output, const fs::path &folder = {})
    {
        std::vector<std::string> env = {"QVE_HOST=headless"};
        for (char **e = environ; *e; e++)
            if (std::string(*e).rfind("QVE_HOST=", 0) != 0) env.push_back(*e);
        std::vector<char *> argv, envp;
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        return failed ? -1 : pid;
    }
    pid_t StartProgram(const char *log)
    {
        const pid_t pid = Start({(drawer / "QVEditor").string()}, root / log);
        if (pid > 0) programs.push_back(pid);
        return pid;
    }
    // The exit code of a process, or -1 when it did not end in time.
    static int Finish(pid_t pid, std::chrono::seconds limit)
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        int status;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) return -1;
            std::this_thread::sleep_for(20ms);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Forget(pid_t pid) { std::erase(programs, pid); }
    // Waits until the port answers connections.
    static bool PortOpens()
    {
        for (int i = 0; i < 1500; i++) {
            const int fd = RexxConnect("QVEDITOR");
            if (fd >= 0) {
                close(fd);
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    // Waits until the program sleeps in its loop's wait, its start-up over; false when that
    // cannot be seen or did not happen in time.
    static bool SleepsInItsLoop(pid_t pid)
    {
        const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
        for (int i = 0; i < 3000; i++) {
            std::ifstream in(path);
            if (!in) return false;
            // "running" while it works, else the number of the call it sleeps in.
            long call = -1;
            if (in >> call && (call == 7 || call == 271)) return true;   // poll, ppoll
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    std::string Read(const fs::path &path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(ScriptedProgram, AScriptTypesMovesMarksQueriesAndQuits)
{
    const pid_t program = StartProgram("program.log");
    ASSERT_GT(program, 0);
    ASSERT_TRUE(PortOpens()) << Read(root / "program.log");
    // A second program finds the name taken and runs on without a port.
    const pid_t second = StartProgram("second.log");
    ASSERT_GT(second, 0);
    ASSERT_TRUE(SleepsInItsLoop(second)) << Read(root / "second.log");
    {
        std::ofstream(root / "typing.rexx") << kScript;
    }
    // Named as a user names a script in the current folder.
    const pid_t rx = Start({(drawer / "rx").string(), "typing.rexx", root.string()}, root / "rx.log", root);
    ASSERT_GT(rx, 0);
    EXPECT_EQ(Finish(rx, 60s), 0) << Read(root / "rx.log");
    const std::string said = Read(root / "rx.log");
    EXPECT_NE(said.find("QUERY WORD = žluťoučký"), std::string::npos) << said;
    EXPECT_NE(said.find("done"), std::string::npos) << said;
    // The script's name, in the code page while the program holds it, is UTF-8 on disk.
    std::vector<std::string> saved;
    for (const fs::directory_entry &e : fs::directory_iterator(root))
        if (e.path().extension() == ".qve") saved.push_back(e.path().filename().string());
    EXPECT_EQ(saved, std::vector<std::string>{"Novákovi.qve"});
    EXPECT_EQ(Finish(program, 60s), 0) << Read(root / "program.log");
    Forget(program);
    // The second program never took the port: with the first gone, no one answers.
    const pid_t late = Start({(drawer / "rx").string(), (root / "typing.rexx").string()}, root / "late.log");
    EXPECT_NE(Finish(late, 30s), 0);
    EXPECT_NE(Read(root / "late.log").find("QVEditor is not running"), std::string::npos) << Read(root / "late.log");
    kill(second, SIGTERM);
    EXPECT_EQ(Finish(second, 60s), 0) << Read(root / "second.log");
    Forget(second);
}

}  // namespace
