#include "platform/rexx.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "tests/platform/runtime_folder.h"

namespace {

namespace fs = std::filesystem;

// The values parsed, one an item: "-" not given, else the text in quotes, the values of a
// /M item in brackets.
std::string Render(const std::vector<RexxArg> &args)
{
    std::string out;
    for (const RexxArg &a : args) {
        if (!out.empty()) out += ' ';
        if (!a.given) {
            out += '-';
        } else if (!a.multi.empty()) {
            out += '[';
            for (size_t i = 0; i < a.multi.size(); i++) out += (i ? "|" : "") + a.multi[i];
            out += ']';
        } else {
            out += "'" + a.text + "'";
        }
    }
    return out;
}

struct ParseCase {
    const char *argTemplate;
    const char *line;
    const char *expected;            // the rendering, or "error" when the line must not match
};

const ParseCase kParses[] = {
    // Switches: case-blind, any order, unnamed ones left out.
    {"GOTO/S,SET/S", "", "- -"},
    {"GOTO/S,SET/S", "set", "- ''"},
    {"GOTO/S,SET/S", " Set   GOTO ", "'' ''"},
    {"FORCE/S", "FORCE=1", "error"},
    // Keywords with a blank or an equals sign; a quoted value keeps its blanks and escapes.
    {"ASK/S,NAME/K", "NAME /tmp/a b", "error"},
    {"ASK/S,NAME/K", "name /tmp/a", "- '/tmp/a'"},
    {"ASK/S,NAME/K", "NAME=/tmp/a", "- '/tmp/a'"},
    {"ASK/S,NAME/K", "NAME \"/tmp/my file\" ASK", "'' '/tmp/my file'"},
    {"ASK/S,NAME/K", "NAME=\"a *\"b*\" **\"", "- 'a \"b\" *'"},
    {"ASK/S,NAME/K", "NAME \"open", "error"},
    {"ASK/S,NAME/K", "NAME", "error"},
    {"ASK/S,NAME/K", "NAME= x", "error"},
    {"ASK/S,NAME/K", "NAME a NAME b", "error"},
    // A keyword's value may look like another keyword when it is quoted.
    {"TITLE/K,BODY/K", "TITLE \"BODY\" BODY text", "'BODY' 'text'"},
    // /K items are never filled by position.
    {"ASK/S,NAME/K", "/tmp/a", "error"},
    // Numbers.
    {"ASK/S,PAGE/N", "PAGE 12", "- '12'"},
    {"ASK/S,PAGE/N", "PAGE=-3", "- '-3'"},
    {"ASK/S,PAGE/N", "PAGE twelve", "error"},
    {"ASK/S,PAGE/N", "PAGE 99999999999", "error"},
    {"ASK/S,PAGE/N", "7", "- '7'"},
    // The rest of the line, as written, or one quoted string without its quotes.
    {"TEXT/F", "Hello,  world ", "'Hello,  world'"},
    {"TEXT/F", "\"  two  spaces *N\"", "'  two  spaces \n'"},
    {"TEXT/F", "\"a\" \"b\"", "'\"a\" \"b\"'"},
    {"DATE/S,TEXT/F", "DATE", "'' -"},
    {"DATE/S,TEXT/F", "TEXT DATE PAGE", "- 'DATE PAGE'"},
    {"DATE/S,TEXT/F", "some date", "- 'some date'"},
    {"TITLE/K,STRING/K/F", "TITLE Name STRING my default text", "'Name' 'my default text'"},
    // Positional filling, required items and several values.
    {"FROM/A,TO", "a b", "'a' 'b'"},
    {"FROM/A,TO", "TO b", "error"},
    {"FROM/A,TO", "a b c", "error"},
    {"FILES/M,ALL/S", "x y ALL z", "[x|y|z] ''"},
    {"FILES/M/A", "", "error"},
    // Aliases.
    {"A=ALL/S,B/K", "a", "'' -"},
    // A template the parser cannot read is an error, not a guess.
    {"NAME/X", "", "error"},
};

TEST(RexxArgs, MatchesTheLineAgainstTheTemplate)
{
    for (const ParseCase &c : kParses) {
        std::vector<RexxArg> args;
        std::string why;
        const bool ok = ParseRexxArgs(c.argTemplate, c.line, args, why);
        const std::string got = ok ? Render(args) : "error";
        EXPECT_EQ(got, c.expected) << c.argTemplate << " <- [" << c.line << "] " << why;
        if (!ok) {
            EXPECT_FALSE(why.empty()) << c.line;
        }
    }
}

TEST(RexxArgs, ReadsNumbersIntoTheirSlot)
{
    std::vector<RexxArg> args;
    std::string why;
    ASSERT_TRUE(ParseRexxArgs("NAME/K,SIZE/N", "SIZE=-2147483648 NAME x", args, why)) << why;
    EXPECT_EQ(args[1].number, INT32_MIN);
    ASSERT_FALSE(ParseRexxArgs("NAME/K,SIZE/N", "SIZE 12pt", args, why));
    EXPECT_NE(why.find("SIZE"), std::string::npos) << why;
}

// Commands arrive in whatever pieces the socket gives: each is taken once whole, in order,
// and a length past what the wire holds is refused before its bytes are awaited.
TEST(RexxWire, TakesCommandsWholeFromAnyPieces)
{
    const std::string stream = RexxEncodeCommand("TEXT ahoj") + RexxEncodeCommand("") + RexxEncodeCommand("QUIT");
    for (size_t piece = 1; piece <= stream.size(); piece++) {
        std::string input, line;
        std::vector<std::string> taken;
        for (size_t at = 0; at < stream.size(); at += piece) {
            input += stream.substr(at, piece);
            while (int got = RexxDecodeCommand(input, line)) {
                ASSERT_EQ(got, 1);
                taken.push_back(line);
            }
        }
        EXPECT_EQ(taken, (std::vector<std::string>{"TEXT ahoj", "", "QUIT"})) << "pieces of " << piece;
        EXPECT_TRUE(input.empty());
    }
    std::string input = RexxEncodeCommand(std::string(REXX_WIRE_MAX, 'x')), line;
    EXPECT_EQ(RexxDecodeCommand(input, line), 1);
    input = std::string("\0\1\0\1", 4);
    EXPECT_EQ(RexxDecodeCommand(input, line), -1) << "one byte past the most";
}

// A runtime folder of the test's own, so that parallel tests do not share port names.
struct RexxPort : ::testing::Test {
    TestRuntimeFolder folder;
    const fs::path runtime = folder.path;
    RexxContext *context = nullptr;
    static constexpr ARexxCommand kTable[] = {
        {1, "ABOUT", "", 0},
        {17, "INSERT", "DATE/S,TEXT/F", 0},
        {22, "OPEN", "ASK/S,NAME/K", 0},
        {0, nullptr, nullptr, 0},
    };

