// The font map and fontconfig: from a font name and height to the faces worth trying.
#include "platform/fontmap.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/utility.h"

namespace {

const char kMapPath[] = "PROGDIR:QVEData/Fonts.map";

struct MapEntry {
    std::string name;            // in the code page
    int height;                  // 0: every height
    std::string face;            // a file when it holds a '/', else a family (UTF-8)
};

// The map as last read, with what tells the file apart from a changed one.
struct MapFile {
    std::string path;
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::vector<MapEntry> entries;
};

MapFile map;
std::map<std::string, std::optional<FaceRef>> matches;   // family: its face, or none

std::string Trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// One entry: "<name> <height or *> = <face>". False when the line is none.
bool ParseEntry(const std::string &line, MapEntry &e)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string left = Trim(line.substr(0, eq));
    e.face = Trim(line.substr(eq + 1));
    size_t gap = left.find_last_of(" \t");
    if (gap == std::string::npos || e.face.empty()) return false;
    std::string height = left.substr(gap + 1), name = Trim(left.substr(0, gap));
    if (name.empty()) return false;
    if (height == "*") {
        e.height = 0;
    } else {
        if (height.empty() || height.size() > 5 || height.find_first_not_of("0123456789") != std::string::npos)
            return false;
        e.height = std::atoi(height.c_str());
        if (e.height < 1 || e.height > kMaxFontHeight) return false;
    }
    int unmapped = 0;
    e.name = Utf8ToCodePage(name, &unmapped);
    return unmapped == 0;
}

// The entries of the map, read again when the file is another or has changed.
const std::vector<MapEntry> &MapEntries()
{
    std::string path = HostPath(kMapPath);
    struct stat st {};
    bool present = stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (path == map.path && present == map.present &&
        (!present || (st.st_dev == map.device && st.st_ino == map.inode && st.st_size == map.size &&
                      st.st_mtim.tv_sec == map.modified.tv_sec && st.st_mtim.tv_nsec == map.modified.tv_nsec)))
        return map.entries;

    map = MapFile{};
    map.path = path;
    map.present = present;
    if (!present) return map.entries;
    map.device = st.st_dev;
    map.inode = st.st_ino;
    map.size = st.st_size;
    map.modified = st.st_mtim;
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        MapEntry e;
        if (ParseEntry(text, e))
            map.entries.push_back(e);
        else
            std::fprintf(stderr, "%s:%d: not a font entry (name, height or *, '=', face), passed over\n",
                         path.c_str(), number);
    }
    return map.entries;
}

// The face fontconfig picks for a family, taken only when it is of that family.
std::optional<FaceRef> MatchFamily(const std::string &family)
{
    auto known = matches.find(family);
    if (known != matches.end()) return known->second;

    // fontconfig's configuration lives until the program ends, and is given back then.
    static const bool configured = FcInit() && std::atexit(FcFini) == 0;
    std::optional<FaceRef> found;
    if (!configured) return found;
    const auto *wanted = reinterpret_cast<const FcChar8 *>(family.c_str());
    if (FcPattern *pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, wanted);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern *match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (match) {
            bool same = false;
            FcChar8 *name = nullptr;
            for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; i++)
                same = FcStrCmpIgnoreCase(name, wanted) == 0;
            FcChar8 *file = nullptr;
            int index = 0;
            if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                found = FaceRef{reinterpret_cast<const char *>(file), index};
            }
            FcPatternDestroy(match);
        }
    }
    matches[family] = found;
    return found;
}

void AddEntryFace(const MapEntry &e, std::vector<FaceRef> &faces)
{
    if (e.face.find('/') != std::string::npos) {
        // The map is host text: a face in the drawer goes through the code page only when
        // it can come back unchanged.
        std::string name;
        const std::string inDrawer = ProgramName(e.face, name) ? HostPath("PROGDIR:" + name)
                                                               : ProgramDrawer() + "/" + e.face;
        faces.push_back(FaceRef{e.face[0] == '/' ? e.face : inDrawer, 0});
    } else if (std::optional<FaceRef> f = MatchFamily(e.face)) {
        faces.push_back(*f);
    }
}

}  // namespace

std::vector<FaceRef> FacesForFont(const char *name, uint16_t height)
{
    std::vector<FaceRef> faces;
    // 1. The map's entries of the name: this height, every height, the nearest heights.
    std::vector<const MapEntry *> exact, every, other;
    for (const MapEntry &e : MapEntries()) {
        if (Stricmp(e.name.c_str(), name) != 0) continue;
        if (e.height == height) exact.push_back(&e);
        else if (e.height == 0) every.push_back(&e);
        else other.push_back(&e);
    }
    std::stable_sort(other.begin(), other.end(), [height](const MapEntry *a, const MapEntry *b) {
        return std::abs(a->height - height) < std::abs(b->height - height);
    });
    for (const auto *list : {&exact, &every, &other})
        for (const MapEntry *e : *list) AddEntryFace(*e, faces);

    // 2. The family the name itself names.
    std::string stem = name;
    const std::string suffix = ".font";
    if (stem.size() >= suffix.size() && Stricmp(stem.c_str() + stem.size() - suffix.size(), suffix.c_str()) == 0)
        stem.resize(stem.size() - suffix.size());
    if (!stem.empty())
        if (std::optional<FaceRef> f = MatchFamily(CodePageToUtf8(stem.c_str()))) faces.push_back(*f);

    // 3. Topaz always has a face.
    if (Stricmp(name, "topaz.font") == 0) faces.push_back(FaceRef{});
    return faces;
}

void ForgetFontMatches() { matches.clear(); }

std::vector<std::string> MappedFontNames()
{
    std::vector<std::string> names;
    for (const MapEntry &e : MapEntries()) {
        bool known = false;
        for (const std::string &n : names) known = known || Stricmp(n.c_str(), e.name.c_str()) == 0;
        if (!known) names.push_back(e.name);
    }
    return names;
}
