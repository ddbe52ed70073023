// rexx.h: the script port's library: a context holds the port, takes one command message at a
// time with its arguments parsed, replies to it, and runs macro scripts that talk back to it.
// Linux: the port is a Unix stream socket named after it in the private runtime folder, open
// to the same user only; scripts are run by the drawer's `rx`, which speaks the wire below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One row of a port's command table; a row with a null name ends it.
struct ARexxCommand {
    uint32_t id;
    const char *name;
    const char *argTemplate;         // items "NAME/K", "SIZE/N", "FORCE/S", "TEXT/F", separated by ','
    uint32_t flags;
};

// The value of one template item after parsing.
struct RexxArg {
    int16_t given;                   // a switch set, or a value present
    std::string text;                // the value of a keyword, positional or /F item
    int32_t number;                  // the value of a /N item
    std::vector<std::string> multi;  // the values of a /M item
};

// Parses a command's arguments against its template: keywords case-blind, KEY=value or KEY
// value, positional filling of the items neither /S nor /K, /F the rest of the line, quoted
// strings with * escapes (*" ** *N *E), /N numbers, /A required, /M several values. False
// when the line does not match, with why saying how; args then holds nothing useful.
bool ParseRexxArgs(const char *argTemplate, const char *line, std::vector<RexxArg> &args, std::string &why);

struct RexxContext;

// The port of the name for the command table; null when it cannot be made, also when a
// running program holds the name already.
RexxContext *ARexxCreateContext(const ARexxCommand *table, const char *portName);
// A null context is ignored.
void ARexxFreeContext(RexxContext *context);
// Non-zero when a message was taken; the context then holds the command and its arguments.
// Messages arrive during Wait, which raises the context's signal when one came.
// A message naming no command of the table, or not matching its template, is answered here
// with return code 20 and why, and never taken.
int ARexxGetMsg(RexxContext *context);
// The table id of the message taken, and its arguments, one a template item in template order.
uint32_t ARexxMsgId(const RexxContext *context);
const std::vector<RexxArg> &ARexxMsgArgs(const RexxContext *context);
// Replies to the message taken: the result only when not empty, the number only when not -1.
// Texts are in the editor's code page here and UTF-8 on the wire.
void ARexxReply(RexxContext *context, int32_t rc, const char *result, int32_t number);
// The signals the context's ports raise, and those of them received by the last wait.
uint32_t ARexxSignalMask(const RexxContext *context);
void ARexxHandleSignals(RexxContext *context, uint32_t received);
// Starts the script at path with the drawer's rx, without waiting; 1, or 0 when it could not
// be started.
int ARexxRunMacro(RexxContext *context, const char *scriptPath);
// Macros the program started that have not ended yet.
int ARexxMacrosRunning(const RexxContext *context);
// Scripts connected to the port now, the program's macros among them.
int ARexxPeersConnected(const RexxContext *context);

// The wire, shared with rx. A command is a 32-bit big-endian length and that many bytes of
// UTF-8; the answer is the return code, the number, a byte saying whether the number is set,
// and the result as a length and its bytes.
constexpr uint32_t REXX_WIRE_MAX = 65536;
struct RexxWireReply {
    int32_t rc;
    int32_t number;
    bool hasNumber;
    std::string result;
};
// The socket of a port in the private runtime folder (RuntimeFolder, platform/dos.h); empty
// when that folder is not ours alone or the name could leave it.
std::string RexxPortPath(const char *portName);
// Connects to a running program's port; -1 when none answers.
int RexxConnect(const char *portName);
// Sends one command and waits for its answer; false when the port went away.
bool RexxSendCommand(int fd, const std::string &line, RexxWireReply &reply);
// Reads the answer to a command sent; false when the port went away or sent more than the wire holds.
bool RexxReadReply(int fd, RexxWireReply &reply);
// Encodings of a command and an answer on the wire.
std::string RexxEncodeCommand(const std::string &line);
std::string RexxEncodeReply(const RexxWireReply &reply);
// Takes the first whole command off the front of the bytes read from a script: 1 with its
// line, 0 while more must come, -1 when its length passes REXX_WIRE_MAX.
int RexxDecodeCommand(std::string &input, std::string &line);
// Whether the peer on a connected socket runs as the user of this program.
bool RexxPeerIsOwner(int fd);
