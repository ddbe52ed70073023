// iffparse.h: reading and writing IFF streams (FORM, LIST, CAT and PROP groups holding
// chunks) over DOS files and clipboard units.
// Reading: the caller names the chunks it wants with StopChunk and the chunks to keep
// as properties with PropChunk; ParseIFF walks the groups, skipping every other chunk,
// and stops at the next chunk asked for (or, stepping, at every context it enters and
// leaves), whose bytes the caller then reads with ReadChunkBytes.
// Writing: PushChunk opens a group or chunk with a known or an open size, WriteChunkBytes
// fills it and PopChunk closes it, writing the size an open one reached.
// Linux: a DOS stream is a POSIX file descriptor held in iff_Stream, read through a
// buffer of the handle's own; chunks are skipped by reading, so a truncated file is
// always noticed. A clipboard stream is a ClipboardHandle (platform/clipboard.h). What is
// written is kept in memory until the outermost group closes, so sizes are patched there
// and the stream receives one complete image or nothing. Groups nest at most
// kMaxIFFDepth deep.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

constexpr int32_t MAKE_ID(char a, char b, char c, char d)
{
    return int32_t(uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
                   uint32_t(uint8_t(d)));
}

constexpr int32_t ID_FORM = MAKE_ID('F', 'O', 'R', 'M');
constexpr int32_t ID_LIST = MAKE_ID('L', 'I', 'S', 'T');
constexpr int32_t ID_CAT = MAKE_ID('C', 'A', 'T', ' ');
constexpr int32_t ID_PROP = MAKE_ID('P', 'R', 'O', 'P');

// Results of the calls below (0 or a count is success).
enum : int32_t {
    IFFERR_EOF = -1,        // the outermost group has ended
    IFFERR_EOC = -2,        // stepping: the current context has ended; or no chunk to read from or write to
    IFFERR_NOMEM = -4,
    IFFERR_READ = -5,       // the stream reported an error
    IFFERR_WRITE = -6,      // the stream did not take what was written
    IFFERR_MANGLED = -8,    // the data end early, a chunk does not fit its group, or a size was not kept
    IFFERR_SYNTAX = -9,     // a group without its type, a group where it cannot stand, or a bad mode
    IFFERR_NOTIFF = -10,    // the stream does not start with a group
    IFFERR_TOODEEP = -11,   // groups nested deeper than kMaxIFFDepth
};

// Far beyond any file a program writes; it bounds what one hostile file can make
// the reader hold open.
constexpr int kMaxIFFDepth = 32;
// A property keeps at most this many bytes of its chunk (its first ones); the stored
// settings blocks are a few hundred bytes, and a hostile size cannot make the reader
// hold more.
constexpr int32_t kMaxPropertyBytes = 65536;

enum : int32_t { IFFF_READ = 0, IFFF_WRITE = 1 };
enum : int32_t { IFFPARSE_SCAN = 0, IFFPARSE_STEP = 1 };
constexpr int32_t IFFSIZE_UNKNOWN = -1;

// A group or chunk being read or written. For a chunk cn_Type is the type of the group
// holding it.
struct ContextNode {
    int32_t cn_ID;
    int32_t cn_Type;
    int32_t cn_Size;        // bytes of data, without the 8-byte header and the pad byte; IFFSIZE_UNKNOWN while open
    int32_t cn_Scan;        // bytes of data read, skipped or written so far (kept for the innermost)
};

// The data of a property chunk kept by ParseIFF.
struct StoredProperty {
    int32_t sp_Size;
    void *sp_Data;
};

struct IFFHandle {
    intptr_t iff_Stream;    // a file descriptor, or a ClipboardHandle *
    int32_t iff_Depth;      // groups and chunks open

