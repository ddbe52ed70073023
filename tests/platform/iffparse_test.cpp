/*
 * Exercises an IFF writer and parser, mostly through a clip held in memory. Writer tests push,
 * fill and pop chunks, then compare the stream's bytes with an image built separately by Chunk and
 * Form; one of them also walks that image with the parser. Reader tests feed whole, malformed, cut
 * and random images to ParseIFF and compare its steps, stored properties or final error. One
 * writer test uses file descriptors instead, to see a failing write and the resulting file length.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/iffparse.h"
#include "tests/platform/catalog_files.h"

namespace {

// Reads exactly four characters, so shorter names must carry their trailing spaces, as in "ODD ".
int32_t Id(const char *s) { return MAKE_ID(s[0], s[1], s[2], s[3]); }

std::string IdText(int32_t id)
{
    std::string s;
    // Takes the highest byte first, undoing MAKE_ID: 0x464F524D gives "FORM". The unsigned cast
    // keeps the shift free of sign extension.
    for (int shift = 24; shift >= 0; shift -= 8) s += char(uint32_t(id) >> shift);
    return s;
}

std::vector<uint8_t> Bytes(const std::string &s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A handle reading image from memory, or writing into memory.
struct MemoryIff {
    // Owned by this struct together with iff; the destructor releases both.
    ClipboardHandle *clip;
    IFFHandle *iff;
    explicit MemoryIff(const std::string &image, int32_t mode = IFFF_READ)
        : clip(MemoryClip(Bytes(image))), iff(AllocIFF())
    {
        // The stream field holds the clip's pointer as an integer, and has to be set before
        // OpenIFF starts using it.
        iff->iff_Stream = intptr_t(clip);
        InitIFFasClip(iff);
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor. A failed open is recorded and the test runs on.
        EXPECT_EQ(OpenIFF(iff, mode), 0);
    }
    ~MemoryIff()
    {
        // The clip goes last, since the handle's stream refers to it until the handle is closed
        // and freed.
        CloseIFF(iff);
        FreeIFF(iff);
        CloseClipboard(clip);
    }
    std::string Written() const { return std::string(clip->data.begin(), clip->data.end()); }
};

// Every step the parser takes: "+ID:TYPE:size" on entering, "-ID" at an end, then its last result.
std::string Steps(const std::string &image)
{
    MemoryIff m(image);
    std::string out;
    // A parser that stops making progress yields "runaway", which matches no expected string,
    // instead of hanging the test.
    for (int guard = 0; guard < 1000; guard++) {
        int32_t err = ParseIFF(m.iff, IFFPARSE_STEP);
        // Fetched after each parse call: at IFFERR_EOC the chunk that is ending is still current,
        // so its ID can be recorded before the next call leaves it.
        ContextNode *cn = CurrentChunk(m.iff);
        if (err == 0) out += "+" + IdText(cn->cn_ID) + ":" + IdText(cn->cn_Type) + ":" + std::to_string(cn->cn_Size) + " ";
        else if (err == IFFERR_EOC) out += "-" + IdText(cn->cn_ID) + " ";
        else return out + std::to_string(err);
    }
    return out + "runaway";
}

}  // namespace

TEST(IffWriter, WritesKnownAndOpenSizesPadsAndGroupsAsTheFormatLaysThemOut) {
    MemoryIff m("", IFFF_WRITE);
    IFFHandle *iff = m.iff;
    ASSERT_EQ(PushChunk(iff, Id("CLIP"), ID_CAT, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(PushChunk(iff, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN), 0);
    // A plain chunk is pushed with type 0; the check below shows that it takes the type of the
    // group around it.
    ASSERT_EQ(PushChunk(iff, 0, Id("INFO"), 3), 0);                 // known, odd: a pad byte follows
    EXPECT_EQ(CurrentChunk(iff)->cn_Type, Id("QVED"));
    ASSERT_EQ(WriteChunkBytes(iff, "abc", 3), 3);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PushChunk(iff, 0, Id("TEXT"), IFFSIZE_UNKNOWN), 0);    // open: its size comes at PopChunk
    ASSERT_EQ(WriteChunkBytes(iff, "hello ", 6), 6);
    ASSERT_EQ(WriteChunkBytes(iff, "world", 5), 5);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    // 4 bytes of group type, 8 of chunk header and 2 of data make 14, the size the parser reports
    // for this FORM below.
    ASSERT_EQ(PushChunk(iff, Id("FTXT"), ID_FORM, 4 + 8 + 2), 0);    // a known group size
    ASSERT_EQ(PushChunk(iff, 0, Id("CHRS"), 2), 0);
    ASSERT_EQ(WriteChunkBytes(iff, "ok", 2), 2);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    EXPECT_EQ(m.Written(), "") << "nothing reaches the stream before the outermost group closes";
    ASSERT_EQ(PopChunk(iff), 0);
    const std::string expected =
        Chunk("CAT ", "CLIP" + Form("QVED", Chunk("INFO", "abc") + Chunk("TEXT", "hello world")) +
                          Form("FTXT", Chunk("CHRS", "ok")));
    EXPECT_EQ(m.Written(), expected);
    // The outer size leaves out its own 8-byte header. QVED is 4 + (8 + 3 + 1) + (8 + 11 + 1) =
    // 36: pad bytes count in the group's size but not in the chunk's own. The two spaces after
    // -CAT are the ID's fourth character and the separator.
    EXPECT_EQ(Steps(expected), "+CAT :CLIP:" + std::to_string(expected.size() - 8) +
                                   " +FORM:QVED:36 +INFO:QVED:3 -INFO +TEXT:QVED:11 -TEXT -FORM +FORM:FTXT:14 "
                                   "+CHRS:FTXT:2 -CHRS -FORM -CAT  -1");
}

TEST(IffWriter, RefusesWhatTheFormatCannotHold) {
    // Only the last call's result is compared; the calls before it bring the writer into the state
    // under test. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case { const char *name; int32_t (*steps)(IFFHandle *); int32_t expected; };
    const Case cases[] = {
        {"a chunk outside any group", [](IFFHandle *i) { return PushChunk(i, 0, Id("TEXT"), 1); }, IFFERR_NOTIFF},
        {"a PROP outside a LIST", [](IFFHandle *i) { return PushChunk(i, Id("QVED"), ID_PROP, IFFSIZE_UNKNOWN); },
         IFFERR_NOTIFF},
        {"a chunk straight inside a CAT",
         [](IFFHandle *i) {
             PushChunk(i, Id("CLIP"), ID_CAT, IFFSIZE_UNKNOWN);
             return PushChunk(i, 0, Id("TEXT"), 1);
         },
         IFFERR_SYNTAX},
        {"a PROP inside a FORM",
         [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             return PushChunk(i, Id("QVED"), ID_PROP, IFFSIZE_UNKNOWN);
         },
         IFFERR_SYNTAX},
        {"a chunk inside a chunk",
         [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             PushChunk(i, 0, Id("TEXT"), IFFSIZE_UNKNOWN);
             return PushChunk(i, 0, Id("TEXT"), 1);
         },
         IFFERR_SYNTAX},
        {"a known size larger than its group has left",
         [](IFFHandle *i) {
             // After the 4-byte type and the chunk's 8-byte header, 4 bytes are left for data.
             PushChunk(i, Id("QVED"), ID_FORM, 4 + 8 + 4);
             return PushChunk(i, 0, Id("TEXT"), 5);   // 5 + pad byte is 6
         },
         IFFERR_SYNTAX},
        {"writing past a known size",
         [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             PushChunk(i, 0, Id("TEXT"), 2);
             // The overrun must come back as an error, not as a short count of 2.
             return WriteChunkBytes(i, "abc", 3);
         },
         IFFERR_SYNTAX},
        {"closing a known size not filled",
         [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             PushChunk(i, 0, Id("TEXT"), 2);
             WriteChunkBytes(i, "a", 1);
             return PopChunk(i);
         },
         IFFERR_MANGLED},
        {"writing into a group", [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             return WriteChunkBytes(i, "a", 1);
         },
         IFFERR_EOC},
        {"a second outermost group",
         [](IFFHandle *i) {
             PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
             PopChunk(i);
             return PushChunk(i, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN);
         },
         IFFERR_SYNTAX},
        {"closing with nothing open", [](IFFHandle *i) { return PopChunk(i); }, IFFERR_EOF},
    };
    for (const Case &c : cases) {
        // A new handle for each case, since many leave chunks open or an error behind.
        MemoryIff m("", IFFF_WRITE);
        EXPECT_EQ(c.steps(m.iff), c.expected) << c.name;
    }
}

TEST(IffWriter, AFileThatCannotTakeTheImageIsAWriteErrorAndAnUnfinishedOneIsDropped) {
    // A writable array, because mkstemp puts the real name over the X's.
    char path[] = "/tmp/qve-iffw-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Writing through this descriptor fails whatever the file's permissions are, even for root.
    const int readOnly = open(path, O_RDONLY);
    IFFHandle *iff = AllocIFF();
    iff->iff_Stream = readOnly;
    InitIFFasDOS(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN), 0);
    // The failure shows only here: the image is held back until the outermost group closes, so
    // opening and pushing succeed.
    EXPECT_EQ(PopChunk(iff), IFFERR_WRITE);
    CloseIFF(iff);

    // Through a descriptor that writes: an image left open at CloseIFF never reaches the file.
    iff->iff_Stream = fd;
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN), 0);
    CloseIFF(iff);
    // Seeking to the end returns the file's length. As that is 0, the offset also stays at the
    // start for the next image.
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 0);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, Id("QVED"), ID_FORM, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    CloseIFF(iff);
    // An empty FORM is an 8-byte header and a 4-byte type. The descriptor still works here, so
    // CloseIFF leaves closing it to the caller.
    EXPECT_EQ(lseek(fd, 0, SEEK_END), 12);
    FreeIFF(iff);
    close(readOnly);
    close(fd);
    unlink(path);
}

TEST(IffReader, StepsThroughFormsInsideCatsAndRefusesGroupsWhereTheyCannotStand) {
    struct Case { const char *name; std::string image; std::string expected; };
    // Sizes in the LIST case: the PROP is 4 + 8 + 1 + a pad byte = 14, the FORM 4 + 8 + 2 = 14,
    // and the LIST 4 + 22 + 22 = 48. A group refused on entry, such as the FORM holding only "AB",
    // leaves no step of its own, just the error.
    const Case cases[] = {
        {"an empty form", Form("EMPT", ""), "+FORM:EMPT:4 -FORM -1"},
        {"a form in a list, after its PROP", Chunk("LIST", "TEST" + Chunk("PROP", "TEST" + Chunk("SIZE", "1")) +
                                                               Form("TEST", Chunk("BODY", "xy"))),
         "+LIST:TEST:48 +PROP:TEST:14 +SIZE:TEST:1 -SIZE -PROP +FORM:TEST:14 +BODY:TEST:2 -BODY -FORM -LIST -1"},
        {"a chunk straight inside a CAT", Chunk("CAT ", "CLIP" + Chunk("TEXT", "ab")),
         "+CAT :CLIP:14 " + std::to_string(IFFERR_SYNTAX)},
        {"a PROP inside a FORM", Form("TEST", Chunk("PROP", "TEST" + Chunk("SIZE", "1"))),
         "+FORM:TEST:26 " + std::to_string(IFFERR_SYNTAX)},
        {"a group too short for its type", Chunk("FORM", "AB"), std::to_string(IFFERR_SYNTAX)},
        {"a chunk whose pad byte would pass its group", Form("TEST", Chunk("ODD ", "abc")).substr(0, 19),
         "+FORM:TEST:" + std::to_string(4 + 12) + " " + std::to_string(IFFERR_MANGLED)},
    };
    for (const Case &c : cases) EXPECT_EQ(Steps(c.image), c.expected) << c.name;
}

TEST(IffReader, KeepsPropertiesForTheirScopeCappedInSize) {
    const std::string big(kMaxPropertyBytes + 100, 'p');
    const std::string image =
        Chunk("CAT ", "ALL " +
                          Chunk("LIST", "TEST" + Chunk("PROP", "TEST" + Chunk("SIZE", "list")) +
                                            Form("TEST", Chunk("BODY", "1")) +
                                            Form("TEST", Chunk("SIZE", "own") + Chunk("BODY", "2"))) +
                          Form("TEST", Chunk("BIG ", big) + Chunk("BODY", "3")));
    MemoryIff m(image);
    // Properties and stops are declared before parsing starts, so that the scan stores the former
    // as it passes them and returns 0 at each BODY.
    PropChunk(m.iff, Id("TEST"), Id("SIZE"));
    PropChunk(m.iff, Id("TEST"), Id("BIG "));
    StopChunk(m.iff, Id("TEST"), Id("BODY"));
    std::string seen;
    // Any nonzero result ends the loop, an error included; a scan that stops early shows up as a
    // shorter string in the final comparison.
    while (ParseIFF(m.iff, IFFPARSE_SCAN) == 0) {
        char body;
        ASSERT_EQ(ReadChunkBytes(m.iff, &body, 1), 1);
        seen += body;
        // The first form sees the SIZE from the LIST's PROP, the second its own in place of it,
        // and the third, outside the LIST, none.
        StoredProperty *size = FindProp(m.iff, Id("TEST"), Id("SIZE"));
        // The length comes from sp_Size, so the stored data need not end in a zero byte.
        seen += ":" + (size ? std::string(static_cast<char *>(size->sp_Data), size_t(size->sp_Size)) : "none");
        if (StoredProperty *b = FindProp(m.iff, Id("TEST"), Id("BIG "))) {
            seen += ":big " + std::to_string(b->sp_Size);
            EXPECT_EQ(static_cast<char *>(b->sp_Data)[b->sp_Size - 1], 'p');
        }
        seen += " ";
    }
    EXPECT_EQ(seen, "1:list 2:own 3:none:big " + std::to_string(kMaxPropertyBytes) + " ");
}

TEST(IffReader, ATruncatedOrRandomStreamEndsInAnErrorNeverACrash) {
    const std::string good = Chunk("CAT ", "CLIP" + Form("QVED", Chunk("INFO", "abc") + Chunk("TEXT", "hello")) +
                                               Form("FTXT", Chunk("CHRS", "ok")));
    auto walk = [](const std::string &image, int32_t control) {
        MemoryIff m(image);
        StopChunk(m.iff, Id("QVED"), Id("TEXT"));
        int32_t err;
        int guard = 0;
        // IFFERR_EOC is an ordinary step when stepping, so only other errors end the walk. A walk
        // that never ends returns 1, which the random images' check for a result of at most 0
        // catches.
        while ((err = ParseIFF(m.iff, control)) == 0 || err == IFFERR_EOC)
            if (++guard > 10000) return int32_t(1);
        return err;
    };
    // The whole image ends in IFFERR_EOF, which gives the cuts below their meaning: with even one
    // byte missing, the end must not look like a normal one.
    EXPECT_EQ(walk(good, IFFPARSE_SCAN), IFFERR_EOF);
    for (size_t n = 0; n < good.size(); n++) {
        EXPECT_NE(walk(good.substr(0, n), IFFPARSE_SCAN), IFFERR_EOF) << "cut at " << n;
        EXPECT_NE(walk(good.substr(0, n), IFFPARSE_STEP), IFFERR_EOF) << "cut at " << n;
    }
    // A fixed seed makes every run use the same images, so a reported image number can be
    // reproduced.
    std::mt19937 random(2024);
    for (int i = 0; i < 3000; i++) {
        std::string image = i % 2 ? good : std::string();
        // Odd rounds cut the 72-byte good image to 0 to 63 bytes and then change about one byte in
        // eight. Even rounds are random throughout and have 8 to 71 bytes, so there is room for
        // the header ID put in below.
        image.resize(size_t(random() % 64) + (i % 2 ? 0 : 8));
        for (size_t k = 0; k < image.size(); k++)
            if (i % 2 == 0 || random() % 8 == 0) image[k] = char(random());
        // Start most random images with a group header so the parser gets past the first check.
        if (i % 4 == 0) image.replace(0, 4, "FORM");
        const int32_t err = walk(image, i % 3 ? IFFPARSE_STEP : IFFPARSE_SCAN);
        EXPECT_LE(err, 0) << "image " << i;
    }
}
