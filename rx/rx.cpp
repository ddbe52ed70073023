// rx: runs a REXX script whose plain commands go to the running program's port "QVEDITOR".
//   rx script [arguments]
// The script starts with QVEDITOR as its host environment: each command line is sent to the
// port as it stands (never to a shell), RC takes the answer's return code and RESULT its
// result text, or its number when it carries no text. Only what the script itself addresses
// elsewhere (ADDRESS COMMAND) leaves for the system.
#define INCL_REXXSAA
#include <rexxsaa.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/rexx.h"

namespace {

constexpr const char *kPort = "QVEDITOR";
// The return code a command gets when the program cannot answer it.
constexpr int kFailure = 20;

int port_fd = -1;

// Sets RESULT to value, or drops it when there is none.
void SetResult(const std::string *value)
{
    SHVBLOCK block{};
    char name[] = "RESULT";
    MAKERXSTRING(block.shvname, name, std::strlen(name));
    block.shvnamelen = block.shvname.strlength;
    if (value) {
        MAKERXSTRING(block.shvvalue, const_cast<char *>(value->data()), value->size());
        block.shvvaluelen = value->size();
        block.shvcode = RXSHV_SET;
    } else {
        block.shvcode = RXSHV_DROPV;
    }
    RexxVariablePool(&block);
}

// The handler of the QVEDITOR environment: one command line to the port and its answer back.
APIRET APIENTRY SendToPort(PRXSTRING command, PUSHORT flags, PRXSTRING rc)
{
    RexxWireReply reply{kFailure, 0, false, {}};
    const std::string line(command->strptr ? command->strptr : "", command->strlength);
    if (line.size() > REXX_WIRE_MAX) {
        reply.result = "the command is longer than the port takes";
    } else if (port_fd < 0 || !RexxSendCommand(port_fd, line, reply)) {
        if (port_fd >= 0) std::fprintf(stderr, "rx: QVEditor closed its port\n");
        close(port_fd);
        port_fd = -1;
        reply = {kFailure, 0, false, "QVEditor is not running"};
    }
    if (!reply.result.empty()) {
        SetResult(&reply.result);
    } else if (reply.hasNumber) {
        const std::string number = std::to_string(reply.number);
        SetResult(&number);
    } else {
        SetResult(nullptr);
    }
    // A refusal is an error the script may trap; a command the program could not take fails.
    *flags = reply.rc == 0 ? RXSUBCOM_OK : reply.rc >= kFailure ? RXSUBCOM_FAILURE : RXSUBCOM_ERROR;
    const std::string code = std::to_string(reply.rc);
    if (rc->strptr && rc->strlength >= code.size()) {
        std::memcpy(rc->strptr, code.data(), code.size());
    } else {
        rc->strptr = static_cast<char *>(RexxAllocateMemory(ULONG(code.size())));
        if (!rc->strptr) return 1;
        std::memcpy(rc->strptr, code.data(), code.size());
    }
    rc->strlength = ULONG(code.size());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: rx script [arguments]\n");
        return kFailure;
    }
    // 1. The program's port, before anything of the script runs.
    port_fd = RexxConnect(kPort);
    if (port_fd < 0) {
        std::fprintf(stderr, "rx: QVEditor is not running (no port %s)\n", kPort);
        return kFailure;
    }
    // 2. The script's argument: the rest of the command line as one string.
    std::string arguments;
    for (int i = 2; i < argc; i++) {
        if (i > 2) arguments += ' ';
        arguments += argv[i];
    }
    RXSTRING arg;
    MAKERXSTRING(arg, arguments.data(), arguments.size());
    // 3. The script, with QVEDITOR as its first environment. A bare name is a file of the
    // current folder, as the command line meant it, not one the interpreter searches for.
    std::string script = argv[1];
    if (script.find('/') == std::string::npos && access(script.c_str(), F_OK) == 0) script = "./" + script;
    RexxRegisterSubcomExe(kPort, SendToPort, nullptr);
    short returned = 0;
    RXSTRING result;
    MAKERXSTRING(result, nullptr, 0);
    const APIRET started = RexxStart(argc > 2 ? 1 : 0, &arg, script.c_str(), nullptr, kPort, RXCOMMAND, nullptr,
                                     &returned, &result);
    if (result.strptr) RexxFreeMemory(result.strptr);
    RexxDeregisterSubcom(kPort, nullptr);
    close(port_fd);
    // 4. A script the interpreter refused (missing, a syntax error) fails; else its own code.
    if (started != 0) {
        std::fprintf(stderr, "rx: %s did not run (error %ld)\n", argv[1], long(started));
        return kFailure;
    }
    return returned;
}
