// Fuzz target: the bytes as the record of a preferences file (a short one laid over the
// defaults' record). Whatever it holds, the record read back from what it writes is the
// record it wrote (the limits are settled the first time), and a new document made with
// it takes a text, lays out and, closed, gives back every record.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/codec.h"
#include "engine/prefs.h"
#include "engine/structures.h"
#include "files/filehooks.h"
#include "files/plaintext.h"
#include "layout/document.h"
#include "layout/format.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "tests/fuzz/fuzz.h"

namespace {

char folder[] = "/tmp/qve-prefs-fuzz-XXXXXX";

void Fail(const char *why)
{
    std::fprintf(stderr, "preferences: %s\n", why);
    std::abort();
}

void Start()
{
    SetProgramDrawer((ExecutableFolder() + "/QVEditor").c_str());
    OpenModelPool();
    SetTestFreeMemory(1ll << 32, 1ll << 32);
    fileHooks.information = [](Document *, const char *) {};
    fileHooks.question = [](Document *, const char *, const char *, const char *) { return 0; };
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] {
        unlink((std::string(folder) + "/text").c_str());
        rmdir(folder);
    });
    // A text of several paragraphs with a tab and a page break, in the editor's code page.
    FILE *f = std::fopen((std::string(folder) + "/text").c_str(), "wb");
    if (!f) std::abort();
    std::fputs("Prvn\xed odstavec s tabul\xe1tor\tem\nDruh\xfd\n\x0cT\xf8" "et\xed po zalomen\xed str\xe1nky\n", f);
    std::fclose(f);
}

std::vector<uint8_t> Image(const PrefsRecord &p)
{
    ByteWriter w;
    PutPrefs(w, p);
    return w.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = (Start(), true);
    (void)ready;
    // A short image is refused and changes nothing; laid over the defaults' image, its
    // bytes are read all the same, so that every input reaches the document.
    static const std::vector<uint8_t> defaults = Image(PrefsDefaults);
    std::vector<uint8_t> bytes(data, data + size);
    PrefsRecord read = PrefsDefaults;
    ByteReader r(bytes.data(), bytes.size());
    if (size < PREFS_BYTES) {
        if (GetPrefs(r, read) || Image(read) != defaults) Fail("a short image was taken");
        bytes.insert(bytes.end(), defaults.begin() + long(size), defaults.end());
        r = ByteReader(bytes.data(), bytes.size());
    }
    if (!GetPrefs(r, read)) Fail("a whole image was refused");
    const std::vector<uint8_t> image = Image(read);
    ByteReader again(image.data(), image.size());
    PrefsRecord reread = PrefsDefaults;
    if (!GetPrefs(again, reread)) Fail("what it writes does not read");
    if (Image(reread) != image) Fail("read back, the record is not the one written");

    Prefs = read;
    Document *doc = InitDocObjects();
    if (!doc) Fail("no document with these preferences");
    std::snprintf(doc->directory, sizeof doc->directory, "%s", folder);
    std::snprintf(doc->fileName, sizeof doc->fileName, "text");
    LoadDiskASCII(doc, 0);
    if (!FormatWholeText(doc)) Fail("the document does not lay out");
    CloseDocObjects(doc);
    if (StructureLiveTotal() != 0) Fail("records left after closing");
    return 0;
}

std::vector<std::string> FuzzSeeds()
{
    PrefsRecord narrow = PrefsDefaults;
    narrow.pageSize.landscape = 1;
    narrow.pageLayout.left = narrow.pageLayout.right = 0;
    narrow.tabs.distance = 1;
    narrow.DefaultFont.desc.ysize = 72;
    std::vector<std::string> seeds;
    for (const PrefsRecord *p : {&PrefsDefaults, const_cast<const PrefsRecord *>(&narrow)}) {
        const std::vector<uint8_t> image = Image(*p);
        seeds.emplace_back(image.begin(), image.end());
    }
    return seeds;
}