    void TearDown() override { ARexxFreeContext(context); }

    // Waits for a message as the event loop does; false when none came.
    bool TakeMessage()
    {
        for (int tries = 0; tries < 50; tries++) {
            if (ARexxGetMsg(context)) return true;
            ARexxHandleSignals(context, Wait(ARexxSignalMask(context)));
        }
        return false;
    }
};

TEST_F(RexxPort, AnswersEachCommandWithItsParsedArguments)
{
    context = ARexxCreateContext(kTable, "TESTPORT");
    ASSERT_NE(context, nullptr);
    struct stat st;
    ASSERT_EQ(stat((runtime / "qveditor").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    RexxWireReply first{}, second{}, third{};
    bool sent = false;
    std::thread script([&] {
        const int fd = RexxConnect("TESTPORT");
        if (fd < 0) return;
        sent = RexxSendCommand(fd, "insert TEXT Příliš žluťoučký kůň", first) &&
               RexxSendCommand(fd, "FLY away", second) && RexxSendCommand(fd, "OPEN NAME", third) &&
               RexxSendCommand(fd, "ABOUT", third);
        close(fd);
    });
    // The unknown command and the mismatch are answered by the port and never taken.
    ASSERT_TRUE(TakeMessage());
    EXPECT_EQ(ARexxMsgId(context), 17u);
    ASSERT_EQ(ARexxMsgArgs(context).size(), 2u);
    EXPECT_EQ(ARexxMsgArgs(context)[1].text, Utf8ToCodePage("Příliš žluťoučký kůň"));
    ARexxReply(context, 0, Utf8ToCodePage("kůň").c_str(), 7);
    ASSERT_TRUE(TakeMessage());
    EXPECT_EQ(ARexxMsgId(context), 1u);
    ARexxReply(context, 5, "", -1);
    script.join();
    ASSERT_TRUE(sent);
    EXPECT_EQ(first.rc, 0);
    EXPECT_EQ(first.result, "kůň");
    EXPECT_TRUE(first.hasNumber);
    EXPECT_EQ(first.number, 7);
    EXPECT_EQ(second.rc, 20);
    EXPECT_NE(second.result.find("FLY"), std::string::npos) << second.result;
    EXPECT_EQ(third.rc, 5);
    EXPECT_FALSE(third.hasNumber);
    EXPECT_TRUE(third.result.empty());
}

TEST_F(RexxPort, ASecondProgramFindsTheNameTaken)
{
    context = ARexxCreateContext(kTable, "TESTPORT");
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(ARexxCreateContext(kTable, "TESTPORT"), nullptr);
    // Freed, the name is free again; a socket file left behind by a crash does not hold it.
    ARexxFreeContext(context);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, RexxPortPath("TESTPORT").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    close(fd);
    context = ARexxCreateContext(kTable, "TESTPORT");
    EXPECT_NE(context, nullptr);
    EXPECT_EQ(RexxConnect("NOSUCHPORT"), -1);
}

TEST_F(RexxPort, RefusesARuntimeFolderOthersCanEnter)
{
    fs::create_directory(runtime / "qveditor");
    chmod((runtime / "qveditor").c_str(), 0755);
    EXPECT_EQ(RexxPortPath("TESTPORT"), "");
    EXPECT_EQ(ARexxCreateContext(kTable, "TESTPORT"), nullptr);
    EXPECT_EQ(RexxPortPath("../x"), "");
    // The port lies where the clipboard's units do; a relative folder is not taken.
    chmod((runtime / "qveditor").c_str(), 0700);
    EXPECT_EQ(RexxPortPath("TESTPORT"), (runtime / "qveditor/TESTPORT").string());
    setenv("XDG_RUNTIME_DIR", "relative", 1);
    EXPECT_EQ(RexxPortPath("TESTPORT"), "/tmp/qveditor-" + std::to_string(geteuid()) + "/TESTPORT");
}

// Another user's connection is told apart by its credentials. Only a privileged test can
// become another user; elsewhere the same user's side is checked.
TEST_F(RexxPort, TellsAnotherUsersConnectionApart)
{
    const fs::path open = runtime / "open";
    fs::create_directory(open);
    chmod(runtime.c_str(), 0755);
    chmod(open.c_str(), 0777);
    const std::string path = (open / "sock").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    chmod(path.c_str(), 0777);
    ASSERT_EQ(listen(listener, 4), 0);
    auto connectAs = [&](uid_t uid) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (uid != geteuid() && setresuid(uid, uid, uid) != 0) _exit(2);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) _exit(3);
            char byte;
            (void)!read(fd, &byte, 1);
            _exit(0);
        }
        const int peer = accept(listener, nullptr, nullptr);
        const bool owner = RexxPeerIsOwner(peer);
        close(peer);
        int status;
        waitpid(pid, &status, 0);
        return owner;
    };
    EXPECT_TRUE(connectAs(geteuid()));
    if (geteuid() == 0) {
        EXPECT_FALSE(connectAs(65534));
        // The port itself lies in a folder the other user cannot even enter.
        context = ARexxCreateContext(kTable, "TESTPORT");
        ASSERT_NE(context, nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            if (setresuid(65534, 65534, 65534) != 0) _exit(2);
            _exit(RexxConnect("TESTPORT") < 0 ? 0 : 1);
        }
        int status;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    close(listener);
}

// Macros run the drawer's rx with the script's path as one argument, and are counted until
// they end.
TEST_F(RexxPort, RunsMacrosAndCountsThemUntilTheyEnd)
{
    context = ARexxCreateContext(kTable, "TESTPORT");
    ASSERT_NE(context, nullptr);
    const fs::path drawer = runtime / "drawer";
    fs::create_directory(drawer);
    {
        std::ofstream rx(drawer / "rx");
        rx << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (runtime / "argument").string() << "\"\nsleep 0.2\n";
    }
    chmod((drawer / "rx").c_str(), 0755);
    SetProgramDrawer(drawer.c_str());
    const char *script = "/tmp/a macro; echo $(id).rexx";
    ASSERT_EQ(ARexxRunMacro(context, script), 1);
    EXPECT_EQ(ARexxMacrosRunning(context), 1);
    for (int i = 0; i < 100 && ARexxMacrosRunning(context); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ARexxMacrosRunning(context), 0);
    std::ifstream in(runtime / "argument");
    std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(argument, script);
    // A drawer without rx: nothing is started, nothing counted.
    SetProgramDrawer(runtime.c_str());
    EXPECT_EQ(ARexxRunMacro(context, script), 0);
    EXPECT_EQ(ARexxMacrosRunning(context), 0);
    SetProgramDrawer(nullptr);
}

}  // namespace
