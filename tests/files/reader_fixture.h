// A document to read files into: a private folder for the file, the messages the readers
// show, the program drawer of the build (the import tables and font map lie there), and ways to read the paragraphs back.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/filehooks.h"
#include "platform/dos.h"
#include "tests/engine/engine_fixture.h"

inline std::vector<std::string> readerMessages;
inline int readerAnswer = 0;

struct ReaderTest : EngineTest {
    std::filesystem::path folder;
    void SetUp() override
    {
        EngineTest::SetUp();
        const char *drawer = std::getenv("QVE_DRAWER");
        ASSERT_NE(drawer, nullptr) << "the tests find the program drawer through QVE_DRAWER";
        SetProgramDrawer(drawer);
        char name[] = "/tmp/qve-reader-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        readerMessages.clear();
        Prefs.file.ImportCodePage = 1;   // the editor's own, unless a test says
        readerAnswer = 0;
        fileHooks.information = [](Document *, const char *body) { readerMessages.push_back(body); };
        fileHooks.question = [](Document *, const char *, const char *, const char *) { return readerAnswer; };
    }
    void TearDown() override
    {
        fileHooks = FileHooks{};
        std::filesystem::remove_all(folder);
        SetProgramDrawer(nullptr);
        EngineTest::TearDown();
    }
    // Writes bytes as the document's file.
    void PutFile(Document *d, const std::string &bytes, const std::string &name = "in.txt")
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        std::snprintf(d->directory, sizeof d->directory, "%s", folder.c_str());
        std::snprintf(d->fileName, sizeof d->fileName, "%s", name.c_str());
    }
    // Copies a file of tests/files/fixtures in as the document's file.
    void PutFixture(Document *d, const char *name)
    {
        const char *source = std::getenv("QVE_SOURCE_DIR");
        EXPECT_NE(source, nullptr);
        std::ifstream in(std::filesystem::path(source ? source : ".") / "tests/files/fixtures" / name,
                         std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        PutFile(d, std::string(std::istreambuf_iterator<char>(in), {}), name);
    }
};

// The bytes of one paragraph as its block positions give them.
inline std::string ParagraphBytes(const Paragraph *p)
{
    std::string s;
    MemoryBlock *b = p->firstBlock;
    uint32_t o = p->firstOffset;
    for (uint32_t i = 0; i < p->length && b; i++) {
        s += char(b->data[o]);
        if (i + 1 < p->length && !IncrementPosMB(b, o)) break;
    }
    return s;
}

inline std::vector<std::string> Paragraphs(const Document *d)
{
    std::vector<std::string> v;
    for (const Paragraph *p = d->firstPara; p; p = p->next) v.push_back(ParagraphBytes(p));
    return v;
}
