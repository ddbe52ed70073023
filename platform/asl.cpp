// The standard requesters as windows of our own: a list view over fields and a row of
// buttons, run modally on the window's port until confirmed or cancelled.
#include "platform/asl.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/fontmap.h"
#include "platform/gadtools.h"
#include "platform/graphics_draw.h"
#include "platform/intuition.h"
#include "platform/keymap.h"
#include "platform/locale.h"

namespace {

// AslRequest clears this at its start, and FinishForm sets it when the gadget chain could not be
// made. It therefore tells of the latest request alone.
bool lastFailedForMemory = false;
// While set, AslRequest opens no window and takes its results from fileAnswers.
bool scripted = false;
// Called by NextEvent in place of WaitPort while the port is empty. It must in the end bring a
// message to the window, or the loop there keeps calling it.
void (*waitHook)(Window *) = nullptr;
// Answers for scripted file requests, used up from the front; an entry without a value stands for
// a cancelled request.
std::deque<std::optional<std::pair<std::string, std::string>>> fileAnswers;

// What the file requester says of an entry whose name the code page cannot hold.
const char *const kUnreachable = "The name holds characters the editor cannot write.\nRename the file to open it.";

// The requesters' own texts, in the language of the locale they were given.
const char *Say(const AslHeader &h, const char *english)
{
    static const char *const czech[][2] = {
        {"Open", "Otevřít"}, {"Save", "Uložit"},   {"Parent", "Nadřazený"}, {"Cancel", "Zrušit"},
        {"Pattern", "Vzor"}, {"Drawer", "Adresář"}, {"File", "Soubor"},      {"Size", "Velikost"},
        {"Width", "Šířka"},  {"Height", "Výška"},   {"Depth", "Hloubka"},    {"Overscan", "Přesah"},
        {"AutoScroll", "Posun obrazovky"}, {"OK", "Dobrá"},
        {kUnreachable, "Název obsahuje znaky, které editor neumí zapsat.\nSoubor přejmenujte, chcete-li jej otevřít."},
    };
    // Conversions are made on first use and kept for the program's life, since callers hold the
    // bare pointers in gadgets and requester texts. The vector is sized once and must not grow, as
    // that could move short strings.
    static std::vector<std::string> converted(std::size(czech));
    if (!h.czech) return english;
    for (size_t i = 0; i < std::size(czech); i++) {
        // The English text itself is the key, compared by content, so a changed wording at a
        // caller needs the same change in the table. A text without a row comes back in English.
        if (std::strcmp(czech[i][0], english) != 0) continue;
        if (converted[i].empty()) converted[i] = Utf8ToCodePage(czech[i][1]);
        return converted[i].c_str();
    }
    return english;
}

// ---- Patterns ----

// Letters of the code page in one case: ASCII, and the KOI8 letters (upper case 0x20 higher).
uint8_t Fold(char c)
{
    // Plain char may be signed, and the KOI8 bounds below would then never be met; the comparison
    // needs the unsigned byte.
    const uint8_t b = uint8_t(c);
    // Both ranges fold to upper case: 'q' (0x71) becomes 'Q' (0x51), and 0xC1 becomes 0xE1. Bytes
    // already in upper case pass through unchanged.
    if (b >= 'a' && b <= 'z') return uint8_t(b - 32);
    if (b >= 0xC0 && b <= 0xDF) return uint8_t(b + 0x20);
    return b;
}

// The end of the one element at p: a character, "?", "#" with its element, or a group.
const char *ElementEnd(const char *p)
{
    // "#" takes in the element after it, so "#?" ends two characters on and "#(a|b)" ends behind
    // the bracket.
    if (*p == '#') return ElementEnd(p + 1);
    if (*p == '(') {
        int depth = 0;
        for (; *p; p++) {
            if (*p == '(') depth++;
            else if (*p == ')' && --depth == 0) return p + 1;
        }
        return p;
    }
    // At the terminating zero the end is p itself, so the scan never steps beyond the string.
    return *p ? p + 1 : p;
}

// Declared ahead because MatchOne and Match call each other: a group's alternatives are whole
// patterns in their own right.
bool Match(const char *p, const char *pEnd, const char *s);

// Whether one element [p, e) matches exactly the characters [s, t).
bool MatchOne(const char *p, const char *e, const char *s, const char *t)
{
    if (*p == '(') {
        // The alternatives between the brackets, split at the top level.
        const char *start = p + 1, *close = e - 1;
        // Only a bar at depth 0 splits the group: "(a|(b|c))" gives the alternatives "a" and
        // "(b|c)", and the inner group is split when Match meets it in turn.
        int depth = 0;
        for (const char *q = start; q <= close; q++) {
            if (q == close || (*q == '|' && depth == 0)) {
                // Both pieces are copied because Match and ElementEnd read up to a terminating
                // zero, which a slice of the pattern or of the name does not have.
                std::string alt(start, q), sub(s, t);
                if (Match(alt.c_str(), alt.c_str() + alt.size(), sub.c_str())) return true;
                start = q + 1;
            } else if (*q == '(') depth++;
            else if (*q == ')') depth--;
        }
        return false;
    }
    // Outside a group an element stands for exactly one character, so an empty or longer stretch
    // of the name cannot match it.
    if (t - s != 1) return false;
    return *p == '?' || Fold(*p) == Fold(*s);
}

// Matches by backtracking: the first element is tried on growing stretches of s, and the rest of
// the pattern must fit what remains. For "#?.info" on "a.info", zero copies fail because '.' is
// not 'a'; one copy takes "a", and the same pattern tried on ".info" then succeeds with zero
// copies.
bool Match(const char *p, const char *pEnd, const char *s)
{
    // The whole name has to be used up; a pattern that fits only its beginning does not match.
    if (p == pEnd) return *s == 0;
    const char *e = ElementEnd(p);
    const size_t left = std::strlen(s);
    if (*p == '#') {
        // Any number of the element, then the rest.
        if (Match(e, pEnd, s)) return true;
        // Starting at one character makes each repetition shorten s, so the recursion ends even
        // when the repeated element is a group with an empty alternative. The pattern stays at p,
        // which allows further copies.
        for (size_t n = 1; n <= left; n++)
            if (MatchOne(p + 1, e, s, s + n) && Match(p, pEnd, s + n)) return true;
        return false;
    }
    // A group may match nothing, as "(|x)" does, so it also gets the empty stretch; other elements
    // need a character.
    for (size_t n = (*p == '(' ? 0 : 1); n <= left; n++)
        if (MatchOne(p, e, s, s + n) && Match(e, pEnd, s + n)) return true;
    return false;
}

// ---- The window of a requester ----

enum { G_LIST, G_PATTERN, G_DRAWER, G_FILE, G_POSITIVE, G_PARENT, G_NEGATIVE, G_COUNT };
// The three sets of IDs share fixed places: the list is 0, the confirming button 4 and the
// cancelling one 6. AddList, SetLabels and Pick count on the list being 0, and the highest ID,
// S_AUTOSCROLL at 7, is the last that fits Form::gadgets.
enum { F_LIST, F_SIZE, F_POSITIVE = 4, F_NEGATIVE = 6 };
enum { S_LIST, S_WIDTH, S_HEIGHT, S_DEPTH, S_POSITIVE, S_OVERSCAN, S_NEGATIVE, S_AUTOSCROLL, S_COUNT };

char topazName[] = "topaz.font";
const TextAttr kTopaz8{topazName, 8, 0, 0};

// State of one requester window while it is built and run. The order is BeginForm, the Add calls,
// FinishForm, then SetLabels and the event loop, and CloseForm last. It holds pointers into
// itself, from nodes to labels and from list to nodes, so it must not be copied or moved while the
// list is in use.
struct Form {
    Screen *screen;
    const TextAttr *font = nullptr;     // of the gadgets; null: the screen's
    Window *window = nullptr;
    // glist is the head that is attached and freed; last is the tail to which the next gadget is
    // linked. A null last marks a failed build.
    Gadget *glist = nullptr, *last = nullptr;
    // Indexed by gadget ID; an entry stays null when that gadget was not added, as with the
    // pattern field when patterns are off.
    Gadget *gadgets[8] = {};
    VisualInfo *vi = nullptr;
    int16_t fw = 8, fh = 8;
    int16_t left = 0, top = 0, width = 0;   // the inner area's left, the next row, its width
    // Each node's name points into labels, so the two are replaced together, in SetLabels.
    std::vector<Node> nodes;
    std::vector<std::string> labels;
    List list{};
};

// Sizes from the screen's font, or from topaz 8 when a window of about lines rows would not
// fit the screen in it; the box starts below the title bar, which has the screen's font.
void BeginForm(Form &f, Screen *screen, int16_t width, int lines)
{
    f.screen = screen;
    // Kept apart from fh because the title bar still has the screen font's height after the
    // gadgets fall back to topaz 8.
    const int16_t barHeight = int16_t(screen->Font ? screen->Font->ySize : 8);
    if (screen->Font) {
        f.fw = int16_t(std::max<int>(screen->Font->xSize, 4));
        f.fh = int16_t(std::max<int>(screen->Font->ySize, 6));
    }
    // An estimate made before any gadget exists. With an 8 by 8 font and 15 lines it asks for 34 *
    // 8 + 8 = 280 by 15 * 11 + 8 + 1 + 16 = 190 pixels, plus the window borders. OpenForm checks
    // the true size later.
    const int32_t wide = 34 * f.fw + 8 + screen->WBorLeft + screen->WBorRight;
    const int32_t high = lines * (f.fh + 3) + screen->WBorTop + barHeight + 1 + screen->WBorBottom + 16;
    if (wide > screen->Width || high > screen->Height) {
        f.fw = f.fh = 8;
        f.font = &kTopaz8;
    }
    f.left = int16_t(screen->WBorLeft + 4);
    f.top = int16_t(screen->WBorTop + barHeight + 1 + 4);
    // At least 34 characters wide, however narrow a window was asked for, so that labels, fields
    // and buttons have room.
    f.width = int16_t(std::max<int>(width, 34 * f.fw));
    f.vi = GetVisualInfo(screen);
    // Without visual information or a context, last stays null; the Add calls then do nothing and
    // FinishForm reports the failure.
    f.last = f.vi ? CreateContext(&f.glist) : nullptr;
}

// Six pixels above the font height, so 14 for an 8-pixel font; fields and buttons share it.
int16_t RowHeight(const Form &f) { return int16_t(f.fh + 6); }

// Links one gadget to the end of the chain and files it under its ID. After a failure last is null
// and later calls return at once, so callers can add everything and leave the one check to
// OpenForm.
void Add(Form &f, int id, uint32_t kind, int16_t x, int16_t y, int16_t w, int16_t h, const char *label, uint32_t place,
         std::initializer_list<TagItem> tags)
{
    if (!f.last) return;
    NewGadget ng{};
    ng.ng_LeftEdge = x;
    ng.ng_TopEdge = y;
    ng.ng_Width = w;
    ng.ng_Height = h;
    ng.ng_GadgetText = label;
    ng.ng_GadgetID = uint16_t(id);
    ng.ng_Flags = place;
    ng.ng_VisualInfo = f.vi;
    ng.ng_TextAttr = f.font;
    f.last = CreateGadget(kind, f.last, &ng, tags);
    f.gadgets[id] = f.last;
}

// A field on a row of its own, its label at the left.
void AddField(Form &f, int id, uint32_t kind, const char *label, std::initializer_list<TagItem> tags)
{
    // Nine characters are set aside for the label, which PLACETEXT_LEFT puts to the left of the
    // gadget's own box.
    const int16_t labelWidth = int16_t(9 * f.fw);
    Add(f, id, kind, int16_t(f.left + labelWidth), f.top, int16_t(f.width - labelWidth), RowHeight(f), label,
        PLACETEXT_LEFT, tags);
    // top is the running position for the next row; a gadget placed with Add directly needs its
    // caller to move it on.
    f.top = int16_t(f.top + RowHeight(f) + 2);
}

// The buttons of the bottom row: the first at the left, the last at the right, one between.
void AddButtons(Form &f, const int *ids, const char *const *texts, int count)
{
    // Twelve characters wide, or less so that all fit. With an inner width of 272, an 8-pixel font
    // and three buttons this is min(96, 264 / 3) = 88, and the buttons start 0, 92 and 184 pixels
    // from the left.
    const int16_t w = int16_t(std::min<int>(12 * f.fw, (f.width - 8) / count));
    for (int i = 0; i < count; i++) {
        // A single button is handled apart because the spacing divides by count - 1.
        const int16_t x =
            count == 1 ? f.left : int16_t(f.left + int32_t(f.width - w) * i / (count - 1));
        Add(f, ids[i], BUTTON_KIND, x, f.top, w, RowHeight(f), texts[i], PLACETEXT_IN, {});
    }
    // After the last row, top is the lower end of the contents, from which OpenForm takes the
    // window's height.
    f.top = int16_t(f.top + RowHeight(f) + 4);
}

// Replaces the rows of the list view. The gadget is left detached, so the caller must hand it
// &f.list again with GTLV_Labels afterwards.
void SetLabels(Form &f, std::vector<std::string> labels)
{
    // ~0 detaches the old list first: the gadget still refers to nodes and strings that the next
    // lines free.
    if (f.window && f.gadgets[0]) GT_SetGadgetAttrs(f.gadgets[0], f.window, nullptr, {{GTLV_Labels, ~uintptr_t(0)}});
    f.labels = std::move(labels);
    // The nodes get their full number before any are linked, since a later growth of the vector
    // would move them and leave the links dangling.
    f.nodes.assign(f.labels.size(), Node{});
    for (size_t i = 0; i < f.nodes.size(); i++) {
        f.nodes[i].ln_Name = f.labels[i].c_str();
        f.nodes[i].ln_Succ = i + 1 < f.nodes.size() ? &f.nodes[i + 1] : nullptr;
        f.nodes[i].ln_Pred = i ? &f.nodes[i - 1] : nullptr;
    }
    // The links at both ends are null, and an empty list has null for head and tail.
    f.list.lh_Head = f.nodes.empty() ? nullptr : &f.nodes.front();
    f.list.lh_Tail = f.nodes.empty() ? nullptr : &f.nodes.back();
}

// Opens the window at the box asked for, moved onto the screen; false when it could not be made.
bool OpenForm(Form &f, const AslHeader &h)
{
    // One test covers the visual information, the context and every gadget, as any failure among
    // them leaves last null.
    if (!f.last) return false;
    // Eight pixels for the margins of four on either side, then the borders; the height needs only
    // the lower border, as top already counts from the window's upper edge.
    const int32_t width = f.width + 8 + f.screen->WBorLeft + f.screen->WBorRight;
    const int32_t height = f.top + f.screen->WBorBottom;
    // This must come before the clamps below, whose upper bound would otherwise be negative and so
    // less than the lower one, which std::clamp does not allow.
    if (width > f.screen->Width || height > f.screen->Height) return false;
    NewWindow nw{};
    nw.Width = width;
    nw.Height = height;
    // Zero means no position was asked for and centres the window: 290 pixels on a 640-pixel
    // screen start at 175. Other values are moved until the whole window is on the screen.
    nw.LeftEdge = std::clamp<int32_t>(h.initLeft ? h.initLeft : (f.screen->Width - width) / 2, 0,
                                      f.screen->Width - width);
    nw.TopEdge = std::clamp<int32_t>(h.initTop ? h.initTop : (f.screen->Height - height) / 2, 0,
                                     f.screen->Height - height);
    nw.Flags = WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET | WFLG_ACTIVATE;
    nw.IDCMPFlags = IDCMP_CLOSEWINDOW | IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_VANILLAKEY | IDCMP_RAWKEY |
                    IDCMP_REFRESHWINDOW | IDCMP_MOUSEMOVE;
    nw.Title = h.title.c_str();
    nw.Screen = f.screen;
    f.window = OpenWindow(&nw);
    if (!f.window) return false;
    // The gadgets join the window only after it is open, so they have to be drawn explicitly;
    // GT_RefreshWindow completes the drawing for GadTools.
    AddGList(f.window, f.glist, -1, -1, nullptr);
    RefreshGList(f.glist, f.window, nullptr, -1);
    GT_RefreshWindow(f.window, nullptr);
    return true;
}

// Stores the window's final box in the header and frees the form. It also serves a half-built
// form, where window is null and the header's box stays as it was. Field and Number need the
// gadgets, so results must be read before this call.
void CloseForm(Form &f, AslHeader &h)
{
    if (f.window) {
        h.LeftEdge = f.window->LeftEdge;
        h.TopEdge = f.window->TopEdge;
        h.Width = f.window->Width;
        h.Height = f.window->Height;
        // The gadgets are taken off the window before it closes and freed only afterwards, so the
        // window never refers to freed ones; the visual information they were made with goes last.
        RemoveGList(f.window, f.glist, -1);
        CloseWindow(f.window);
    }
    FreeGadgets(f.glist);
    FreeVisualInfo(f.vi);
    f.window = nullptr;
    f.glist = nullptr;
}

// The list view at the top, rows high.
void AddList(Form &f, int rows)
{
    // Eight rows of an 8-pixel font make 8 * 9 + 6 = 78 pixels.
    const int16_t height = int16_t(rows * (f.fh + 1) + 6);
    Add(f, 0, LISTVIEW_KIND, f.left, f.top, f.width, height, nullptr, 0, {{GTLV_ShowSelected, 0}});
    f.top = int16_t(f.top + height + 4);
}

// The row of buttons, then the window; false, with what was made freed, when it could not
// be opened (for lack of memory when the gadgets could not be made).
bool FinishForm(Form &f, AslHeader &h, const int *ids, const char *const *texts, int count)
{
    AddButtons(f, ids, texts, count);
    if (OpenForm(f, h)) return true;
    // A window that is too large for the screen or does not open leaves last set, so the flag
    // stays false for those failures.
    lastFailedForMemory = !f.last;
    CloseForm(f, h);
    return false;
}

// OK at the left and Cancel at the right, or the texts asked for.
bool FinishOkCancel(Form &f, AslHeader &h, int positive, int negative)
{
    const int ids[] = {positive, negative};
    const char *texts[] = {h.positive.empty() ? "OK" : h.positive.c_str(),
                           h.negative.empty() ? Say(h, "Cancel") : h.negative.c_str()};
    return FinishForm(f, h, ids, texts, 2);
}

// One message of the requester's window, waiting for it when none is there.
struct Event {
    uint32_t cls;
    uint16_t code, qualifier;
    // The gadget's ID for gadget messages, otherwise -1, which equals no ID.
    int id;
};
// Returns a copy of the next message, already replied to, so callers never hold an IntuiMessage.
Event NextEvent(Form &f)
{
    IntuiMessage *m;
    // Checked again after each wait, because GadTools may keep messages for itself and a wake-up
    // need not bring one for the requester.
    while (!(m = GT_GetIMsg(f.window->UserPort))) {
        if (waitHook) waitHook(f.window);
        else WaitPort(f.window->UserPort);
    }
    // The fields and the gadget's ID are copied before the reply, after which the message no
    // longer belongs to this program.
    Event e{m->Class, m->Code, m->Qualifier, -1};
    if ((e.cls == IDCMP_GADGETUP || e.cls == IDCMP_GADGETDOWN) && m->IAddress)
        e.id = static_cast<Gadget *>(m->IAddress)->GadgetID;
    GT_ReplyIMsg(m);
    // Redrawing is finished here, so the event loops can ignore this class. The begin and end pair
    // is needed even with nothing drawn between, as it clears the window's damage.
    if (e.cls == IDCMP_REFRESHWINDOW) {
        GT_BeginRefresh(f.window);
        GT_EndRefresh(f.window, true);
    }
    return e;
}

// Return (with no field active) confirms; Esc and the close gadget cancel.
enum Verdict { GO_ON, CONFIRMED, CANCELLED };
// Judges only keys and the close gadget; everything else gives GO_ON, and the caller's loop then
// looks at the gadget messages.
Verdict Plain(const Event &e)
{
    if (e.cls == IDCMP_CLOSEWINDOW) return CANCELLED;
    if (e.cls == IDCMP_VANILLAKEY && e.code == 27) return CANCELLED;
    if (e.cls == IDCMP_VANILLAKEY && (e.code == 13 || e.code == 10)) return CONFIRMED;
    return GO_ON;
}

// A choice from the list until a button ends it; the other gadgets are read at the end.
Verdict Pick(Form &f, size_t count, size_t &chosen, int positive, int negative)
{
    Verdict verdict = GO_ON;
    while (verdict == GO_ON) {
        const Event e = NextEvent(f);
        // Set anew for each event. The continue below goes back to the loop condition, so a key or
        // the close gadget ends the loop there.
        verdict = Plain(e);
        if (e.cls != IDCMP_GADGETUP) continue;
        // chosen comes in as the preselected row and changes only for a row that exists, so
        // confirming without a pick keeps the preselection.
        if (e.id == 0 && e.code < count) chosen = e.code;
        else if (e.id == positive) verdict = CONFIRMED;
        else if (e.id == negative) verdict = CANCELLED;
    }
    return verdict;
}

// The text belongs to the gadget, so callers copy it into a std::string before CloseForm. A
// missing text reads as empty.
const char *Field(Form &f, int id)
{
    const char *s = reinterpret_cast<const char *>(GT_GetGadgetAttr(f.gadgets[id], f.window, GTST_String));
    return s ? s : "";
}
int32_t Number(Form &f, int id) { return int32_t(GT_GetGadgetAttr(f.gadgets[id], f.window, GTIN_Number)); }

void TakeHeader(AslHeader &h, const TagItem *tags)
{
    auto text = [tags](uint32_t tag, std::string &to) {
        // An absent tag keeps the earlier text, while a tag with a null pointer empties it.
        if (const TagItem *t = FindTagItem(tag, tags)) to = t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "";
    };
    text(ASLFR_TitleText, h.title);
    text(ASLFR_PositiveText, h.positive);
    text(ASLFR_NegativeText, h.negative);
    // A window lends its screen. ASLFR_Screen is read after it and wins when both are given.
    if (const TagItem *t = FindTagItem(ASLFR_Window, tags))
        if (t->ti_Data) h.screen = reinterpret_cast<Window *>(t->ti_Data)->WScreen;
    if (const TagItem *t = FindTagItem(ASLFR_Screen, tags)) h.screen = reinterpret_cast<Screen *>(t->ti_Data);
    if (const TagItem *t = FindTagItem(ASLFR_Locale, tags)) {
        const auto *locale = reinterpret_cast<const Locale *>(t->ti_Data);
        h.czech = locale && locale->LanguageName == "čeština";
    }
    // The kept value is passed as the default and has to survive the trip through an unsigned tag:
    // -5 goes in as 65531 and comes back as -5.
    h.initLeft = int16_t(GetTagData(ASLFR_InitialLeftEdge, uintptr_t(uint16_t(h.initLeft)), tags));
    h.initTop = int16_t(GetTagData(ASLFR_InitialTopEdge, uintptr_t(uint16_t(h.initTop)), tags));
    h.initWidth = int16_t(GetTagData(ASLFR_InitialWidth, uintptr_t(uint16_t(h.initWidth)), tags));
    h.initHeight = int16_t(GetTagData(ASLFR_InitialHeight, uintptr_t(uint16_t(h.initHeight)), tags));
}

// The box reported when no window was shown: the one asked for.
void KeepBox(AslHeader &h)
{
    h.LeftEdge = h.initLeft;
    h.TopEdge = h.initTop;
    h.Width = h.initWidth;
    h.Height = h.initHeight;
}

// Runs when a requester is made and again at each request, so a tag left out keeps what the last
// call or the user's last choice set. The cast needs the AslHeader to lie at the very start of
// each requester type.
void TakeTags(void *requester, const TagItem *tags)
{
    auto *h = static_cast<AslHeader *>(requester);
    TakeHeader(*h, tags);
    auto text = [tags](uint32_t tag, std::string &to) {
        if (const TagItem *t = FindTagItem(tag, tags)) to = t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "";
    };
    auto flag = [tags](uint32_t tag, bool &to) { to = GetTagData(tag, to, tags) != 0; };
    if (h->type == ASL_FileRequest) {
        auto *r = static_cast<FileRequester *>(requester);
        text(ASLFR_InitialFile, r->file);
        text(ASLFR_InitialDrawer, r->drawer);
        text(ASLFR_InitialPattern, r->pattern);
        flag(ASLFR_DoSaveMode, r->saveMode);
        flag(ASLFR_DoPatterns, r->doPatterns);
        flag(ASLFR_RejectIcons, r->rejectIcons);
        // Cut to the same limits the string gadgets get as GTST_MaxChars, so that fields and
        // stored texts agree.
        r->file.resize(std::min<size_t>(r->file.size(), ASL_FILE_CHARS));
        r->drawer.resize(std::min<size_t>(r->drawer.size(), ASL_DRAWER_CHARS));
        r->pattern.resize(std::min<size_t>(r->pattern.size(), ASL_PATTERN_CHARS));
    } else if (h->type == ASL_FontRequest) {
        auto *r = static_cast<FontRequester *>(requester);
        text(ASLFO_InitialName, r->name);
        r->fo_YSize = uint16_t(GetTagData(ASLFO_InitialSize, r->fo_YSize, tags));
        r->fo_Style = uint8_t(GetTagData(ASLFO_InitialStyle, r->fo_Style, tags));
        r->fo_Flags = uint8_t(GetTagData(ASLFO_InitialFlags, r->fo_Flags, tags));
        r->minHeight = uint16_t(GetTagData(ASLFO_MinHeight, r->minHeight, tags));
        r->maxHeight = uint16_t(GetTagData(ASLFO_MaxHeight, r->maxHeight, tags));
    } else {
        // The only type left, as AllocAslRequest makes no others.
        auto *r = static_cast<ScreenModeRequester *>(requester);
        r->sm_DisplayID = uint32_t(GetTagData(ASLSM_InitialDisplayID, r->sm_DisplayID, tags));
        r->sm_DisplayWidth = uint32_t(GetTagData(ASLSM_InitialDisplayWidth, r->sm_DisplayWidth, tags));
        r->sm_DisplayHeight = uint32_t(GetTagData(ASLSM_InitialDisplayHeight, r->sm_DisplayHeight, tags));
        r->sm_DisplayDepth = uint16_t(GetTagData(ASLSM_InitialDisplayDepth, r->sm_DisplayDepth, tags));
        r->sm_OverscanType = uint16_t(GetTagData(ASLSM_InitialOverscanType, r->sm_OverscanType, tags));
        flag(ASLSM_InitialAutoScroll, r->sm_AutoScroll);
        r->minWidth = uint32_t(GetTagData(ASLSM_MinWidth, r->minWidth, tags));
        r->minHeight = uint32_t(GetTagData(ASLSM_MinHeight, r->minHeight, tags));
        r->minDepth = uint16_t(GetTagData(ASLSM_MinDepth, r->minDepth, tags));
    }
}

// ---- The file requester ----

struct Entry {
    std::string name;   // code page
    bool folder;
    bool unreachable;   // the code page cannot hold its name: shown with '?', never chosen
};

// The drawer's folders then its files matching the pattern, each group in name order.
std::vector<Entry> ReadDrawer(const FileRequester &r, const std::string &drawer, const std::string &pattern)
{
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    std::error_code ec;
    const std::string host = drawer.empty() ? "." : HostPath(drawer);
    // A drawer without a host path shows as an empty list rather than as an error.
    if (host.empty()) return entries;
    // The error_code forms keep the iteration from throwing; a drawer that fails partway shows the
    // entries read so far.
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name;
        const bool reachable = ProgramName(it->path().filename().string(), name);
        if (name.empty() || name[0] == '.') continue;
        // An error code of its own, so that an entry whose kind cannot be found counts as a file
        // instead of ending the loop.
        std::error_code kind;
        const bool folder = it->is_directory(kind);
        // The length test asks for something before the five characters of ".info".
        if (!folder && r.rejectIcons && name.size() > 5 && MatchAslPattern("#?.info", name.c_str())) continue;
        // Folders skip the pattern, so the user can still walk through them; an empty pattern lets
        // every file in.
        if (!folder && !MatchAslPattern(pattern.c_str(), name.c_str())) continue;
        entries.push_back({name, folder, !reachable});
    }
    // Names compare by the values of their characters, so ASCII capitals come before small
    // letters.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        // A name shown alike comes after the file that truly has it.
        if (a.folder != b.folder) return a.folder;
        return a.name != b.name ? a.name < b.name : a.unreachable < b.unreachable;
    });
    return entries;
}

