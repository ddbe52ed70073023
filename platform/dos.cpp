// dos on Linux: the program drawer behind "PROGDIR:".
#include "platform/dos.h"

#include <strings.h>

namespace {

std::string drawer;   // "" while the current directory is the drawer

}  // namespace

void SetProgramDrawer(const char *path)
{
    drawer = path ? path : "";
    while (drawer.size() > 1 && drawer.back() == '/') drawer.pop_back();
}

const std::string &ProgramDrawer() { return drawer; }

std::string HostPath(const std::string &path)
{
    // Device names are case-blind, as everywhere in the system.
    static const char progdir[] = "PROGDIR:";
    const size_t n = sizeof progdir - 1;
    if (path.size() < n || strncasecmp(path.c_str(), progdir, n) != 0) return path;
    std::string rest = path.substr(n);
    if (drawer.empty()) return rest.empty() ? "." : rest;
    if (rest.empty()) return drawer;
    return drawer == "/" ? "/" + rest : drawer + "/" + rest;
}
