// The preferences and recent-documents files. Both are replaced whole: written into a
// temporary file beside the old one, flushed, then renamed over it, so that a write that
// fails part way leaves the old file as it was.
#include "shell/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/pagedialogs.h"
#include "engine/codec.h"
#include "engine/messages.h"
#include "engine/records.h"
#include "files/fileaccess.h"
#include "platform/dos.h"
#include "shell/doctable.h"
#include "shell/prefs.h"
#include "shell/requesters.h"
#include "shell/startup.h"

char RecentDocsPath[RECENT_SLOTS][RECENT_PATH_BYTES];
char RecentDocsName[RECENT_SLOTS][RECENT_NAME_BYTES];

namespace {

enum ReadResult { READ_OK, READ_MISSING, READ_WRONG_VERSION, READ_DAMAGED };

// Levels of saving the preferences, the buttons of message 2517 from the left; each takes
// the ones below it along.
enum SaveLevel { SAVE_CANCEL = 0, SAVE_GLOBAL = 1, SAVE_DOCUMENT = 2, SAVE_PAGE = 3, SAVE_STYLE = 4 };

// The preferences file at path into Prefs, which keeps its settings unless the whole
// record arrived.
ReadResult ReadConfigFile(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return READ_MISSING;
    ReadResult result = READ_DAMAGED;
    uint8_t header[CONFIG_HEADER_BYTES];
    if (ReadUpTo(fd, header, sizeof header) == sizeof header) {
        ByteReader h(header, sizeof header);
        const uint32_t format = h.U32(), version = h.U32();
        if (format != CONFIG_FORMAT || version != CONFIG_VERSION) {
            result = READ_WRONG_VERSION;
        } else {
            std::vector<uint8_t> image(PREFS_BYTES);
            ByteReader r(image.data(), ReadUpTo(fd, image.data(), image.size()));
            if (GetPrefs(r, Prefs)) result = READ_OK;
        }
    }
    close(fd);
    return result;
}

// + Styl: the font and paragraph format at the cursor, or at the block's start.
void TakeStyleDefaults(const Document *doc)
{
    const Location &at = doc->locs[doc->blockMarked ? LOC_BLOCKSTART : LOC_CURSOR];
    if (at.run && at.run->font) {
        const TFont &font = *at.run->font;
        TFont &d = Prefs.DefaultFont;
        std::memcpy(d.name, font.name, sizeof d.name);
        d.name[sizeof d.name - 1] = '\0';
        d.desc.ysize = font.desc.ysize;
        d.desc.style = font.desc.style;
        d.desc.flags = font.desc.flags;
    }
    if (at.para && at.para->style) {
        ParaStyle &d = Prefs.DefaultParaStyle;
        d = *at.para->style;
        d.next = d.prev = nullptr;
        // The document's font goes with the document; a new one sets its own.
        d.defaultRun.font = nullptr;
    }
}

// + Dokument: the view switches and the formats of the document.
void TakeDocumentDefaults(const Document *doc)
{
    Prefs.viewOptions = doc->viewOptions;
    Prefs.display = doc->display;
    Prefs.items = doc->items;
    Prefs.tabs = doc->tabs;
    Prefs.indexSettings = doc->indexSettings;
    Prefs.numberFormat = doc->numberFormat;
}

}  // namespace

int NactiKonfiguraci(int apply, int ask)
{
    // 1. The settings in force, to return to.
    OldPrefs = Prefs;
    // 2. The default path, or the one the user chooses.
    Document *doc = ActiveDoc >= 0 ? Docs[ActiveDoc] : nullptr;
    std::string path = HostPath(CONFIG_PATH);
    if (apply && ask) {
        if (!doc) return 1;
        const char *chosen = GetFileString(doc, GS(212), CONFIG_PATH, 1, 1);
        if (!chosen || !*chosen) return 1;
        path = HostPath(chosen);
    }
    // 3-6. The header and the record, with every window blocked.
    BlockAllWindows(1);
    const ReadResult result = ReadConfigFile(path);
    BlockAllWindows(0);
    if (result == READ_OK) {
        if (!StartupDone) {
            // The screen is not open yet: it opens in the screen font read.
            const GeneralPrefs &g = Prefs.general;
            std::memcpy(qvttopazname, g.ScreenFontName, std::min(sizeof qvttopazname, sizeof g.ScreenFontName));
            qvttopazname[sizeof qvttopazname - 1] = '\0';
            qvttopaz.ysize = g.ScreenFontSize;
        }
        if (apply) OpravaPreferenci();
        return 1;
    }
    // 7. A failure: reported and undone when asked; else the built-in settings, except for
    // a damaged file after start-up, which leaves the settings in force.
    if (ask) {
        Information2(doc, GS(result == READ_DAMAGED ? 151 : result == READ_WRONG_VERSION ? 153 : 150));
        Prefs = OldPrefs;
        return 1;
    }
    if (result != READ_MISSING)
        std::fprintf(stderr, "QVEditor: the preferences file %s is %s\n", path.c_str(),
                     result == READ_DAMAGED ? "damaged" : "of another version");
    if (!StartupDone || result != READ_DAMAGED) {
        Default(apply);
        return 1;
    }
    Prefs = OldPrefs;
    return 0;
}

