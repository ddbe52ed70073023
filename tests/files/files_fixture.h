// A document in a scratch folder of its own, with the file requesters recorded.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/records.h"
#include "files/filehooks.h"
#include "tests/engine/engine_fixture.h"

struct FilesTest : EngineTest {
    static inline std::vector<std::string> told;    // information requesters shown
    static inline std::vector<std::string> asked;   // questions put
    static inline int answer = 0;                   // the button each question gets
    std::filesystem::path folder;
    FileHooks saved = fileHooks;
    void SetUp() override
    {
        EngineTest::SetUp();
        char name[] = "/tmp/qve-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        told.clear();
        asked.clear();
        answer = 0;
        fileHooks.information = [](Document *, const char *body) { told.push_back(body); };
        fileHooks.question = [](Document *, const char *, const char *body, const char *) {
            asked.push_back(body);
            return answer;
        };
    }
    void TearDown() override
    {
        fileHooks = saved;
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    // Points the document at file in the folder, written first with bytes unless null.
    void Name(const std::string &file, const char *bytes, size_t size)
    {
        if (bytes) std::ofstream(folder / file, std::ios::binary).write(bytes, std::streamsize(size));
        std::snprintf(doc->directory, sizeof doc->directory, "%s", folder.c_str());
        std::snprintf(doc->fileName, sizeof doc->fileName, "%s", file.c_str());
    }
    void Name(const std::string &file, const std::string &bytes) { Name(file, bytes.data(), bytes.size()); }
    void Name(const std::string &file) { Name(file, nullptr, 0); }
};