// "Work:" and "a" give "Work:a", while "Work:docs" and "a" give "Work:docs/a". An empty drawer
// adds nothing.
std::string Join(const std::string &drawer, const std::string &name)
{
    if (drawer.empty()) return name;
    return drawer.back() == '/' || drawer.back() == ':' ? drawer + name : drawer + "/" + name;
}

std::string Parent(const std::string &drawer)
{
    // Trailing slashes go first, though a lone "/" is kept: "a/b/" gives "a", "/x" gives "/", and
    // an empty drawer gives "..".
    std::string d = drawer;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    const size_t slash = d.rfind('/');
    if (slash == std::string::npos) return d.empty() || d == "." ? ".." : "";
    return slash == 0 ? "/" : d.substr(0, slash);
}

bool RunFileRequester(FileRequester &r)
{
    Form f;
    const int16_t rows = 8;
    // initWidth is that of the whole window, so margins and borders come off here, the reverse of
    // the sum in OpenForm. Without one, 0 makes BeginForm use its minimum.
    BeginForm(f, r.h.screen,
              r.h.initWidth ? int16_t(r.h.initWidth - 8 - r.h.screen->WBorLeft - r.h.screen->WBorRight) : 0, 15);
    AddList(f, rows);
    // Without patterns G_PATTERN has no gadget, so the field is read at the end under the same
    // condition.
    if (r.doPatterns)
        AddField(f, G_PATTERN, STRING_KIND, Say(r.h, "Pattern"),
                 {{GTST_String, uintptr_t(r.pattern.c_str())}, {GTST_MaxChars, ASL_PATTERN_CHARS}});
    AddField(f, G_DRAWER, STRING_KIND, Say(r.h, "Drawer"),
             {{GTST_String, uintptr_t(r.drawer.c_str())}, {GTST_MaxChars, ASL_DRAWER_CHARS}});
    AddField(f, G_FILE, STRING_KIND, Say(r.h, "File"), {{GTST_String, uintptr_t(r.file.c_str())}, {GTST_MaxChars, ASL_FILE_CHARS}});
    const int ids[] = {G_POSITIVE, G_PARENT, G_NEGATIVE};
    const char *texts[] = {r.h.positive.empty() ? Say(r.h, r.saveMode ? "Save" : "Open") : r.h.positive.c_str(),
                           Say(r.h, "Parent"), r.h.negative.empty() ? Say(r.h, "Cancel") : r.h.negative.c_str()};
    // FinishForm has already freed the form, so CloseForm must not follow.
    if (!FinishForm(f, r.h, ids, texts, 3)) return false;
    std::vector<Entry> entries;
    // The loop works on copies; the requester changes only on confirmation, and a cancelled
    // request keeps its old drawer and pattern.
    std::string drawer = r.drawer, pattern = r.pattern;
    // Reads the drawer again and shows it. Labels are built in the order of entries, so a row
    // number from the list view is also an index into entries. The slash behind a folder is in the
    // label only.
    auto reread = [&] {
        entries = ReadDrawer(r, drawer, r.doPatterns ? pattern : std::string(r.pattern));
        std::vector<std::string> labels;
        for (const Entry &e : entries) labels.push_back(e.folder ? e.name + "/" : e.name);
        SetLabels(f, std::move(labels));
        // Attaches the list that SetLabels left detached, scrolled to the top and with no row
        // selected.
        GT_SetGadgetAttrs(f.gadgets[G_LIST], f.window, nullptr, {{GTLV_Labels, uintptr_t(&f.list)}, {GTLV_Top, 0},
                                                                 {GTLV_Selected, ~uintptr_t(0)}});
        GT_SetGadgetAttrs(f.gadgets[G_DRAWER], f.window, nullptr, {{GTST_String, uintptr_t(drawer.c_str())}});
    };
    reread();
    // The name can be typed at once when saving.
    if (r.saveMode) ActivateGadget(f.gadgets[G_FILE], f.window, nullptr);
    Verdict verdict = GO_ON;
    // The file row last copied into the File field; picking that row again confirms, with no time
    // limit between the two.
    int lastPicked = -1;
    while (verdict == GO_ON) {
        const Event e = NextEvent(f);
        verdict = Plain(e);
        if (e.cls != IDCMP_GADGETUP) continue;
        switch (e.id) {
        case G_LIST:
            // Guards the index against a row number outside the current entries.
            if (e.code >= entries.size()) break;
            if (entries[e.code].unreachable) {
                // Its '?' would name another file, or none: say why rather than open that.
                const EasyStruct es{sizeof(EasyStruct), 0, nullptr, Say(r.h, kUnreachable), Say(r.h, "OK")};
                EasyRequest(f.window, &es);
                lastPicked = -1;
            } else if (entries[e.code].folder) {
                // The path is built as a string of its own before reread replaces entries, which
                // holds the name. One too long for the Drawer field is refused with a beep, since
                // the field could not hold it whole.
                const std::string into = Join(drawer, entries[e.code].name);
                if (into.size() <= size_t(ASL_DRAWER_CHARS)) drawer = into, reread();
                else DisplayBeep(f.screen);
                lastPicked = -1;
            } else if (lastPicked == e.code) {
                verdict = CONFIRMED;
            } else {
                GT_SetGadgetAttrs(f.gadgets[G_FILE], f.window, nullptr,
                                  {{GTST_String, uintptr_t(entries[e.code].name.c_str())}});
                lastPicked = e.code;
            }
            break;
        case G_PATTERN: pattern = Field(f, G_PATTERN), reread(); break;
        case G_DRAWER: drawer = Field(f, G_DRAWER), reread(); break;
        // Code 13 marks Return in the field; leaving it in another way does not confirm.
        case G_FILE: if (e.code == 13) verdict = CONFIRMED; break;
        case G_POSITIVE: verdict = CONFIRMED; break;
        case G_PARENT: drawer = Parent(drawer), reread(); break;
        case G_NEGATIVE: verdict = CANCELLED; break;
        default: break;
        }
    }
    if (verdict == CONFIRMED) {
        // Read from the fields rather than from the loop's copies, so a drawer or pattern typed
        // without Return counts too. This has to happen before CloseForm frees the gadgets.
        r.drawer = Field(f, G_DRAWER);
        r.file = Field(f, G_FILE);
        if (r.doPatterns) r.pattern = Field(f, G_PATTERN);
    }
    CloseForm(f, r.h);
    return verdict == CONFIRMED;
}

