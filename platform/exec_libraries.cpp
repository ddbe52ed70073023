// exec's libraries and process on Linux: a table of what the layer provides.
#include <cstring>

#include "platform/exec.h"

namespace {

// Lookups, opens and closes work on one static table, so a library handle is a pointer into it and
// is never freed. Opening finds an entry by name, checks its version and raises its open count,
// which closing lowers. The test switch rewrites versions in the same entries, so handles already
// given out see the change too.
constexpr uint16_t kLayerVersion = 40, kLayerRevision = 1;

// The libraries the layer provides now; the picture libraries join as
// they are written.
Library libraries[] = {
    {"exec.library", kLayerVersion, kLayerRevision, 0},
    {"dos.library", kLayerVersion, kLayerRevision, 0},
    {"intuition.library", kLayerVersion, kLayerRevision, 0},
    {"graphics.library", kLayerVersion, kLayerRevision, 0},
    {"gadtools.library", kLayerVersion, kLayerRevision, 0},
    {"icon.library", kLayerVersion, kLayerRevision, 0},
    {"keymap.library", kLayerVersion, kLayerRevision, 0},
    {"utility.library", kLayerVersion, kLayerRevision, 0},
    {"workbench.library", kLayerVersion, kLayerRevision, 0},
    {"layers.library", kLayerVersion, kLayerRevision, 0},
    {"asl.library", kLayerVersion, kLayerRevision, 0},
    {"amigaguide.library", kLayerVersion, kLayerRevision, 0},
    {"diskfont.library", kLayerVersion, kLayerRevision, 0},
    {"iffparse.library", kLayerVersion, kLayerRevision, 0},
    {"locale.library", kLayerVersion, kLayerRevision, 0},
    {"easyrexx.library", 3, 0, 0},
    {"ppc.library", 46, 0, 0},
};
constexpr size_t kLibraries = sizeof libraries / sizeof libraries[0];
uint16_t own_versions[kLibraries];
bool own_noted = false;

Library *Find(const char *name)
{
    for (Library &l : libraries)
        if (name && std::strcmp(l.lib_Name, name) == 0) return &l;
    return nullptr;
}

Process the_process;

}  // namespace

// Tied to position: exec.library must stay the first entry.
Library *SysBase = &libraries[0];

Library *OpenLibrary(const char *name, uint32_t version)
{
    Library *l = Find(name);
    // Version 0 needs its own test, since a request for version 0 would pass the comparison.
    // Asking for 41 of a library at 40 gives null.
    if (!l || l->lib_Version == 0 || l->lib_Version < version) return nullptr;
    l->lib_OpenCnt++;
    return l;
}

void CloseLibrary(Library *library)
{
    // The count is unsigned, so an extra close at 0 would wrap it to 65535.
    if (library && library->lib_OpenCnt > 0) library->lib_OpenCnt--;
}

uint32_t OpenLibraryCount()
{
    uint32_t n = 0;
    for (const Library &l : libraries) n += l.lib_OpenCnt;
    return n;
}

void SetTestLibraryVersion(const char *name, int32_t version)
{
    // Saved once, before the first override, or a test's version would be taken for the layer's
    // own.
    if (!own_noted) {
        for (size_t i = 0; i < kLibraries; i++) own_versions[i] = libraries[i].lib_Version;
        own_noted = true;
    }
    Library *l = Find(name);
    if (!l) return;
    l->lib_Version = version < 0 ? own_versions[l - libraries] : uint16_t(version);
}

Process *FindTask(const char *name) { return name ? nullptr : &the_process; }
