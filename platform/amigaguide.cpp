// The help viewer: a node's lines wrapped to the window, its links drawn as buttons that
// move to their nodes, and a way back through the nodes seen.
#include "platform/amigaguide.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/graphics_draw.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/utility.h"

namespace {

// Run calls this in place of WaitPort when the port is empty, then polls the port again. A hook
// may therefore return without a message, but one that returns at once makes the loop spin.
void (*waitHook)(Window *) = nullptr;
bool scripted = false;
// A copy rather than a pointer, because the database it comes from is gone once OpenAmigaGuide
// returns.
std::string lastNode;

// ---- Reading ----

bool ValidUtf8(const std::string &s)
{
    for (size_t i = 0; i < s.size();) {
        const auto c = uint8_t(s[i]);
        // The lead byte gives the length of the sequence and 0 marks a byte that cannot begin one.
        // A code-page 0xE9 followed by a blank announces three bytes, fails on the second and so
        // makes the whole text count as code-page bytes.
        const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // This must come before the loop below, which reads up to n - 1 bytes further on; a
        // sequence cut short by the end of the text fails here.
        if (!n || i + n > s.size()) return false;
        for (size_t k = 1; k < n; k++)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A word or a quoted text at p, moving p past it and the blanks after it.
std::string Word(const char *&p)
{
    while (*p == ' ' || *p == '\t') p++;
    std::string w;
    // A quoted text may hold blanks and braces, and without a closing quote it runs to the end of
    // the line. A bare word also stops at a brace, so "link Main}" yields "Main". With nothing
    // left the result is empty.
    if (*p == '"') {
        for (p++; *p && *p != '"'; p++) w += *p;
        if (*p == '"') p++;
    } else {
        while (*p && *p != ' ' && *p != '\t' && *p != '}') w += *p++;
    }
    while (*p == ' ' || *p == '\t') p++;
    return w;
}

// A line of a node: text with its escapes, links, and attribute commands left out.
std::vector<GuideSegment> ParseLine(const std::string &line)
{
    std::vector<GuideSegment> out;
    std::string text;
    for (const char *p = line.c_str(); *p;) {
        // Only these two pairs are escapes; a backslash before any other character stays in the
        // text.
        if (*p == '\\' && (p[1] == '@' || p[1] == '\\')) {
            text += p[1];
            p += 2;
        } else if (p[0] == '@' && p[1] == '{') {
            const char *q = p + 2;
            const char *close = std::strchr(q, '}');
            // Without a closing brace the @ is ordinary text, and the scan goes on with the
            // character after it.
            if (!close) {
                text += *p++;
                continue;
            }
            // Only a command that starts with a quoted label leaves a segment. Others, such as
            // @{b}, vanish, and the text on both sides of them stays one run because it is not
            // flushed here.
            if (*q == '"') {
                const std::string label = Word(q);
                const std::string command = Word(q);
                const std::string target = Word(q);
                // The text gathered so far goes out first, so that the segments keep the order of
                // the line.
                if (!text.empty()) out.push_back({text, ""}), text.clear();
                // Only links into this file lead anywhere; other commands show their label.
                out.push_back({label, Stricmp(command.c_str(), "link") == 0 ? target : ""});
            }
            p = close + 1;
        } else {
            text += *p++;
        }
    }
    // An empty line still gets one empty segment, so no parsed line is without segments.
    if (!text.empty() || out.empty()) out.push_back({text, ""});
    return out;
}

// ---- The window ----

struct Placed {
    // Window coordinates. Layout leaves y at 0 and Draw fills it in. The width matters for links
    // only, so it may be 0 for plain text.
    int32_t x, y, width;
    std::string text, link;
};

// The state of one open viewer. Its node pointers lead into db, which must outlive it and keep its
// nodes vector unchanged.
struct Viewer {
    const GuideDatabase *db;
    Window *window = nullptr;
    Gadget *glist = nullptr, *contents = nullptr, *retrace = nullptr;
    VisualInfo *vi = nullptr;
    const GuideNode *node = nullptr;
    // A stack of the nodes left behind, the latest at the back; Retrace pops it.
    std::vector<const GuideNode *> seen;
    std::vector<std::vector<Placed>> rows;
    int top = 0;                // the first row shown
    int32_t textTop = 0;        // where the rows begin in the window
    std::string title;
};

enum { GID_CONTENTS = 1, GID_RETRACE = 2 };

int32_t LineHeight(const Viewer &v) { return v.window->RPort->font ? v.window->RPort->font->ySize + 2 : 10; }
int32_t RowsShown(const Viewer &v)
{
    // With a height of 200, a bottom border of 2, textTop 40 and lines of 10 this gives 156 / 10 =
    // 15 whole rows. At least one row counts even in a window too low for it.
    return std::max<int32_t>(1, (v.window->Height - v.window->BorderBottom - v.textTop - 2) / LineHeight(v));
}

// The node's lines broken at blanks to the window's width; links stay whole.
void Layout(Viewer &v)
{
    RastPort *rp = v.window->RPort;
    const int32_t left = v.window->BorderLeft + 6, right = v.window->Width - v.window->BorderRight - 6;
    v.rows.clear();
    for (const auto &line : v.node->lines) {
        std::vector<Placed> row;
        int32_t x = left;
        auto next = [&] {
            v.rows.push_back(std::move(row));
            // A moved-from vector has no promised content, so it is emptied before it is used
            // again.
            row.clear();
            x = left;
        };
        for (const GuideSegment &s : line) {
            if (!s.link.empty()) {
                const int32_t w = TextLength(rp, s.text.c_str(), int32_t(s.text.size())) + 8;
                // The 8 pixels are the bevel's margin, 4 on each side. The test for x > left lets
                // an item wider than the window stand at the start of a row instead of leaving an
                // empty row before it.
                if (x + w > right && x > left) next();
                row.push_back({x, 0, w, s.text, s.link});
                x += w;
                continue;
            }
            size_t at = 0;
            while (at < s.text.size()) {
                // Searching from at + 1 leaves the blank at the front of each following piece, so
                // "go to it" becomes "go", " to" and " it", and every pass moves forward.
                size_t end = s.text.find(' ', at + 1);
                if (end == std::string::npos) end = s.text.size();
                const std::string word = s.text.substr(at, end - at);
                const int32_t w = TextLength(rp, word.c_str(), int32_t(word.size()));
                if (x + w > right && x > left) {
                    next();
                    // A piece that opens a wrapped row loses its leading blanks, and one made of
                    // blanks alone is dropped.
                    const size_t skip = word.find_first_not_of(' ');
                    if (skip == std::string::npos) {
                        at = end;
                        continue;
                    }
                    row.push_back({x, 0, 0, word.substr(skip), ""});
                    x += TextLength(rp, word.c_str() + skip, int32_t(word.size() - skip));
                } else {
                    row.push_back({x, 0, w, word, ""});
                    x += w;
                }
                at = end;
            }
        }
        // Each line of the node ends its row here, which also turns an empty line into a blank
        // row.
        next();
    }
}

void Draw(Viewer &v)
{
    Window *w = v.window;
    RastPort *rp = w->RPort;
    const Screen *s = w->WScreen;
    SetDrMd(rp, JAM2);
    SetAPen(rp, uint8_t(s->Pens[BACKGROUNDPEN]));
    RectFill(rp, w->BorderLeft, v.textTop, w->Width - w->BorderRight - 1, w->Height - w->BorderBottom - 1);
    const int32_t lh = LineHeight(v), shown = RowsShown(v);
    const int32_t baseline = rp->font ? rp->font->baseline : 6;
    for (int32_t r = 0; r < shown && v.top + r < int32_t(v.rows.size()); r++) {
        const int32_t y = v.textTop + 1 + r * lh;
        for (Placed &p : v.rows[size_t(v.top + r)]) {
            // LinkAt tests clicks against this value, so it holds only for the rows drawn last.
            p.y = y;
            // The bevel is exactly lh pixels high: with lh 10 and y 51 it covers 50 to 59, and the
            // next row's begins at 60. LinkAt uses the same span.
            if (!p.link.empty()) DrawBevel(rp, s, p.x, y - 1, p.x + p.width - 1, y + lh - 2, false);
            SetAPen(rp, uint8_t(s->Pens[TEXTPEN]));
            SetBPen(rp, uint8_t(s->Pens[BACKGROUNDPEN]));
            Move(rp, p.x + (p.link.empty() ? 0 : 4), y + baseline);
            Text(rp, p.text.c_str(), int32_t(p.text.size()));
        }
    }
}

void Show(Viewer &v, const GuideNode *node, bool remember)
{
    // The old node is pushed before it is replaced. Retrace passes false, otherwise going back
    // would add to the very stack it unwinds.
    if (remember && v.node) v.seen.push_back(v.node);
    v.node = node;
    v.top = 0;
    lastNode = node->name;
    // Everything from the first colon on is replaced, so "Help: Contents" becomes "Help: Printing"
    // instead of growing with each node.
    v.title = (v.title.substr(0, v.title.find(':')) + ": " + (node->title.empty() ? node->name : node->title));
    SetWindowTitles(v.window, v.title.c_str(), kTitleUnchanged);
    // Reads the stack, so any push or pop must already be done.
    GT_SetGadgetAttrs(v.retrace, v.window, nullptr, {{GA_Disabled, v.seen.empty()}});
    Layout(v);
    Draw(v);
}

// The link under a click in the text, or null.
const Placed *LinkAt(const Viewer &v, int32_t x, int32_t y)
{
    // Relies on the y values of the last Draw. The result points into v.rows and is good only
    // until the next Layout.
    const int32_t lh = LineHeight(v), shown = RowsShown(v);
    for (int32_t r = 0; r < shown && v.top + r < int32_t(v.rows.size()); r++)
        for (const Placed &p : v.rows[size_t(v.top + r)])
            if (!p.link.empty() && x >= p.x && x < p.x + p.width && y >= p.y - 1 && y < p.y - 1 + lh) return &p;
    return nullptr;
}

int32_t Run(const GuideDatabase &db, const GuideNode *start, Screen *screen, const char *baseName)
{
    Viewer v;
    v.db = &db;
    v.title = std::string(baseName ? baseName : db.name.c_str()) + ":";
    v.vi = GetVisualInfo(screen);
    Gadget *g = v.vi ? CreateContext(&v.glist) : nullptr;
    const int16_t fh = int16_t(screen->Font ? screen->Font->ySize : 8), fw = int16_t(screen->Font ? screen->Font->xSize : 8);
    // The window is not open yet, so its title bar is worked out from the screen: with a top
    // border of 2 and a font height of 8 the buttons begin at 14.
    const int16_t top = int16_t(screen->WBorTop + fh + 1 + 3), buttonW = int16_t(12 * fw), buttonH = int16_t(fh + 6);
    NewGadget ng{};
    ng.ng_VisualInfo = v.vi;
    ng.ng_Height = buttonH;
    ng.ng_Width = buttonW;
    ng.ng_TopEdge = top;
    ng.ng_Flags = PLACETEXT_IN;
    ng.ng_LeftEdge = int16_t(screen->WBorLeft + 4);
    ng.ng_GadgetText = "Contents";
    ng.ng_GadgetID = GID_CONTENTS;
    v.contents = g = CreateGadget(BUTTON_KIND, g, &ng, {});
    ng.ng_LeftEdge = int16_t(ng.ng_LeftEdge + buttonW + 4);
    ng.ng_GadgetText = "Retrace";
    ng.ng_GadgetID = GID_RETRACE;
    v.retrace = g = CreateGadget(BUTTON_KIND, g, &ng, {{GA_Disabled, 1}});
    NewWindow nw{};
    nw.Width = std::min<int32_t>(screen->Width, std::max<int32_t>(80 * fw, 320) + 16);
    // Centred below, this leaves one bar height free above and below the window.
    nw.Height = std::min<int32_t>(screen->Height, screen->Height - 2 * screen->BarHeight);
    nw.LeftEdge = (screen->Width - nw.Width) / 2;
    nw.TopEdge = (screen->Height - nw.Height) / 2;
    nw.Flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE;
    nw.IDCMPFlags = IDCMP_CLOSEWINDOW | IDCMP_GADGETUP | IDCMP_MOUSEBUTTONS | IDCMP_RAWKEY | IDCMP_VANILLAKEY |
                    IDCMP_REFRESHWINDOW;
    nw.Title = v.title.c_str();
    nw.Screen = screen;
    // The gadget calls are chained through g, so this one test stands for all the steps before it.
    v.window = g ? OpenWindow(&nw) : nullptr;
    if (!v.window) {
        FreeGadgets(v.glist);
        FreeVisualInfo(v.vi);
        return AG_NOWINDOW;
    }
    AddGList(v.window, v.glist, -1, -1, nullptr);
    RefreshGList(v.glist, v.window, nullptr, -1);
    // Must be set before Show, whose drawing starts at this height.
    v.textTop = top + buttonH + 4;
    Show(v, start, false);
    bool done = false;
    while (!done) {
        IntuiMessage *m = GT_GetIMsg(v.window->UserPort);
        if (!m) {
            if (waitHook) waitHook(v.window);
            else WaitPort(v.window->UserPort);
            continue;
        }
        // The fields are copied out because the message must not be read after the reply.
        const uint32_t cls = m->Class;
        const uint16_t code = m->Code;
        const int32_t x = m->MouseX, y = m->MouseY;
        const auto *gadget = static_cast<const Gadget *>(m->IAddress);
        GT_ReplyIMsg(m);
        switch (cls) {
        case IDCMP_CLOSEWINDOW: done = true; break;
        case IDCMP_VANILLAKEY:
            if (code == 27) done = true;
            break;
        case IDCMP_RAWKEY: {
            // The last top row that still fills the window: 40 rows with 15 shown give 25, and a
            // node that fits entirely gives 0.
            const int32_t most = std::max<int32_t>(0, int32_t(v.rows.size()) - RowsShown(v));
            const int32_t was = v.top;
            if (code == RAWKEY_DOWN) v.top = std::min(v.top + 1, most);
            else if (code == RAWKEY_UP) v.top = std::max(v.top - 1, 0);
            if (v.top != was) Draw(v);
            break;
        }
        case IDCMP_MOUSEBUTTONS:
            // Links act when the button is released, at the place of the release.
            if (code == (IECODE_LBUTTON | IECODE_UP_PREFIX)) {
                const Placed *link = LinkAt(v, x, y);
                // The node found lies in db, not in the rows, so it stays valid while Show
                // rebuilds them. A link to an unknown node beeps; a click on plain text does
                // nothing.
                const GuideNode *to = link ? FindGuideNode(db, link->link.c_str()) : nullptr;
                if (to) Show(v, to, true);
                else if (link) DisplayBeep(screen);
            }
            break;
        case IDCMP_GADGETUP:
            if (gadget && gadget->GadgetID == GID_CONTENTS) {
                if (const GuideNode *main = FindGuideNode(db, "Main")) Show(v, main, true);
            } else if (gadget && gadget->GadgetID == GID_RETRACE && !v.seen.empty()) {
                const GuideNode *back = v.seen.back();
                // Popped before Show, which disables Retrace once the stack is empty.
                v.seen.pop_back();
                Show(v, back, false);
            }
            break;
        case IDCMP_REFRESHWINDOW:
            GT_BeginRefresh(v.window);
            Draw(v);
            GT_EndRefresh(v.window, true);
            break;
        default: break;
        }
    }
    // The gadgets leave the window before it closes and are freed after that; the visual info they
    // were made with goes last.
    RemoveGList(v.window, v.glist, -1);
    CloseWindow(v.window);
    FreeGadgets(v.glist);
    FreeVisualInfo(v.vi);
    return AG_OK;
}

}  // namespace

bool ParseGuide(const std::string &text, GuideDatabase *db, std::string *error)
{
    *db = GuideDatabase{};
    const std::string bytes = ValidUtf8(text) ? Utf8ToCodePage(text) : text;
    std::istringstream in(bytes);
    std::string line;
    GuideNode *node = nullptr;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            // The very first line must carry the command, so even a blank line before it makes the
            // file fail.
            if (Strnicmp(line.c_str(), "@database", 9) != 0) {
                *error = "not a hypertext file: it does not begin with @database";
                return false;
            }
            const char *p = line.c_str() + 9;
            db->name = Word(p);
            continue;
        }
        // A line starting with @ but not @{ is a command. Those not handled below are dropped
        // rather than shown as text.
        if (!line.empty() && line[0] == '@' && (line.size() < 2 || line[1] != '{')) {
            const char *p = line.c_str() + 1;
            const std::string command = Word(p);
            if (Stricmp(command.c_str(), "node") == 0) {
                db->nodes.push_back(GuideNode{});
                // Adding a node may move the others in memory, so the pointer is taken afresh
                // after each push.
                node = &db->nodes.back();
                node->name = Word(p);
                node->title = Word(p);
            } else if (Stricmp(command.c_str(), "endnode") == 0) {
                // Text lines up to the next @node are now ignored. A new @node also ends the
                // previous one without this command.
                node = nullptr;
            } else if (node && Stricmp(command.c_str(), "title") == 0) {
                node->title = Word(p);
            }
            continue;
        }
        if (node) node->lines.push_back(ParseLine(line));
    }
    // Still set only when the text had no line at all.
    if (first) {
        *error = "not a hypertext file: it does not begin with @database";
        return false;
    }
    if (db->nodes.empty()) {
        *error = "the file holds no node";
        return false;
    }
    return true;
}