// ---- The font requester ----

bool RunFontRequester(FontRequester &r)
{
    Form f;
    BeginForm(f, r.h.screen, 0, 12);
    std::vector<std::string> names = MappedFontNames();
    // A current font missing from the mapped names is put in front, so it can be preselected and
    // confirming does not swap it for another.
    if (!r.name.empty() && std::none_of(names.begin(), names.end(), [&](const std::string &n) { return n == r.name; }))
        names.insert(names.begin(), r.name);
    AddList(f, 8);
    AddField(f, F_SIZE, INTEGER_KIND, Say(r.h, "Size"), {{GTIN_Number, r.fo_YSize}, {GTIN_MaxChars, 3}});
    if (!FinishOkCancel(f, r.h, F_POSITIVE, F_NEGATIVE)) return false;
    // Passed by copy: names stays here to turn the chosen row back into a font name.
    SetLabels(f, names);
    size_t chosen = 0;
    for (size_t i = 0; i < names.size(); i++)
        if (names[i] == r.name) chosen = i;
    GT_SetGadgetAttrs(f.gadgets[F_LIST], f.window, nullptr,
                      {{GTLV_Labels, uintptr_t(&f.list)}, {GTLV_Selected, chosen}, {GTLV_MakeVisible, chosen}});
    const Verdict verdict = Pick(f, names.size(), chosen, F_POSITIVE, F_NEGATIVE);
    if (verdict == CONFIRMED) {
        if (!names.empty()) r.name = names[chosen];
        // A size outside the limits is moved to the nearer one: with the default minimum of 1, a
        // typed 0 becomes 1. Style and flags are not offered and stay as they were.
        r.fo_YSize = uint16_t(std::clamp<int32_t>(Number(f, F_SIZE), r.minHeight, r.maxHeight));
    }
    CloseForm(f, r.h);
    return verdict == CONFIRMED;
}

