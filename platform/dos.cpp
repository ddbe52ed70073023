// dos on Linux: the program drawer behind "PROGDIR:", files, locks, and paths in UTF-8.
#include "platform/dos.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/codepage.h"

namespace {

std::string drawer;   // "" while the drawer is the executable's folder

}  // namespace

std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string folder(path, size_t(n));
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) return ".";
    folder.resize(slash == 0 ? 1 : slash);
    return folder;
}

void SetProgramDrawer(const char *path)
{
    drawer = path ? path : "";
    while (drawer.size() > 1 && drawer.back() == '/') drawer.pop_back();
}

const std::string &ProgramDrawer()
{
    // The executable stays where it was started from: its folder is read once.
    static const std::string executable = ExecutableFolder();
    return drawer.empty() ? executable : drawer;
}

namespace {

// The part of a program path after the device name (with its ':'), or false for a path
// on another. Device names are case-blind, as everywhere in the system.
bool DeviceRest(const std::string &path, const char *device, std::string &rest)
{
    const size_t n = std::strlen(device);
    if (path.size() < n || strncasecmp(path.c_str(), device, n) != 0) return false;
    rest = path.substr(n);
    return true;
}

// Program text in UTF-8 for Linux; false (errno EILSEQ) when a byte has no character,
// which a '?' in its place would turn into another file's name.
bool ToHost(const std::string &text, std::string &host)
{
    int unmapped = 0;
    host = CodePageToUtf8(text.c_str(), &unmapped);
    if (unmapped == 0) return true;
    host.clear();
    errno = EILSEQ;
    return false;
}

std::string Inside(const std::string &folder, const std::string &rest)
{
    if (rest.empty()) return folder;
    return folder == "/" ? "/" + rest : folder + "/" + rest;
}

// The user's copy of the drawer, "" when there is no home to put it in.
std::string UserDrawer()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/QVEditor";
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/QVEditor";
    return "";
}

// Whether the folder a file of the drawer goes into can take it; a folder not made yet
// counts when the drawer itself can be written.
bool DrawerTakes(const std::string &file)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::path(file).parent_path();
    std::error_code e;
    while (!folder.empty() && !fs::exists(folder, e)) folder = folder.parent_path();
    return !folder.empty() && fs::is_directory(folder, e) && access(folder.c_str(), W_OK) == 0;
}

// The path in the drawer, and the user's copy when the drawer cannot take the file
// ("" when it can, or when there is no home for a copy).
void Places(const std::string &rest, std::string &inDrawer, std::string &copy)
{
    inDrawer = Inside(ProgramDrawer(), rest);
    copy.clear();
    if (rest.empty() || DrawerTakes(inDrawer)) return;
    const std::string user = UserDrawer();
    if (!user.empty()) copy = Inside(user, rest);
}

// A path on "PROGDIR:" sets rest to the host form of what follows it; any other path
// comes back in host form. False with "" when the path cannot be given to Linux.
bool Resolve(const std::string &path, std::string &host, std::string &rest, bool &inProgramDrawer)
{
    std::string programRest;
    inProgramDrawer = DeviceRest(path, "PROGDIR:", programRest);
    if (inProgramDrawer) return ToHost(programRest, rest);
    if (!DeviceRest(path, "T:", programRest)) return ToHost(path, host);
    const std::string &temporary = TemporaryFolder();
    if (temporary.empty()) errno = ENOENT;
    if (temporary.empty() || !ToHost(programRest, rest)) return false;
    host = Inside(temporary, rest);
    return true;
}

}  // namespace

std::string HostPath(const std::string &path)
{
    std::string host, rest, inDrawer, copy;
    bool drawerPath;
    if (!Resolve(path, host, rest, drawerPath)) return "";
    if (!drawerPath) return host;
    Places(rest, inDrawer, copy);
    return !copy.empty() && access(copy.c_str(), F_OK) == 0 ? copy : inDrawer;
}

