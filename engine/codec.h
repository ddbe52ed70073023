// codec.h: big-endian byte images of stored records, written and read field by field.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

struct ByteWriter {
    std::vector<uint8_t> bytes;

    void U8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void U16(uint32_t v) { U8(v >> 8); U8(v); }
    void U32(uint32_t v) { U16(v >> 16); U16(v); }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Raw(const void *p, size_t n)
    {
        const uint8_t *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    // A fixed text field of n bytes: the text, then zeros (always terminated).
    void Text(const char *s, size_t n)
    {
        size_t len = s ? strnlen(s, n - 1) : 0;
        Raw(s, len);
        Zeros(n - len);
    }
    size_t Size() const { return bytes.size(); }
};

struct ByteReader {
    const uint8_t *p;
    size_t size;
    size_t pos = 0;
    bool ok = true;   // false once a read ran past the end

    ByteReader(const void *data, size_t n) : p(static_cast<const uint8_t *>(data)), size(n) {}

    bool Has(size_t n) const { return ok && pos + n <= size; }
    uint32_t U8()
    {
        if (!Has(1)) { ok = false; return 0; }
        return p[pos++];
    }
    uint32_t U16() { uint32_t h = U8(); return (h << 8) | U8(); }
    uint32_t U32() { uint32_t h = U16(); return (h << 16) | U16(); }
    int32_t S32() { return int32_t(U32()); }
    int16_t S16() { return int16_t(U16()); }
    void Skip(size_t n)
    {
        if (!Has(n)) { ok = false; pos = size; return; }
        pos += n;
    }
    void Raw(void *dst, size_t n)
    {
        if (!Has(n)) { ok = false; std::memset(dst, 0, n); pos = size; return; }
        std::memcpy(dst, p + pos, n);
        pos += n;
    }
    // A fixed text field of n bytes into dst (n bytes); the last byte is forced to 0.
    void Text(char *dst, size_t n)
    {
        Raw(dst, n);
        dst[n - 1] = 0;
    }
};