// ---- The screen-mode requester ----

struct Mode {
    const char *name;
    uint32_t id;
};
// The rows of the list view in this order; the chosen row indexes the table directly.
const Mode kModes[] = {{"PAL: Low Res", PAL_MONITOR_ID | LORES_KEY},       {"PAL: High Res", PAL_MONITOR_ID | HIRES_KEY},
                       {"PAL: High Res Laced", PAL_MONITOR_ID | HIRESLACE_KEY}, {"PAL: Super-High Res", PAL_MONITOR_ID | SUPER_KEY},
                       {"NTSC: High Res", NTSC_MONITOR_ID | HIRES_KEY},    {"NTSC: High Res Laced", NTSC_MONITOR_ID | HIRESLACE_KEY}};
// In the order of the OSCAN_ values, starting at OSCAN_TEXT; the null ends the list for the cycle
// gadget.
const char *const kOverscans[] = {"Text Size", "Graphics Size", "Extreme Size", "Maximum Size", nullptr};

bool RunScreenModeRequester(ScreenModeRequester &r)
{
    Form f;
    BeginForm(f, r.h.screen, 0, 15);
    // Six rows show all of kModes without scrolling, so the preselected mode is in view from the
    // start.
    AddList(f, 6);
    AddField(f, S_WIDTH, INTEGER_KIND, Say(r.h, "Width"), {{GTIN_Number, r.sm_DisplayWidth}, {GTIN_MaxChars, 5}});
    AddField(f, S_HEIGHT, INTEGER_KIND, Say(r.h, "Height"), {{GTIN_Number, r.sm_DisplayHeight}, {GTIN_MaxChars, 5}});
    AddField(f, S_DEPTH, INTEGER_KIND, Say(r.h, "Depth"), {{GTIN_Number, r.sm_DisplayDepth}, {GTIN_MaxChars, 1}});
    // The cycle gadget counts from 0 and the overscan types from 1, so one is taken off here and
    // added back on confirmation. Values out of range go to the nearest type.
    const uint16_t overscan = uint16_t(std::clamp<int>(r.sm_OverscanType, OSCAN_TEXT, OSCAN_VIDEO) - 1);
    AddField(f, S_OVERSCAN, CYCLE_KIND, Say(r.h, "Overscan"), {{GTCY_Labels, uintptr_t(kOverscans)}, {GTCY_Active, overscan}});
    // A checkbox has a fixed size and its label on the right, so AddField does not suit it, and
    // top is moved on by hand below.
    Add(f, S_AUTOSCROLL, CHECKBOX_KIND, int16_t(f.left + 9 * f.fw), f.top, CHECKBOXWIDTH, CHECKBOXHEIGHT, Say(r.h, "AutoScroll"),
        PLACETEXT_RIGHT, {{GTCB_Checked, r.sm_AutoScroll}});
    f.top = int16_t(f.top + RowHeight(f) + 2);
    if (!FinishOkCancel(f, r.h, S_POSITIVE, S_NEGATIVE)) return false;
    std::vector<std::string> labels;
    // A display ID that is not in the table preselects the first mode, which confirming then
    // stores.
    size_t chosen = 0;
    for (size_t i = 0; i < std::size(kModes); i++) {
        labels.push_back(kModes[i].name);
        if (kModes[i].id == r.sm_DisplayID) chosen = i;
    }
    SetLabels(f, labels);
    GT_SetGadgetAttrs(f.gadgets[S_LIST], f.window, nullptr, {{GTLV_Labels, uintptr_t(&f.list)}, {GTLV_Selected, chosen}});
    const Verdict verdict = Pick(f, std::size(kModes), chosen, S_POSITIVE, S_NEGATIVE);
    if (verdict == CONFIRMED) {
        r.sm_DisplayID = kModes[chosen].id;
        // Width and height have a lower limit only. The comparison is signed, so a negative entry
        // is raised to the minimum instead of turning into a huge number.
        r.sm_DisplayWidth = uint32_t(std::max<int32_t>(Number(f, S_WIDTH), int32_t(r.minWidth)));
        r.sm_DisplayHeight = uint32_t(std::max<int32_t>(Number(f, S_HEIGHT), int32_t(r.minHeight)));
        // Between 1 and 8 whatever minDepth says: with a minDepth of 0, a typed 0 becomes 1, and 9
        // becomes 8.
        r.sm_DisplayDepth = uint16_t(std::clamp<int32_t>(Number(f, S_DEPTH), std::max<int>(r.minDepth, 1), 8));
        r.sm_OverscanType = uint16_t(GT_GetGadgetAttr(f.gadgets[S_OVERSCAN], f.window, GTCY_Active) + 1);
        r.sm_AutoScroll = GT_GetGadgetAttr(f.gadgets[S_AUTOSCROLL], f.window, GTCB_Checked) != 0;
    }
    CloseForm(f, r.h);
    return verdict == CONFIRMED;
}

