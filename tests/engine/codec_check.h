// codec_check.h: checking that a stored block's field list reads and writes alike.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/codec.h"

// Reads image into a record through get and writes it back through put.
template <class R, class Get, class Put>
std::vector<uint8_t> ReadAndWriteBack(const std::vector<uint8_t> &image, Get get, Put put)
{
    R record{};
    ByteReader r(image.data(), image.size());
    if (!get(r, record)) return {};
    ByteWriter w;
    put(w, record);
    return w.bytes;
}

struct StoredBlock {
    const char *name;
    size_t size;
    std::vector<std::pair<size_t, size_t>> texts;   // text fields: offset, length
    std::function<std::vector<uint8_t>(const std::vector<uint8_t> &)> again;
};

// Any image of each block, its text fields as a writer leaves them (a text, then zeros),
// is read and written back to the same bytes: one field list serves both directions and
// covers the block's whole size, signed fields included.
inline void ExpectAnyImageComesBack(const std::vector<StoredBlock> &blocks, unsigned seed)
{
    std::mt19937 random(seed);
    for (const StoredBlock &b : blocks)
        for (int round = 0; round < 50; round++) {
            std::vector<uint8_t> image(b.size);
            for (uint8_t &byte : image) byte = uint8_t(random());
            for (auto [at, length] : b.texts) {
                const size_t used = random() % length;
                for (size_t k = 0; k < length; k++) image[at + k] = k < used ? uint8_t('a' + random() % 26) : 0;
            }
            EXPECT_EQ(b.again(image), image) << b.name << " round " << round;
        }
}
