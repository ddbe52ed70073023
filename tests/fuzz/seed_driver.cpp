// Writes a fuzz target's seeds into the folder given, one file a seed, so that a libFuzzer
// run starts from the same well-formed inputs as the smoke run.
#include <cstdio>
#include <fstream>

#include "tests/fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *, size_t);

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> seeds = FuzzSeeds();
    for (size_t i = 0; i < seeds.size(); i++) {
        std::ofstream out(std::string(argv[1]) + "/seed-" + std::to_string(i), std::ios::binary);
        if (!(out << seeds[i])) {
            std::fprintf(stderr, "%s: cannot write seed %zu\n", argv[1], i);
            return 1;
        }
    }
    return 0;
}
