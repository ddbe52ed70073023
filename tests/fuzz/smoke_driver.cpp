// A short fuzz run without libFuzzer, for the test command: for the given seconds the
// target gets its seeds, cut and changed at random (bytes flipped, runs repeated or
// dropped, sizes set to extremes), and then plain random bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/fuzz/fuzz.h"

namespace {

std::string Mutate(std::string s, std::mt19937 &random)
{
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes && !s.empty(); i++) {
        const size_t at = random() % s.size();
        switch (random() % 5) {
        case 0: s[at] = char(random()); break;
        case 1: s.resize(at); break;
        case 2: s.insert(at, s.substr(at, random() % 16)); break;
        case 3: s.erase(at, random() % 16); break;
        default:   // a size field of 0, 1, odd, huge or negative
            if (at + 4 <= s.size()) {
                static const char *sizes[] = {"\0\0\0\0", "\0\0\0\1", "\0\0\0\x07", "\x7F\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"};
                s.replace(at, 4, sizes[random() % 5], 4);
            }
        }
    }
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    const std::vector<std::string> seeds = FuzzSeeds();
    std::mt19937 random(20261226);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    for (const std::string &seed : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(seed.data()), seed.size()), runs++;
    while (std::chrono::steady_clock::now() < end) {
        std::string input;
        if (runs % 10 == 0) {
            input.resize(random() % 256);
            for (char &c : input) c = char(random());
        } else {
            input = Mutate(seeds[random() % seeds.size()], random);
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.data()), input.size());
        runs++;
    }
    std::printf("%ld inputs\n", runs);
    return 0;
}
