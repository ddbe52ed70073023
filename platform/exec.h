// exec.h: memory pools, free memory and the allocation switch for tests; message
// ports, signals and Wait.
// Pools hand out zero-filled memory (every allocation is cleared). Allocations up to
// the threshold come from puddles of one size class each, so that records made one
// after another lie together, and freed ones are reused by their class; larger ones
// get memory of their own. Deleting a pool releases everything left in it.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    MEMF_ANY = 0,
    MEMF_PUBLIC = 1u << 0,
    MEMF_CLEAR = 1u << 16,
    MEMF_LARGEST = 1u << 17,
};

struct PoolHeader;

PoolHeader *CreatePool(uint32_t requirements, uint32_t puddleSize, uint32_t threshSize);
void DeletePool(PoolHeader *pool);
// Null when the memory cannot be had (or the test switch says so).
void *AllocPooled(PoolHeader *pool, uint32_t byteSize);
void FreePooled(PoolHeader *pool, void *memory, uint32_t byteSize);
// What a pool holds now: live allocations and their bytes.
uint32_t PoolLiveCount(const PoolHeader *pool);
uint64_t PoolLiveBytes(const PoolHeader *pool);

// Plain allocations outside any pool, also failed by the test switch.
void *AllocVec(uint32_t byteSize, uint32_t requirements);
void FreeVec(void *memory);

// The system's free memory: MEMF_LARGEST asks for the largest free block.
// Read from the host at most once a second.
uint64_t AvailMem(uint32_t requirements);

// Test switches. The nth allocation from now (1 = the next) fails, and with
// onwards every one after it too; 0 turns the switch off. AllocationsMade counts
// every allocation asked for since start, so a test can walk each failure point
// of an operation. Free memory reports the given figures until reset with -1.
void SetAllocFailure(long nth, bool onwards = false);
uint64_t AllocationsMade();
void SetTestFreeMemory(int64_t total, int64_t largest);

// Messages and ports. The program is one task; a port raises its signal bit in that
// task when a message arrives. Messages are queued first in, first out.
enum : uint8_t { NT_MSGPORT = 4, NT_MESSAGE = 5, NT_REPLYMSG = 7 };

struct Node {
    Node *ln_Succ, *ln_Pred;
    uint8_t ln_Type;
    int8_t ln_Pri;
    const char *ln_Name;
};

// A plain list: lh_Head is the first node, lh_Tail the last, both null when empty.
struct List {
    Node *lh_Head, *lh_Tail;
};

struct MsgPort;
struct Message {
    Node mn_Node;
    MsgPort *mn_ReplyPort;      // where ReplyMsg sends it; null: the sender does not wait
    uint16_t mn_Length;
};

struct MsgPort {
    Node mp_Node;
    uint8_t mp_Flags;
    uint8_t mp_SigBit;          // Wait for 1u << mp_SigBit
    List mp_MsgList;
};

// A port with a signal of its own; null when no signal bit or memory is free.
MsgPort *CreateMsgPort();
// Frees the port and its signal. Messages still queued are left to their senders.
void DeleteMsgPort(MsgPort *port);
void PutMsg(MsgPort *port, Message *message);
// The first queued message, or null. Its signal stays set until Wait clears it.
Message *GetMsg(MsgPort *port);
// Sends the message back to its reply port, marked as replied.
void ReplyMsg(Message *message);
// Waits until the port holds a message and returns it (without taking it off).
Message *WaitPort(MsgPort *port);
bool IsMsgPortEmpty(const MsgPort *port);

// Signals of the program's task. Bits 0 to 15 belong to the system; AllocSignal(-1)
// gives the highest free bit from 31 down to 16, or -1 when none is free.
constexpr uint32_t SIGBREAKF_CTRL_C = 1u << 12;
int8_t AllocSignal(int8_t signalNum);
void FreeSignal(int8_t signalNum);
// Sets the bits of signalSet to those of newSignals; returns the signals before.
uint32_t SetSignal(uint32_t newSignals, uint32_t signalSet);
// Raises signals in the task; may be called from another thread.
void Signal(uint32_t signalSet);
// Sleeps until one of signalSet is raised, clears those received and returns them.
// While it sleeps it watches every wait source below (host events, the 10 Hz tick and
// later the ARexx socket): whatever a source delivers may raise signals. An empty set
// returns 0 at once rather than sleeping for ever.
uint32_t Wait(uint32_t signalSet);
// How often Wait was called: a wait source that shows what the program drew need do so only
// once after the program ran, not on every wake-up inside the same wait.
uint64_t WaitCount();

// A wait source: a file descriptor that becomes readable when the source has something,
// and the call that hands it on (as messages on ports, raising their signals). Wait
// also calls every source once before it sleeps, so nothing already buffered is missed;
// deliver must not block. A source with fd -1 is only called that way.
using WaitDeliver = void (*)(void *data);
// Returns the source's number (above 0), or 0 when it could not be added.
int AddWaitSource(int fd, WaitDeliver deliver, void *data);
void RemWaitSource(int source);

// Libraries. Linux has none to load: the layer itself provides each library it names, in a
// version of its own; OpenLibrary only tells whether it is there in the version asked for and
// counts the opens, so that a test sees every one closed again.
struct Library {
    const char *lib_Name;
    uint16_t lib_Version, lib_Revision;
    uint16_t lib_OpenCnt;
};
// The system library: its version and revision are the system's.
extern Library *SysBase;
// Null when the layer has no library of the name or only an older version.
Library *OpenLibrary(const char *name, uint32_t version);
// A null library is ignored.
void CloseLibrary(Library *library);
// Opens not yet closed, over every library.
uint32_t OpenLibraryCount();
// Test switch: the version a library is found in (0: missing); -1 restores the layer's own.
void SetTestLibraryVersion(const char *name, int32_t version);

// The program's process: its window pointer says where system requesters appear (null: the
// default public screen).
struct Process {
    void *pr_WindowPtr;
};
// The running process; name must be null (the program is one task).
Process *FindTask(const char *name);