void UlozKonfiguraci(Document *doc)
{
    // 1. Only for a document whose body is being edited.
    if (!doc || doc->editingHF) return;
    // 2. The path.
    const char *chosen = GetFileString(doc, GS(212), CONFIG_PATH, 1, 1);
    if (!chosen || !*chosen) return;
    const std::string programPath = chosen, path = HostPathToWrite(programPath);
    // 3. How much of the document becomes the defaults.
    const int level = Question(doc->win.window, doc, nullptr, GS(2516), GS(2517));
    if (level == SAVE_CANCEL) return;
    if (level >= SAVE_STYLE) TakeStyleDefaults(doc);
    if (level >= SAVE_PAGE) {
        Prefs.pageLayout = doc->layout;
        Prefs.pageSize = doc->pageSize;
    }
    if (level >= SAVE_DOCUMENT) TakeDocumentDefaults(doc);
    // 4-6. The header and the record, with every window blocked; the icon beside them.
    ByteWriter w;
    w.U32(CONFIG_FORMAT);
    w.U32(CONFIG_VERSION);
    PutPrefs(w, Prefs);
    BlockAllWindows(1);
    const bool written = ReplaceFile(path, w.bytes);
    BlockAllWindows(0);
    if (!written) {
        Information2(doc, GS(152));
        return;
    }
    if (Prefs.file.SaveIcons) AddIconToText(nullptr, programPath.c_str(), 0);
}

void ReadRecentDocs()
{
    const std::string path = HostPath(RECENT_PATH);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    // 1. The four paths; when they are not all there, none counts and the names stay.
    uint8_t paths[4 * RECENT_PATH_BYTES];
    if (ReadUpTo(fd, paths, sizeof paths) < sizeof paths) {
        for (int slot = 1; slot < RECENT_SLOTS; slot++) std::memset(RecentDocsPath[slot], 0, RECENT_PATH_BYTES);
        std::fprintf(stderr, "QVEditor: the recent-documents file %s is short: the list is emptied\n", path.c_str());
        close(fd);
        return;
    }
    ByteReader p(paths, sizeof paths);
    for (int slot = 1; slot < RECENT_SLOTS; slot++) p.Text(RecentDocsPath[slot], RECENT_PATH_BYTES);
    // 2. The four names, of either width: the width is the one the rest of the file has.
    uint8_t names[4 * RECENT_NAME_BYTES];
    const size_t got = ReadUpTo(fd, names, sizeof names);
    const size_t width = got == sizeof names ? RECENT_NAME_BYTES : got == 4 * RECENT_OLD_NAME_BYTES ? RECENT_OLD_NAME_BYTES : 0;
    if (!width) {
        for (int slot = 1; slot < RECENT_SLOTS; slot++) std::memset(RecentDocsName[slot], 0, RECENT_NAME_BYTES);
        std::fprintf(stderr, "QVEditor: the recent-documents file %s is short: the names are emptied\n", path.c_str());
    } else {
        ByteReader n(names, 4 * width);
        for (int slot = 1; slot < RECENT_SLOTS; slot++) {
            std::memset(RecentDocsName[slot], 0, RECENT_NAME_BYTES);
            n.Text(RecentDocsName[slot], width);
        }
    }
    close(fd);
}

void SaveRecentDocs()
{
    ByteWriter w;
    for (int slot = 1; slot < RECENT_SLOTS; slot++) w.Text(RecentDocsPath[slot], RECENT_PATH_BYTES);
    for (int slot = 1; slot < RECENT_SLOTS; slot++) w.Text(RecentDocsName[slot], RECENT_NAME_BYTES);
    ReplaceFile(HostPathToWrite(RECENT_PATH), w.bytes);
}
