// A runtime folder of the test's own: XDG_RUNTIME_DIR names a new folder for as long as the
// record lives, so that tests running side by side share no clipboard unit and no port name;
// the old value comes back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct TestRuntimeFolder {
    std::filesystem::path path;      // the folder made; empty when one was given
    std::string saved;
    bool had = false;

    // given: a value to set as it stands instead of a new folder; nothing is then made or removed.
    explicit TestRuntimeFolder(const char *given = nullptr)
    {
        if (const char *old = std::getenv("XDG_RUNTIME_DIR")) saved = old, had = true;
        if (!given) {
            char name[] = "/tmp/qve-run-XXXXXX";
            if (mkdtemp(name)) path = name;
            else ADD_FAILURE() << "no temporary folder for the runtime folder";
        }
        setenv("XDG_RUNTIME_DIR", given ? given : path.c_str(), 1);
    }
    ~TestRuntimeFolder()
    {
        if (had) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    TestRuntimeFolder(const TestRuntimeFolder &) = delete;
    TestRuntimeFolder &operator=(const TestRuntimeFolder &) = delete;
};
