// fuzz.h: what a fuzz target gives: its entry point, as libFuzzer calls it, and the
// well-formed inputs the smoke run starts its mutations from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
std::vector<std::string> FuzzSeeds();

// One IFF chunk with its pad byte, and a group of a type holding chunks.
inline std::string FuzzChunk(const char *id, const std::string &data)
{
    std::string out(id, 4);
    for (int shift = 24; shift >= 0; shift -= 8) out += char(data.size() >> shift);
    out += data;
    if (data.size() & 1) out += '\0';
    return out;
}
inline std::string FuzzGroup(const char *id, const char *type, const std::string &chunks)
{
    return FuzzChunk(id, std::string(type, 4) + chunks);
}
