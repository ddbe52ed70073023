// dos.h: paths of the program, whole files and the private runtime folder.
// Linux: "PROGDIR:" is the program drawer, the folder the executable lies in (as
// /proc/self/exe names it), wherever the program is started from; tests and the
// benchmarks point it elsewhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The folder of the running executable; "." when the system cannot say.
std::string ExecutableFolder();
// Sets the folder "PROGDIR:" stands for; null or "" is the executable's folder again.
void SetProgramDrawer(const char *path);
// The folder "PROGDIR:" stands for.
const std::string &ProgramDrawer();
// The host path of a program path to read: "PROGDIR:rest" becomes rest inside the
// drawer, or inside the user's copy of it when the drawer cannot be written and the
// copy holds the file; any other path is returned as it stands.
std::string HostPath(const std::string &path);
// The host path of a program path to write: inside the drawer when its folder can be
// written, else inside the user's copy ($XDG_CONFIG_HOME/QVEditor, or ~/.config/QVEditor),
// whose folders are made as needed; any other path is returned as it stands.
std::string HostPathToWrite(const std::string &path);

// Running programs and the temporary folder.
// Linux: a program is started with posix_spawn and an argument vector, never through a
// shell, so no argument can change what runs; "T:" is a private 0700 folder made with mkdtemp.
// Runs argv[0] (a path) with the arguments argv[1..], ended by null, and waits for it;
// its standard input and output are the null device. Returns its exit code, 128 plus
// the signal that ended it, or -1 when it could not be started.
int32_t SystemTagList(const char *const argv[]);
// "T:": made on first use and removed with what it holds when the program ends; "" when
// it cannot be made.
const std::string &TemporaryFolder();
// Makes a new empty file of a unique name beginning with prefix in "T:" (mkstemp) and
// sets path to it; false when none could be made.
bool MakeTemporaryFile(const char *prefix, std::string &path);

// Whole files and streams.
// Up to size bytes from an open descriptor; fewer arrive at the end of the file or on an
// error.
size_t ReadUpTo(int fd, void *buffer, size_t size);
// The whole file at path into bytes; false when it cannot be opened or read (bytes is
// then empty).
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes);
// Writes size bytes as the file at path, replacing it only once they are all on disk: a
// temporary file in the same folder, flushed, then renamed over the old one, whose
// access rights it takes; a file reached through a link is replaced where it lies. False
// when the file could not be made or written, with a line on stderr (the old one is
// then untouched).
bool ReplaceFile(const std::string &path, const void *bytes, size_t size);
inline bool ReplaceFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    return ReplaceFile(path, bytes.data(), bytes.size());
}

// The private runtime folder ($XDG_RUNTIME_DIR/qveditor, else /tmp/qveditor-<uid>),
// made with access for the user alone; "" when it cannot be made or is not the user's own.
std::string RuntimeFolder();