std::string HostPathToWrite(const std::string &path)
{
    std::string host, rest, inDrawer, copy;
    bool drawerPath;
    if (!Resolve(path, host, rest, drawerPath)) return "";
    if (!drawerPath) return host;
    Places(rest, inDrawer, copy);
    if (copy.empty()) return inDrawer;
    // A folder that cannot be made shows when the file is written, with its message.
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), e);
    return copy;
}

bool ProgramName(const std::string &hostName, std::string &name)
{
    int unmapped = 0;
    name = Utf8ToCodePage(hostName, &unmapped);
    return unmapped == 0;
}

// Up to size bytes; fewer arrive at the end of the file or on an error.
size_t ReadUpTo(int fd, void *buffer, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, static_cast<uint8_t *>(buffer) + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    return got;
}

namespace {

// The descriptors of open files, for DescriptorFile.
std::vector<FileHandle *> openFiles;

bool WriteAll(int fd, const void *bytes, size_t size)
{
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, static_cast<const uint8_t *>(bytes) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// A new file: a temporary file beside the one it is to replace.
FileHandle *OpenNewFile(const std::string &asked)
{
    // 1. A file reached through a link is replaced where it lies, the link kept; the
    // temporary file goes in the same folder, so that renaming stays on one file system.
    std::string path = asked;
    struct stat link;
    if (lstat(asked.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        if (char *target = realpath(asked.c_str(), nullptr)) {
            path = target;
            std::free(target);
        }
    // A folder is never replaced by a file.
    struct stat there;
    if (stat(path.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) {
        errno = EISDIR;
        std::fprintf(stderr, "QVEditor: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::fprintf(stderr, "QVEditor: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // 2. The old file's access rights, or those a new file gets.
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    FileHandle *file = new (std::nothrow) FileHandle{fd, MODE_NEWFILE, path, temp, fchmod(fd, mode) != 0};
    if (!file) {
        close(fd);
        unlink(temp.c_str());
    }
    return file;
}

}  // namespace

BPTR Open(const char *name, int32_t mode)
{
    if (!name || !name[0]) return nullptr;
    const std::string host = mode == MODE_NEWFILE ? HostPathToWrite(name) : HostPath(name);
    if (host.empty()) return nullptr;
    FileHandle *file = nullptr;
    if (mode == MODE_NEWFILE) {
        file = OpenNewFile(host);
    } else if (mode == MODE_OLDFILE) {
        const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
            close(fd);
            return nullptr;
        }
        if (fd >= 0) file = new (std::nothrow) FileHandle{fd, MODE_OLDFILE, host, "", false};
        if (fd >= 0 && !file) close(fd);
    }
    if (file) openFiles.push_back(file);
    return file;
}

int32_t Close(BPTR file)
{
    if (!file) return 1;
    openFiles.erase(std::remove(openFiles.begin(), openFiles.end(), file), openFiles.end());
    bool ok = true;
    if (file->mode == MODE_NEWFILE) {
        // Every byte on disk, then in place of the old file.
        ok = !file->failed && (file->scratch || fsync(file->fd) == 0);
        ok = close(file->fd) == 0 && ok;
        ok = ok && std::rename(file->temp.c_str(), file->path.c_str()) == 0;
        if (ok && !file->scratch) {
            // The new name itself on disk too, so a crash cannot bring the old file back.
            const std::string folder = std::filesystem::path(file->path).parent_path().string();
            const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                fsync(dir);
                close(dir);
            }
        }
        if (!ok) {
            std::fprintf(stderr, "QVEditor: cannot write %s: %s\n", file->path.c_str(), std::strerror(errno));
            unlink(file->temp.c_str());
        }
    } else {
        close(file->fd);
    }
    delete file;
    return ok;
}

void DiscardFile(BPTR file)
{
    if (!file) return;
    if (file->mode != MODE_NEWFILE) {
        Close(file);
        return;
    }
    const int err = errno;   // the caller may still report why writing stopped
    openFiles.erase(std::remove(openFiles.begin(), openFiles.end(), file), openFiles.end());
    close(file->fd);
    unlink(file->temp.c_str());
    delete file;
    errno = err;
}

int32_t Read(BPTR file, void *buffer, int32_t length)
{
    if (!file || length < 0) return -1;
    for (;;) {
        const ssize_t n = read(file->fd, buffer, size_t(length));
        if (n < 0 && errno == EINTR) continue;
        return int32_t(n);
    }
}

int32_t Write(BPTR file, const void *buffer, int32_t length)
{
    if (!file || length < 0 || file->mode != MODE_NEWFILE) return -1;
    if (!WriteAll(file->fd, buffer, size_t(length))) {
        file->failed = true;
        return -1;
    }
    return length;
}

BPTR DescriptorFile(int fd)
{
    for (FileHandle *file : openFiles)
        if (file->fd == fd) return file;
    return nullptr;
}

bool ReplaceFile(const std::string &path, const void *bytes, size_t size, bool scratch)
{
    BPTR file = path.empty() ? nullptr : OpenNewFile(path);   // a host path already
    if (!file) return false;
    file->scratch = scratch;
    if (!WriteAll(file->fd, bytes, size)) file->failed = true;
    return Close(file) != 0;
}

BPTR Lock(const char *name, int32_t)
{
    if (!name || !name[0]) return nullptr;
    const std::string host = HostPath(name);
    const int fd = host.empty() ? -1 : open(host.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FileHandle *lock = new (std::nothrow) FileHandle{fd, 0, host, "", false};
    if (!lock) close(fd);
    return lock;
}

BPTR DupLockFromFH(BPTR file)
{
    if (!file) return nullptr;
    const int fd = dup(file->fd);
    if (fd < 0) return nullptr;
    FileHandle *lock = new (std::nothrow) FileHandle{fd, 0, file->path, "", false};
    if (!lock) close(fd);
    return lock;
}

void UnLock(BPTR lock)
{
    if (!lock) return;
    close(lock->fd);
    delete lock;
}

int32_t Examine(BPTR lock, FileInfoBlock *fib)
{
    struct stat st;
    if (!lock || !fib || fstat(lock->fd, &st) != 0) return 0;
    fib->fib_DirEntryType = S_ISDIR(st.st_mode) ? ST_USERDIR : ST_FILE;
    fib->fib_Size = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(st.st_size);
    return 1;
}

int32_t DeleteFile(const char *name)
{
    const std::string host = name ? HostPath(name) : "";
    return !host.empty() && unlink(host.c_str()) == 0;
}

int32_t Rename(const char *oldName, const char *newName)
{
    if (!oldName || !newName) return 0;
    const std::string from = HostPath(oldName), to = HostPathToWrite(newName);
    return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

int32_t MakeLink(const char *name, const char *target)
{
    if (!name || !target) return 0;
    const std::string link = HostPathToWrite(name), file = HostPath(target);
    return !link.empty() && !file.empty() && ::link(file.c_str(), link.c_str()) == 0;
}

int32_t AddPart(char *dirname, const char *filename, uint32_t size)
{
    if (!dirname || !filename) return 0;
    std::string joined = dirname;
    if (filename[0] == '/') {
        joined = filename;   // a name that is a whole path stands alone; a ':' is only a letter of a name
    } else if (filename[0]) {
        if (!joined.empty() && joined.back() != '/' && joined.back() != ':') joined += '/';
        joined += filename;
    }
    if (joined.size() + 1 > size) return 0;
    std::memcpy(dirname, joined.c_str(), joined.size() + 1);
    return 1;
}

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        // The size may change under us: read to the end, whatever it turns out to be.
        uint8_t chunk[65536];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    close(fd);
    if (!ok) bytes.clear();
    return ok;
}

const char *PathPart(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    if (slash) return slash == path ? path + 1 : slash;   // the root stays a drawer
    const char *colon = std::strrchr(path, ':');
    return colon ? colon + 1 : path;
}

const char *FilePart(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    if (slash) return slash + 1;
    const char *colon = std::strrchr(path, ':');
    return colon ? colon + 1 : path;
}
