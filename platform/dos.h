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
// Sets the folder "PROGDIR:" stands for (a host path); null or "" is the executable's
// folder again.
void SetProgramDrawer(const char *path);
// The folder "PROGDIR:" stands for.
const std::string &ProgramDrawer();
// Program paths and host paths. The program keeps its paths in the code page; Linux names
// files in UTF-8. Every call here that takes a path takes a program path and converts it
// where it reaches Linux, except ReadWholeFile and ReplaceFile, which take host paths (as
// HostPath gives them). Folders the host names (the drawer, "T:", the runtime folder, the
// user's copy of the drawer) are host paths and are never converted.
// The host path of a program path to read: "PROGDIR:rest" becomes rest inside the
// drawer, or inside the user's copy of it when the drawer cannot be written and the
// copy holds the file; "T:rest" becomes rest inside the temporary folder; any other path
// is converted as a whole. "" (errno EILSEQ) when the path holds a byte that has no
// character, so that no other file is reached in its place.
std::string HostPath(const std::string &path);
// The host path of a program path to write: inside the drawer when its folder can be
// written, else inside the user's copy ($XDG_CONFIG_HOME/QVEditor, or ~/.config/QVEditor),
// whose folders are made as needed; other paths as HostPath.
std::string HostPathToWrite(const std::string &path);
// A name Linux gave (a folder's entry) in the code page. False when the code page cannot
// hold it all: its characters then stand as '?', and the name does not lead back to the file.
bool ProgramName(const std::string &hostName, std::string &name);

// Running programs and the temporary folder.
// Linux: a program is started with posix_spawn and an argument vector, never through a
// shell, so no argument can change what runs; "T:" is a private 0700 folder made with mkdtemp.
// Runs argv[0] (a host path) with the arguments argv[1..] (host text: a program path among
// them goes through HostPath), ended by null, and waits for it;
// its standard input and output are the null device. Returns its exit code, 128 plus
// the signal that ended it, or -1 when it could not be started.
int32_t SystemTagList(const char *const argv[]);
// The host folder behind "T:": made on first use and removed with what it holds when the
// program ends; "" when it cannot be made.
const std::string &TemporaryFolder();
// Makes a new empty file of a unique name beginning with prefix (ASCII) in "T:" (mkstemp)
// and sets path to its program path, "T:name"; false when none could be made.
bool MakeTemporaryFile(const char *prefix, std::string &path);

// Whole files and streams.
// Up to size bytes from an open descriptor; fewer arrive at the end of the file or on an
// error.
size_t ReadUpTo(int fd, void *buffer, size_t size);
// The whole file at path into bytes; false when it cannot be opened or read (bytes is
// then empty).
bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes);
// Files by the modes the program opens them with. A new file (MODE_NEWFILE) never
// truncates the old one: it is written as a temporary file in the same folder, which
// Close flushes to disk and renames over the old file, taking its access rights; a file
// reached through a link is replaced where it lies. Until Close the old file stays as it
// was, and DiscardFile drops what was written. An old file (MODE_OLDFILE) is read.
constexpr int32_t MODE_OLDFILE = 1005, MODE_NEWFILE = 1006;
constexpr int32_t SHARED_LOCK = -2;
struct FileHandle {
    int fd;
    int32_t mode;          // MODE_OLDFILE, MODE_NEWFILE, or 0 for a lock
    std::string path;      // the file it is, or replaces
    std::string temp;      // a new file: where it is written until Close
    bool failed;           // a new file: a write failed, so Close keeps the old file
    bool scratch = false;  // a new file that need not outlive a crash: put in place without waiting for the disk
};
using BPTR = FileHandle *;
// Null when the file cannot be opened (for reading: it is missing or a folder).
BPTR Open(const char *name, int32_t mode);
// Closes the file; for a new file puts it in place. Non-zero when that succeeded (a new
// file that failed is removed, with a line on stderr, and the old file kept).
int32_t Close(BPTR file);
// Closes a new file without putting it in place.
void DiscardFile(BPTR file);
// The count read (0 at the end), or -1 on an error.
int32_t Read(BPTR file, void *buffer, int32_t length);
// length, or -1 when the file did not take it all (Close then keeps the old file).
int32_t Write(BPTR file, const void *buffer, int32_t length);
// The open file behind a descriptor (as an IFF stream holds it); null for none.
BPTR DescriptorFile(int fd);

// Locks name what exists at a path; Examine tells what it is.
constexpr int32_t ST_FILE = -3, ST_USERDIR = 2;
struct FileInfoBlock {
    int32_t fib_DirEntryType;   // > 0 a folder, < 0 a file
    int32_t fib_Size;
};
BPTR Lock(const char *name, int32_t mode);
BPTR DupLockFromFH(BPTR file);
void UnLock(BPTR lock);
int32_t Examine(BPTR lock, FileInfoBlock *fib);
int32_t DeleteFile(const char *name);
int32_t Rename(const char *oldName, const char *newName);
// Gives the file at target the second name name (a hard link). 0 with errno when it
// cannot be made (EXDEV, EPERM where the file system shares no names).
int32_t MakeLink(const char *name, const char *target);
// Appends filename to the path in dirname (a buffer of size bytes), with a '/' unless
// the path is empty or ends in ':' or '/'; a name from the root ('/') replaces it. A ':'
// inside a name is one of its letters, as Linux file names may hold it.
// 0, and dirname unchanged, when the result would not fit.
int32_t AddPart(char *dirname, const char *filename, uint32_t size);

// Writes size bytes as the file at path through a new file (above). False when the file
// could not be made or written, with a line on stderr (the old one is then untouched).
// A scratch file (a clip) is replaced as whole but not waited for on the disk.
bool ReplaceFile(const std::string &path, const void *bytes, size_t size, bool scratch = false);
inline bool ReplaceFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    return ReplaceFile(path, bytes.data(), bytes.size());
}

// The private runtime folder ($XDG_RUNTIME_DIR/qveditor when that is an absolute path, else
// /tmp/qveditor-<uid>), made with access for the user alone; "" when it cannot be made, is
// not the user's own or others may enter it. The clipboard units and the script port lie here.
std::string RuntimeFolder();

// Where the drawer part of a path ends: at its last '/' (after a ':' with none), so that
// cutting there leaves the drawer.
const char *PathPart(const char *path);
// The file name after the drawer part.
const char *FilePart(const char *path);
