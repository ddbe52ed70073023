// dos on Linux: the private runtime folder that holds the clipboard units and the script
// port's socket. rx is built from this file too, so it uses nothing else of the layer.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/dos.h"

std::string RuntimeFolder()
{
    // A relative XDG_RUNTIME_DIR would put the folder wherever the program was started.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) + "/qveditor"
                                                            : "/tmp/qveditor-" + std::to_string(geteuid());
    // Made for the user alone; one that exists must be a real folder of the user's with no
    // access for others, or another user could read and replace the clips and the port in it.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077))
        return "";
    return folder;
}
