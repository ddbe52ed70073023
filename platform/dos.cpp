// dos on Linux: the program drawer behind "PROGDIR:".
#include "platform/dos.h"

#include <strings.h>
#include <unistd.h>

#include <climits>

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

std::string HostPath(const std::string &path)
{
    // Device names are case-blind, as everywhere in the system.
    static const char progdir[] = "PROGDIR:";
    const size_t n = sizeof progdir - 1;
    if (path.size() < n || strncasecmp(path.c_str(), progdir, n) != 0) return path;
    const std::string rest = path.substr(n);
    const std::string &folder = ProgramDrawer();
    if (rest.empty()) return folder;
    return folder == "/" ? "/" + rest : folder + "/" + rest;
}
