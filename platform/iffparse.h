// iffparse.h: reading IFF files (FORM, LIST, CAT and PROP groups holding chunks).
// A handle reads one stream from its start. The caller names the chunks it wants
// with StopChunk; ParseIFF walks the groups, skipping every other chunk, and stops
// at the next chunk asked for, whose bytes the caller then reads with
// ReadChunkBytes. Only reading exists so far.
// Linux: a DOS stream is a POSIX file descriptor held in iff_Stream, read with
// read(2) through a buffer of the handle's own; chunks are skipped by reading, so a
// truncated file is always noticed. Groups nest at most kMaxIFFDepth deep.
#pragma once
#include <cstddef>
#include <cstdint>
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

// Results of ParseIFF and ReadChunkBytes (0 or a count is success).
enum : int32_t {
    IFFERR_EOF = -1,        // the outermost group has ended
    IFFERR_EOC = -2,        // no current chunk to read from
    IFFERR_NOMEM = -4,
    IFFERR_READ = -5,       // the stream reported an error
    IFFERR_MANGLED = -8,    // the data end early or a chunk does not fit its group
    IFFERR_SYNTAX = -9,     // a group without its type, or a bad mode
    IFFERR_NOTIFF = -10,    // the stream does not start with a group
    IFFERR_TOODEEP = -11,   // groups nested deeper than kMaxIFFDepth
};

// Far beyond any file a program writes; it bounds what one hostile file can make
// the reader hold open.
constexpr int kMaxIFFDepth = 32;

enum : int32_t { IFFF_READ = 0 };
enum : int32_t { IFFPARSE_SCAN = 0 };

// A group or chunk being read. For a chunk cn_Type is the type of the group holding it.
struct ContextNode {
    int32_t cn_ID;
    int32_t cn_Type;
    int32_t cn_Size;        // bytes of data, without the 8-byte header and the pad byte
    int32_t cn_Scan;        // bytes of data read or skipped so far (kept for the innermost)
};

struct IFFHandle {
    intptr_t iff_Stream;    // for a DOS stream: the file descriptor
    int32_t iff_Depth;      // groups and chunks open

    // The reader's own state.
    struct Context {
        ContextNode node;
        uint64_t start;                         // stream position of its data
    };
    bool dos = false, open = false, started = false;
    bool atChunk = false;                       // the innermost context is a chunk, not a group
    uint64_t position = 0;                      // bytes consumed from the stream
    std::vector<uint8_t> buffer;                // read ahead from the stream
    size_t bufferAt = 0, bufferEnd = 0;         // its unconsumed bytes
    std::vector<Context> stack;                 // outermost first
    std::vector<std::pair<int32_t, int32_t>> stops;   // (type, id) pairs
};

IFFHandle *AllocIFF();
void FreeIFF(IFFHandle *iff);
void InitIFFasDOS(IFFHandle *iff);
// Returns 0 when the handle is ready to read, else an IFFERR_ code.
int32_t OpenIFF(IFFHandle *iff, int32_t rwMode);
void CloseIFF(IFFHandle *iff);
// Asks ParseIFF to stop at chunks id inside groups of the given type.
int32_t StopChunk(IFFHandle *iff, int32_t type, int32_t id);
// Advances to the next chunk asked for: 0 there, IFFERR_EOF after the outermost group,
// or another IFFERR_ code for a stream that cannot be read or is not sound IFF.
int32_t ParseIFF(IFFHandle *iff, int32_t control);
// The chunk ParseIFF stopped at (or the innermost open group); null when none. The
// node stays valid until the next ParseIFF or CloseIFF.
ContextNode *CurrentChunk(IFFHandle *iff);
// Reads up to numBytes of the current chunk's remaining data; returns the count (0 at
// the chunk's end) or an IFFERR_ code.
int32_t ReadChunkBytes(IFFHandle *iff, void *buf, int32_t numBytes);