    // The parser's own state.
    struct Property {
        int32_t type, id;
        std::vector<uint8_t> data;
        StoredProperty sp;
    };
    struct Context {
        ContextNode node;
        uint64_t start;                         // stream position of its data
        bool knownSize = true;                  // writing: the size was given at PushChunk
        uint64_t header = 0;                    // writing: where its size field lies
        std::vector<std::unique_ptr<Property>> props;   // reading: properties in its scope
    };
    bool dos = false, clip = false, open = false, writing = false, started = false;
    bool atChunk = false;                       // the innermost context is a chunk, not a group
    bool ended = false;                         // stepping: the innermost context was reported ended
    bool complete = false;                      // writing: the whole image reached the stream
    uint64_t position = 0;                      // bytes consumed from or written to the stream
    std::vector<uint8_t> buffer;                // read ahead from the stream, or the image written
    size_t bufferAt = 0, bufferEnd = 0;         // its unconsumed bytes
    std::vector<Context> stack;                 // outermost first
    std::vector<std::pair<int32_t, int32_t>> stops;   // (type, id) pairs
    std::vector<std::pair<int32_t, int32_t>> propIds; // (type, id) pairs
};

IFFHandle *AllocIFF();
void FreeIFF(IFFHandle *iff);
void InitIFFasDOS(IFFHandle *iff);
// iff_Stream then holds a ClipboardHandle * from OpenClipboard.
void InitIFFasClip(IFFHandle *iff);
// Returns 0 when the handle is ready to read or write, else an IFFERR_ code.
int32_t OpenIFF(IFFHandle *iff, int32_t rwMode);
// Ends reading or writing. What was written reaches the stream only when the outermost
// group was closed by PopChunk; an unfinished image is dropped.
void CloseIFF(IFFHandle *iff);

// Asks ParseIFF to stop at chunks id inside groups of the given type.
int32_t StopChunk(IFFHandle *iff, int32_t type, int32_t id);
// Asks ParseIFF to keep chunks id of groups of the given type (FORMs, and PROPs of a
// LIST) as properties for FindProp.
int32_t PropChunk(IFFHandle *iff, int32_t type, int32_t id);
// The property in scope at the current context, innermost first; null when none.
StoredProperty *FindProp(IFFHandle *iff, int32_t type, int32_t id);
// Scanning: advances to the next chunk asked for: 0 there, IFFERR_EOF after the
// outermost group, or another IFFERR_ code for a stream that cannot be read or is not
// sound IFF. Stepping: 0 after entering each group or chunk, IFFERR_EOC when the current
// one has ended (it is still current then), IFFERR_EOF after the outermost.
int32_t ParseIFF(IFFHandle *iff, int32_t control);
// The context ParseIFF stopped at, or the one being written; null when none. The node
// stays valid until the next ParseIFF, PushChunk, PopChunk or CloseIFF.
ContextNode *CurrentChunk(IFFHandle *iff);
// The context holding cn; null for the outermost.
ContextNode *ParentChunk(IFFHandle *iff, ContextNode *cn);
// Reads up to numBytes of the current chunk's remaining data; returns the count (0 at
// the chunk's end) or an IFFERR_ code.
int32_t ReadChunkBytes(IFFHandle *iff, void *buf, int32_t numBytes);

// Opens a group (FORM, LIST, CAT, PROP: type is its content type) or, inside a FORM or
// PROP, a chunk (type is ignored). size is the data size, or IFFSIZE_UNKNOWN to have
// PopChunk write what was written. A known size must fit the group it lies in.
int32_t PushChunk(IFFHandle *iff, int32_t type, int32_t id, int32_t size);
// Appends to the current chunk; returns numBytes, or an IFFERR_ code and nothing
// written when the chunk would pass its known size.
int32_t WriteChunkBytes(IFFHandle *iff, const void *buf, int32_t numBytes);
// Closes the current context: an open size becomes what was written; a known size must
// have been filled exactly (IFFERR_MANGLED). The pad byte follows an odd size. Closing
// the outermost group hands the image to the stream (IFFERR_WRITE when it fails).
int32_t PopChunk(IFFHandle *iff);
