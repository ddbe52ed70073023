// The special-character window: a modal window of its own showing the printable
// characters of the font at the cursor; clicks build up a string for insertion.
#include "shell/specialchars.h"

#include <cstring>

#include "dialogs/toolkit.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "platform/graphics.h"
#include "platform/graphics_draw.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "shell/requesters.h"
#include "shell/screen.h"

namespace {

char picked[ASCII_STRING_MAX + 1];

int CellWidth(const TextFont *font) { return font->xSize + 5; }
int CellHeight(const TextFont *font) { return font->ySize + 3; }

// The cell's box in the window: it starts 2 pixels right of the left border, at the top border.
void CellBox(const Window *w, const TextFont *font, int column, int row, int32_t *x0, int32_t *y0)
{
    *x0 = w->BorderLeft + 2 + column * CellWidth(font);
    *y0 = w->BorderTop + row * CellHeight(font);
}

void InvertCell(Window *w, const TextFont *font, int column, int row)
{
    int32_t x, y;
    CellBox(w, font, column, row, &x, &y);
    RectFill(w->RPort, x, y, x + CellWidth(font) - 1, y + CellHeight(font) - 1);
}

// The cell under a click, false outside the grid: there the row and column arithmetic
// would reach characters the grid does not show.
bool CellAt(const Window *w, const TextFont *font, int32_t x, int32_t y, int *column, int *row)
{
    const int32_t dx = x - w->BorderLeft - 2, dy = y - w->BorderTop;
    if (dx < 0 || dy < 0) return false;
    *column = int(dx / CellWidth(font));
    *row = int(dy / CellHeight(font));
    return *column < ASCII_COLUMNS && *row < ASCII_ROWS;
}

}  // namespace

uint8_t ASCIICellCharacter(int column, int row)
{
    if (column < 0 || column >= ASCII_COLUMNS || row < 0 || row >= ASCII_ROWS) return 0;
    // Rows 0-2 are the blocks 1-3 of 32 characters, rows 3-5 the blocks 5-7.
    return uint8_t(column + 32 * ((row + row / 3 + 1) % 8));
}

void DrawASCIIWindow(Window *window, TextFont *font)
{
    if (!window || !font) return;
    RastPort *rp = window->RPort;
    SetDrMd(rp, JAM2);
    SetAPen(rp, 2);
    RectFill(rp, window->BorderLeft, window->BorderTop, window->Width - window->BorderRight - 1,
             window->Height - window->BorderBottom - 1);
    SetFont(rp, font);
    SetAPen(rp, 1);
    SetBPen(rp, 2);
    for (int row = 0; row < ASCII_ROWS; row++)
        for (int column = 0; column < ASCII_COLUMNS; column++) {
            const uint8_t c = ASCIICellCharacter(column, row);
            Move(rp, window->BorderLeft + 4 + column * CellWidth(font),
                 font->baseline + window->BorderTop + 2 + row * CellHeight(font));
            Text(rp, reinterpret_cast<const char *>(&c), 1);
        }
}

const char *InsertLetterProc(Document *doc)
{
    // 1. An empty string, and the font of the character style at the block's start or the cursor.
    picked[0] = 0;
    struct Screen *scr = doc && doc->win.window ? doc->win.window->WScreen : ::Screen;
    if (!scr) return nullptr;
    const Location &at = doc && doc->blockMarked ? doc->locs[LOC_BLOCKSTART] : doc ? doc->locs[LOC_CURSOR] : Location{};
    TextFont *font = at.run && at.run->font ? at.run->font->screenFont : nullptr;
    TextFont *fallback = nullptr;
    auto useFallback = [&] {
        if (!fallback) fallback = OpenFont(&topaz);
        font = fallback;
    };
    if (!font) useFallback();
    if (!font) return nullptr;
    // 2. The window's size from the font, or the fallback's fixed size when it would not fit.
    const int32_t screenFont = scr->Font ? scr->Font->ySize : 8;
    const int32_t bordersX = scr->WBorLeft + scr->WBorRight, bordersY = scr->WBorTop + scr->WBorBottom;
    int32_t width = ASCII_COLUMNS * font->xSize + bordersX + 164;
    int32_t height = ASCII_ROWS * font->ySize + bordersY + screenFont + 22;
    if (width > scr->Width - 4 || height > scr->Height - 4) {
        useFallback();
        if (!font) return nullptr;
        width = bordersX + 420;
        height = bordersY + screenFont + 70;
    }
    NewWindow nw{};
    nw.LeftEdge = (scr->Width - width) / 2;
    nw.TopEdge = (scr->Height - height) / 2;
    nw.Width = width;
    nw.Height = height;
    nw.Flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE;
    nw.IDCMPFlags = IDCMP_MOUSEBUTTONS | IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_ACTIVEWINDOW |
                    IDCMP_INACTIVEWINDOW | IDCMP_CHANGEWINDOW;
    nw.Title = GS(220);
    nw.Screen = scr;
    Window *w = OpenWindow(&nw);
    if (!w) {
        if (fallback) CloseFont(fallback);
        return nullptr;
    }
    // 3. The grid; cells are then marked by complementing pen 1.
    DrawASCIIWindow(w, font);
    SetDrMd(w->RPort, COMPLEMENT);
    SetAPen(w->RPort, 1);
    BlockAllWindows(1);
    // 4. Picking until the window is closed, confirmed or cancelled.
    int length = 0, downColumn = -1, downRow = -1;
    bool done = false, cancelled = false;
    while (!done) {
        auto *msg = reinterpret_cast<IntuiMessage *>(GetMsg(w->UserPort));
        if (!msg) {
            WaitDialog(w);
            continue;
        }
        const uint32_t cls = msg->Class;
        const uint16_t code = msg->Code;
        const int32_t x = msg->MouseX, y = msg->MouseY;
        ReplyMsg(&msg->ExecMessage);
        switch (cls) {
        case IDCMP_MOUSEBUTTONS:
            if (length >= ASCII_STRING_MAX) {
                // Once a pick, not again for its release.
                if (!(code & IECODE_UP_PREFIX)) BeepEditor();
            } else if (code == IECODE_LBUTTON) {
                int column, row;
                if (CellAt(w, font, x, y, &column, &row)) {
                    downColumn = column;
                    downRow = row;
                    InvertCell(w, font, column, row);
                }
            } else if (code == (IECODE_LBUTTON | IECODE_UP_PREFIX) && downColumn >= 0) {
                picked[length++] = char(ASCIICellCharacter(downColumn, downRow));
                picked[length] = 0;
                SetWindowTitles(w, picked, kTitleUnchanged);
                InvertCell(w, font, downColumn, downRow);
                downColumn = downRow = -1;
            }
            break;
        case IDCMP_CLOSEWINDOW: done = true; break;
        case IDCMP_RAWKEY:
            if (code == RAWKEY_RETURN || code == RAWKEY_ENTER) done = true;
            else if (code == RAWKEY_ESC) done = cancelled = true;
            else if (code == RAWKEY_BACKSPACE && length > 0) {
                picked[--length] = 0;
                SetWindowTitles(w, length ? picked : GS(220), kTitleUnchanged);
            }
            break;
        default: break;
        }
    }
    // 5. The other windows back, and the string unless cancelled or empty.
    BlockAllWindows(0);
    CloseWindow(w);
    if (fallback) CloseFont(fallback);
    return !cancelled && length > 0 ? picked : nullptr;
}
