// requesters_pointers.cpp: the special pointers of the rulers and frames. Each is drawn
// here as rows of pens (. clear, 1 to 3 the pointer's colours), 16 pixels wide, and made
// once into the system's sprite data: two words of position control, two words a row
// (the two planes), two words of end.
#include <cstring>
#include <vector>

#include "platform/intuition.h"
#include "shell/requesters.h"
#include "shell/startup.h"

namespace {

// Kinds 2 to 14, in kind order.
const char *const kArt[13][16] = {
    {"3333333.........", ".31113..........", "..313...........", "...3............",
     "................"},   // 2 first-line left margin: a triangle pointing down
    {"...3............", "..313...........", ".31113..........", "3333333.........",
     "................"},   // 3 other lines: pointing up
    {"....3...........", "...33...........", "..313...........", ".3113...........", "31113...........",
     ".3113...........", "..313...........", "...33...........", "....3..........."},   // 4 right margin
    {"...3............", "...3............", "...3............", "..333...........", ".31113..........",
     "3111113.........", "3333333........."},   // 5 tab stop
    {"...3............", "...3............", "...3............", "...3............", "...3333333......",
     "...3333333......"},   // 6 left tab
    {"........3.......", "........3.......", "........3.......", "........3.......", "..3333333.......",
     "..3333333......."},   // 7 right tab
    {"...3............", "...3............", "...3............", "...3............", "3333333.........",
     "3333333........."},   // 8 centre tab
    {"...3............", "...3............", "...3............", "...3.3..........", "3333333.........",
     "3333333........."},   // 9 decimal tab
    {"...3............", "...3............", "...3............", "...3............"},   // 10 column line
    {"..333...........", "..333...........", "..333...........", "..333..........."},   // 11 thicker
    {"...3............", "................", "...3............", "................"},   // 12 dotted
    {"..3.3...........", "..3.3...........", "..3.3...........", "..3.3..........."},   // 13 double
    {"3333333.........", "...3............", "...3............", "...3............"},   // 14 handle
};
// Rows of each kind as the system gives them: 8, 8, 14, 16, then 10 for the tabs and 16 for
// the column lines.
const int kRows[13] = {8, 8, 14, 16, 10, 10, 10, 10, 16, 16, 16, 16, 16};
// Below the image, after an empty row, the guide line down the page.
constexpr int kGuideRows = 254;

struct Sprite {
    std::vector<uint16_t> data;
    int rows = 0;
};

Sprite Make(int kind, bool guide)
{
    Sprite s;
    const int art = kind - 2;
    s.rows = guide ? kGuideRows : kRows[art];
    s.data.assign(size_t(2 + 2 * s.rows + 2), 0);
    for (int y = 0; y < s.rows; y++) {
        uint16_t p0 = 0, p1 = 0;
        const char *row = y < kRows[art] && y < 16 ? kArt[art][y] : nullptr;
        for (int x = 0; row && x < 16 && row[x]; x++) {
            const int pen = row[x] == '.' ? 0 : row[x] - '0';
            if (pen & 1) p0 |= uint16_t(0x8000 >> x);
            if (pen & 2) p1 |= uint16_t(0x8000 >> x);
        }
        // The dotted line: the fourth pixel from the left in the second plane, every other row.
        if (guide && y > kRows[art] && (y - kRows[art]) % 2 == 1) p1 |= uint16_t(0x8000 >> 3);
        s.data[size_t(2 + 2 * y)] = p0;
        s.data[size_t(3 + 2 * y)] = p1;
    }
    return s;
}

const Sprite &SpriteOf(int kind, bool guide)
{
    static Sprite made[2][15];
    Sprite &s = made[guide][kind];
    if (s.data.empty()) s = Make(kind, guide);
    return s;
}

}  // namespace

void SetSpecPointer(Window *window, int kind)
{
    if (!window) return;
    if (kind <= 0 || kind > 14) {
        ClearPointer(window);
        return;
    }
    if (kind == 1) {
        SetBusyPointer(window, true);
        return;
    }
    // From system version 39 the pointer drags its guide line down the page.
    const Sprite &s = SpriteOf(kind, KickStart >= 39);
    SetBusyPointer(window, false);
    SetPointer(window, s.data.data(), s.rows, 16, -4, 0);
}