// Builds the object inside memory from AllocVec, so it must be released by Destroy and never by
// delete. Null when there is no memory.
template <class T> void *Make(uint32_t type)
{
    void *memory = AllocVec(sizeof(T), MEMF_CLEAR);
    if (!memory) return nullptr;
    T *r = new (memory) T{};
    r->h.type = type;
    return r;
}

// The destructor has to run by hand to release the strings before FreeVec returns the block. T
// must be the type the requester was made with.
template <class T> void Destroy(void *requester)
{
    static_cast<T *>(requester)->~T();
    FreeVec(requester);
}

}  // namespace

bool MatchAslPattern(const char *pattern, const char *name)
{
    if (!pattern || !*pattern) return true;
    // A leading '~' negates all that follows: "~#?.info" accepts "readme" and refuses "a.info". A
    // '~' further in is an ordinary character.
    if (*pattern == '~') return !MatchAslPattern(pattern + 1, name);
    return Match(pattern, pattern + std::strlen(pattern), name ? name : "");
}

void *AllocAslRequest(uint32_t type, const TagItem *tags)
{
    void *r = type == ASL_FileRequest         ? Make<FileRequester>(type)
              : type == ASL_FontRequest       ? Make<FontRequester>(type)
              : type == ASL_ScreenModeRequest ? Make<ScreenModeRequester>(type)
                                              : nullptr;
    if (!r) return nullptr;
    // Defaults are set before TakeTags, which keeps them wherever the caller gives no tag.
    if (type == ASL_FontRequest) {
        auto *f = static_cast<FontRequester *>(r);
        f->fo_YSize = 8;
        f->minHeight = 1;
        f->maxHeight = 999;
    } else if (type == ASL_ScreenModeRequest) {
        auto *s = static_cast<ScreenModeRequester *>(r);
        s->sm_DisplayWidth = 640;
        s->sm_DisplayHeight = 256;
        s->sm_DisplayDepth = 2;
        s->sm_OverscanType = OSCAN_TEXT;
        s->minDepth = 1;
    }
    TakeTags(r, tags);
    return r;
}

