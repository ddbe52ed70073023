// dos on Linux: running programs without a shell, and the private temporary folder "T:".
#include "platform/dos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char **environ;

int32_t SystemTagList(const char *const argv[])
{
    // 1. Standard input and output on the null device; errors still reach the terminal.
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    // 2. Start the program itself; the vector is passed on as it stands.
    pid_t pid;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;

    // 3. Wait for it.
    int status;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

namespace {

std::string temporaryFolder;

void RemoveTemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(temporaryFolder, ignored);
}

}  // namespace

const std::string &TemporaryFolder()
{
    if (!temporaryFolder.empty()) return temporaryFolder;
    const char *base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qveditor-XXXXXX";
    if (mkdtemp(pattern.data())) {
        temporaryFolder = pattern;
        atexit(RemoveTemporaryFolder);
    }
    return temporaryFolder;
}

bool MakeTemporaryFile(const char *prefix, std::string &path)
{
    const std::string &folder = TemporaryFolder();
    if (folder.empty()) return false;
    std::string name = folder + "/" + prefix + "XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    close(fd);
    // The program names it on "T:": the folder's own host name never passes the code page.
    path = "T:" + name.substr(folder.size() + 1);
    return true;
}
