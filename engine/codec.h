// codec.h: big-endian byte images of stored records, written and read field by field.
// Each record has one field list that serves both directions, so that writing and
// reading cannot drift apart:
//     template <class IO, class R> void PageSizeFields(IO &io, R &p)
//     { io.F32(p.format); io.F32(p.width); io.F32(p.height); io.F16(p.landscape); }
// IO is ByteWriter (R a const record) or ByteReader. F8, F16 and F32 store a field in
// 1, 2 or 4 bytes whatever its type; Link stores a pointer as 0 and reads it back null;
// Text is a fixed text field, Raw fixed bytes, Pad bytes written as 0 and passed over.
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

    // The field-list forms.
    template <class T> void F8(const T &v) { U8(uint32_t(v)); }
    template <class T> void F16(const T &v) { U16(uint32_t(v)); }
    template <class T> void F32(const T &v) { U32(uint32_t(v)); }
    template <class P> void Link(P *const &) { Zeros(4); }
    void Pad(size_t n) { Zeros(n); }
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

    // The field-list forms.
    template <class T> void F8(T &v) { v = T(U8()); }
    template <class T> void F16(T &v) { v = T(U16()); }
    template <class T> void F32(T &v) { v = T(U32()); }
    template <class P> void Link(P *&p)
    {
        Skip(4);
        p = nullptr;
    }
    void Pad(size_t n) { Skip(n); }
    // Reads a record of n stored bytes through its field list: false, and nothing read,
    // when the image is shorter.
    template <class Fields> bool Whole(size_t n, Fields fields)
    {
        if (!Has(n)) return false;
        fields();
        return true;
    }
};