// Runs the requester modally and returns true only when it was confirmed. False may also mean that
// no window could be shown; AslLastFailedForMemory tells when gadgets were the cause.
bool AslRequest(void *requester, const TagItem *tags)
{
    lastFailedForMemory = false;
    if (!requester) return false;
    auto *h = static_cast<AslHeader *>(requester);
    TakeTags(requester, tags);
    if (scripted) {
        KeepBox(*h);
        // Font and screen-mode requests count as cancelled when scripted, and so does a file
        // request with an empty queue.
        if (h->type != ASL_FileRequest || fileAnswers.empty()) return false;
        // Copied before pop_front destroys the queue's own element.
        const auto answer = fileAnswers.front();
        fileAnswers.pop_front();
        if (!answer) return false;
        auto *r = static_cast<FileRequester *>(requester);
        r->drawer = answer->first;
        r->file = answer->second;
        r->fr_Drawer = r->drawer.c_str();
        r->fr_File = r->file.c_str();
        r->fr_Pattern = r->pattern.c_str();
        return true;
    }
    // With no screen named, the default public screen is used and stays in the header for later
    // requests.
    if (!h->screen) h->screen = LockPubScreen(nullptr), UnlockPubScreen(nullptr, h->screen);
    if (!h->screen) return false;
    bool chosen = false;
    if (h->type == ASL_FileRequest) {
        auto *r = static_cast<FileRequester *>(requester);
        chosen = RunFileRequester(*r);
        // Set after a cancelled request too, since TakeTags may have moved the strings. The
        // pointers lead into the requester and hold until its next request or its release.
        r->fr_Drawer = r->drawer.c_str();
        r->fr_File = r->file.c_str();
        r->fr_Pattern = r->pattern.c_str();
    } else if (h->type == ASL_FontRequest) {
        auto *r = static_cast<FontRequester *>(requester);
        chosen = RunFontRequester(*r);
        r->fo_Name = r->name.c_str();
    } else {
        chosen = RunScreenModeRequester(*static_cast<ScreenModeRequester *>(requester));
    }
    return chosen;
}

void FreeAslRequest(void *requester)
{
    if (!requester) return;
    // The type stored by Make picks the destructor, so it must stay unchanged for the requester's
    // whole life.
    switch (static_cast<AslHeader *>(requester)->type) {
    case ASL_FileRequest: Destroy<FileRequester>(requester); break;
    case ASL_FontRequest: Destroy<FontRequester>(requester); break;
    default: Destroy<ScreenModeRequester>(requester); break;
    }
}

bool AslLastFailedForMemory() { return lastFailedForMemory; }

// Switching either way empties the queue, so answers must be queued after this call.
void SetAslScripted(bool on)
{
    scripted = on;
    fileAnswers.clear();
}

// A null drawer queues a cancelled request; a null file with a drawer queues an empty file name.
void QueueAslFileAnswer(const char *drawer, const char *file)
{
    if (!drawer) fileAnswers.push_back(std::nullopt);
    else fileAnswers.push_back(std::make_pair(std::string(drawer), std::string(file ? file : "")));
}

// Null brings back the plain wait on the window's port.
void SetAslWaitHook(void (*wait)(Window *window)) { waitHook = wait; }
