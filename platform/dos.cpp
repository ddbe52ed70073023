// dos on Linux: the program drawer behind "PROGDIR:".
#include "platform/dos.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <system_error>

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

// The part of a program path after "PROGDIR:", or false for any other path. Device
// names are case-blind, as everywhere in the system.
bool ProgramRest(const std::string &path, std::string &rest)
{
    static const char progdir[] = "PROGDIR:";
    const size_t n = sizeof progdir - 1;
    if (path.size() < n || strncasecmp(path.c_str(), progdir, n) != 0) return false;
    rest = path.substr(n);
    return true;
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

}  // namespace

std::string HostPath(const std::string &path)
{
    std::string rest, inDrawer, copy;
    if (!ProgramRest(path, rest)) return path;
    Places(rest, inDrawer, copy);
    return !copy.empty() && access(copy.c_str(), F_OK) == 0 ? copy : inDrawer;
}

std::string HostPathToWrite(const std::string &path)
{
    std::string rest, inDrawer, copy;
    if (!ProgramRest(path, rest)) return path;
    Places(rest, inDrawer, copy);
    if (copy.empty()) return inDrawer;
    // A folder that cannot be made shows when the file is written, with its message.
    std::error_code e;
    std::filesystem::create_directories(std::filesystem::path(copy).parent_path(), e);
    return copy;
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

bool ReplaceFile(const std::string &asked, const void *bytes, size_t size)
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
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::fprintf(stderr, "QVEditor: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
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
    bool ok = fchmod(fd, mode) == 0;
    // 3. Every byte, flushed.
    for (size_t done = 0; ok && done < size;) {
        const ssize_t n = write(fd, static_cast<const uint8_t *>(bytes) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    // 4. In place of the old one.
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::fprintf(stderr, "QVEditor: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    unlink(temp.c_str());
    return false;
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

std::string RuntimeFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/qveditor"
                                                            : "/tmp/qveditor-" + std::to_string(getuid());
    // Made for the user alone; one that exists must be a real folder of the user's with
    // no access for others, or another user could read and replace the clips in it.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077))
        return "";
    return folder;
}
