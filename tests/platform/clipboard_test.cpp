#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/host/host.h"
#include "platform/iffparse.h"
#include "tests/platform/catalog_files.h"
#include "tests/platform/runtime_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The sanitizer's allocation hook, present only in sanitized builds: the largest block
// asked for while a watch is on.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *)) __attribute__((weak));
bool watchingAllocations = false;
size_t largestAllocation = 0;

// A private runtime folder of the test's own.
struct Clipboard : ::testing::Test {
    TestRuntimeFolder folder;
    const fs::path runtime = folder.path;
    void SetUp() override { HostSetClipboard(""); }
    // The unit's clip written as one IFF image, through the IFF writer.
    int32_t WriteClip(int32_t unit, const std::string &image)
    {
        ClipboardHandle *clip = OpenClipboard(unit);
        if (!clip) return -100;
        const int32_t result = WriteClipboard(clip, image.data(), image.size());
        CloseClipboard(clip);
        return result;
    }
    std::string ReadClip(int32_t unit)
    {
        ClipboardHandle *clip = OpenClipboard(unit);
        if (!clip) return "no unit";
        std::string out;
        char buffer[7];   // small pieces: reads continue where they stopped
        int32_t n;
        while ((n = ReadClipboard(clip, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
        CloseClipboard(clip);
        return out;
    }
};

const std::string kNative = Chunk("CAT ", "CLIP" + Form("QVED", Chunk("TEXT", "x")) +
                                              Form("FTXT", Chunk("CHRS", Utf8ToCodePage("kůň"))));

}  // namespace

TEST_F(Clipboard, UnitsAreFilesOfTheUsersOwnReplacedWhole) {
    for (int32_t unit : {1, 199, 208, -1}) EXPECT_EQ(OpenClipboard(unit), nullptr) << unit;
    EXPECT_EQ(ReadClip(203), "") << "a unit never written reads as nothing";
    // An IFF image written to a private unit comes back from another handle, whole.
    ClipboardHandle *clip = OpenClipboard(203);
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = intptr_t(clip);
    InitIFFasClip(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('C', 'L', 'I', 'P'), ID_CAT, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('Q', 'V', 'E', 'D'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(PushChunk(iff, 0, MAKE_ID('T', 'E', 'X', 'T'), 1), 0);
    ASSERT_EQ(WriteChunkBytes(iff, "x", 1), 1);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('F', 'T', 'X', 'T'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    const std::string text = Utf8ToCodePage("kůň");
    ASSERT_EQ(PushChunk(iff, 0, MAKE_ID('C', 'H', 'R', 'S'), int32_t(text.size())), 0);
    ASSERT_EQ(WriteChunkBytes(iff, text.data(), int32_t(text.size())), int32_t(text.size()));
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    CloseIFF(iff);
    FreeIFF(iff);
    CloseClipboard(clip);
    EXPECT_EQ(ReadClip(203), kNative);
    EXPECT_EQ(ReadClip(204), "") << "units are apart";
    const fs::path folder = runtime / "qveditor";
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary file left";
    EXPECT_EQ(HostGetClipboard(), "") << "a private unit never reaches the desktop";

    // A clip the disk does not take keeps the old one.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old, tight;
    getrlimit(RLIMIT_FSIZE, &old);
    tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const int32_t result = WriteClip(203, Form("FTXT", Chunk("CHRS", std::string(100, 'y'))));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadClip(203), kNative);
}

TEST_F(Clipboard, AFolderOthersCouldReachIsNotUsed) {
    const fs::path folder = runtime / "qveditor";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(RuntimeFolder(), "");
    EXPECT_EQ(OpenClipboard(0), nullptr);
    fs::remove(folder);
    fs::create_directory_symlink(runtime, folder);
    EXPECT_EQ(RuntimeFolder(), "") << "a link in place of the folder";
}

TEST_F(Clipboard, UnitZeroTradesItsPlainTextWithTheDesktop) {
    // 1. The program's clip gives the desktop its FTXT text, in UTF-8.
    ASSERT_EQ(WriteClip(0, kNative), 0);
    EXPECT_EQ(HostGetClipboard(), "kůň");
    // 2. While the desktop still shows that text, the program reads its own clip back.
    EXPECT_EQ(ReadClip(0), kNative);
    // 3. Another program copied: unit 0 holds that text as plain text in the code page.
    HostSetClipboard("Příliš žluťoučký kůň\n");
    const std::string pasted = ReadClip(0);
    std::string text;
    ASSERT_TRUE(ClipPlainText(Bytes(pasted), text));
    EXPECT_EQ(text, Utf8ToCodePage("Příliš žluťoučký kůň\n"));
    EXPECT_EQ(pasted.substr(8, 4), "FTXT");
    // 4. A clip without plain text leaves the desktop's text as it was, and is itself what
    //    unit 0 reads until the desktop changes again.
    const std::string native = Form("QVED", Chunk("TEXT", "x"));
    ASSERT_EQ(WriteClip(0, native), 0);
    EXPECT_EQ(HostGetClipboard(), "Příliš žluťoučký kůň\n");
    EXPECT_EQ(ReadClip(0), native);
    HostSetClipboard("jiný text");
    ASSERT_TRUE(ClipPlainText(Bytes(ReadClip(0)), text));
    EXPECT_EQ(text, Utf8ToCodePage("jiný text"));
}

TEST(ClipText, TakesTheFirstPlainTextFormOfAClip) {
    struct Case { const char *name; std::string clip; bool found; std::string text; };
    const Case cases[] = {
        {"after the native form", kNative, true, Utf8ToCodePage("kůň")},
        {"chunks joined, a zero byte dropped", Form("FTXT", Chunk("CHRS", "ab") + Chunk("FONS", "f") +
                                                             Chunk("CHRS", std::string("c\0d", 3))),
         true, "abcd"},
        {"only the first form", Chunk("CAT ", "CLIP" + Form("FTXT", Chunk("CHRS", "one")) +
                                                  Form("FTXT", Chunk("CHRS", "two"))),
         true, "one"},
        {"no plain text", Form("QVED", Chunk("TEXT", "x")), false, ""},
        {"cut short", kNative.substr(0, kNative.size() - 3), false, ""},
        {"not IFF", "hello world", false, ""},
    };
    for (const Case &c : cases) {
        std::string text = "stale";
        EXPECT_EQ(ClipPlainText(Bytes(c.clip), text), c.found) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
    std::string back;
    ASSERT_TRUE(ClipPlainText(PlainTextClip("text"), back));
    EXPECT_EQ(back, "text");
    // Random bytes never crash the reader.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; i++) {
        std::string clip = kNative.substr(0, random() % kNative.size());
        for (char &b : clip)
            if (random() % 6 == 0) b = char(random());
        ClipPlainText(Bytes(clip), back);
    }
}

// A chunk that claims more than the clip holds is read as far as the clip goes: a few bytes
// never cost the memory they claim, and the form they cut short has no text.
TEST(ClipText, AChunkClaimingMoreThanTheClipAllocatesNoMore) {
    if (!__sanitizer_install_malloc_and_free_hooks) GTEST_SKIP() << "needs the sanitizer's allocation hooks";
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(
        [](const volatile void *, size_t size) {
            if (watchingAllocations) largestAllocation = std::max(largestAllocation, size);
        },
        [](const volatile void *) {});
    ASSERT_TRUE(installed);
    static const char claim[] = "FORM\x24\0\0\x1c" "FTXT" "CHRS\x06\0\0\0" "abc";   // 100 MB in 23 bytes
    const std::string clip(claim, sizeof claim - 1);
    std::string text = "stale";
    largestAllocation = 0;
    watchingAllocations = true;
    const bool found = ClipPlainText(Bytes(clip), text);
    watchingAllocations = false;
    EXPECT_FALSE(found);
    EXPECT_EQ(text, "");
    EXPECT_LT(largestAllocation, size_t(1) << 20);
}