const GuideNode *FindGuideNode(const GuideDatabase &db, const char *name)
{
    // With duplicate names the first node in the file wins.
    for (const GuideNode &n : db.nodes)
        if (Stricmp(n.name.c_str(), name) == 0) return &n;
    return nullptr;
}

int32_t OpenAmigaGuide(const NewAmigaGuide *nag)
{
    if (!nag || !nag->nag_Name) return AG_NOFILE;
    std::ifstream file(HostPath(nag->nag_Name), std::ios::binary);
    if (!file) return AG_NOFILE;
    std::stringstream all;
    all << file.rdbuf();
    GuideDatabase db;
    std::string error;
    // The reason text is not passed on; the caller sees only AG_NOFILE.
    if (!ParseGuide(all.str(), &db, &error)) return AG_NOFILE;
    const GuideNode *node = FindGuideNode(db, nag->nag_Node ? nag->nag_Node : "Main");
    if (!node) return AG_NONODE;
    // Comes after the file and node checks, so scripted calls report those failures too, and
    // before any screen is needed.
    if (scripted) {
        lastNode = node->name;
        return AG_OK;
    }
    Screen *screen = nag->nag_Screen;
    if (!screen) {
        screen = LockPubScreen(nullptr);
        UnlockPubScreen(nullptr, screen);
    }
    if (!screen) return AG_NOWINDOW;
    return Run(db, node, screen, nag->nag_BaseName);
}

void SetAmigaGuideWaitHook(void (*wait)(Window *window)) { waitHook = wait; }
void SetAmigaGuideScripted(bool on) { scripted = on; }
// The reference follows later calls; a caller that needs the present name must copy it.
const std::string &LastAmigaGuideNode() { return lastNode; }
