// dos on Linux: the program drawer behind "PROGDIR:".
#include "platform/dos.h"

#include <strings.h>
#include <unistd.h>

#include <climits>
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
