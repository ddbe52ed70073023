/*
 * Writes clips to numbered clipboard units and reads them back, checking that emptying one unit
 * replaces its clip and leaves the next alone. The runtime folder stands for the whole test,
 * because every open, write and read happens while it exists.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/clipboard.h"
#include "platform/clipboard.h"
#include "tests/platform/runtime_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadUnit(int32_t unit)
{
    ClipboardHandle *clip = OpenClipboard(unit);
    std::string out;
    char buffer[64];
    int32_t n;
    while ((n = ReadClipboard(clip, buffer, sizeof buffer)) > 0) out.append(buffer, size_t(n));
    CloseClipboard(clip);
    return out;
}

}  // namespace

TEST(EmptyClip, ReplacesAUnitsClipWithAnEmptyCatalogue) {
    const TestRuntimeFolder runtime;
    ClipboardHandle *clip = OpenClipboard(205);
    const std::vector<uint8_t> text = PlainTextClip("deleted block");
    ASSERT_EQ(WriteClipboard(clip, text.data(), text.size()), 0);
    CloseClipboard(clip);
    WriteEmptyClip(205);
    // The literal is split after \x04 because the C of CLIP would otherwise be read as another hex
    // digit.
    EXPECT_EQ(ReadUnit(205), std::string("CAT \0\0\0\x04" "CLIP", 12));
    EXPECT_EQ(ReadUnit(206), "") << "other units untouched";
    WriteEmptyClip(3);   // no such unit: nothing happens
}
