/*
 * Walks the headers of a RAR image in memory and rewrites their checksums in place, then can write
 * the result to disk. The marker at the start picks the RAR 4 or RAR 5 walk; other input stays
 * unchanged. Both walks stop at the first size that does not fit, leaving the bytes behind it
 * alone.
 */
#include "Reseal.h"
#include <cstdio>
#include <libdeflate.h>

namespace {

uint32_t le(const std::string &b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

void put(std::string &b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = char(v >> (8 * i) & 0xFF);
}

uint32_t crc(const std::string &b, size_t at, size_t n) { return libdeflate_crc32(0, b.data() + at, n); }

// Seven bits per byte, lowest first: 0x96 0x01 gives 22 + (1 << 7) = 150. False means the input
// ended or ten bytes all had the top bit set.
bool vint(const std::string &b, size_t &at, uint64_t &v)
{
    v = 0;
    for (int shift = 0; shift < 64 && at < b.size(); shift += 7) {
        const uint8_t c = uint8_t(b[at++]);
        v |= uint64_t(c & 0x7F) << shift;
        if (!(c & 0x80))
            return true;
    }
    return false;
}

void reseal4(std::string &b)
{
    for (size_t pos = 7; pos + 7 <= b.size();) {
        const uint8_t type = uint8_t(b[pos + 2]);
        const uint32_t flags = le(b, pos + 3, 2), headSize = le(b, pos + 5, 2);
        // A size of 0 would keep pos in place forever and make headSize - 2 wrap round.
        if (headSize < 7 || pos + headSize > b.size())
            return;
        put(b, pos, crc(b, pos + 2, headSize - 2) & 0xFFFF, 2);
        uint64_t data = ((flags & 0x8000) || type == 0x74) && headSize >= 11 ? le(b, pos + 7, 4) : 0;
        if (type == 0x74 && (flags & 0x0100) && headSize >= 40)
            data |= uint64_t(le(b, pos + 32, 4)) << 32;
        // This header is already sealed; only the walk ends here.
        if (type == 0x7B || data > b.size() - pos - headSize)
            return;
        pos += headSize + size_t(data);
    }
}

void reseal5(std::string &b)
{
    for (size_t pos = 8; pos + 5 <= b.size();) {
        size_t at = pos + 4;
        uint64_t headSize = 0, type = 0, flags = 0, extra = 0, data = 0;
        if (!vint(b, at, headSize) || headSize > b.size() - at)
            return;
        const size_t headStart = at;
        // The checksum covers the size field too: a one-byte size of 10 makes 11 bytes.
        put(b, pos, crc(b, pos + 4, at - pos - 4 + size_t(headSize)), 4);
        if (!vint(b, at, type) || !vint(b, at, flags) || ((flags & 1) && !vint(b, at, extra))
            || ((flags & 2) && !vint(b, at, data)))
            return;
        const size_t next = headStart + size_t(headSize);
        if (type == 5 || data > b.size() - next)
            return;
        pos = next + size_t(data);
    }
}

} // namespace

void Reseal(std::string &b)
{
    if (b.compare(0, 8, std::string("Rar!\x1a\x07\x01\x00", 8)) == 0)
        reseal5(b);
    else if (b.compare(0, 7, std::string("Rar!\x1a\x07\x00", 7)) == 0)
        reseal4(b);
}

bool WriteArchive(const std::string &path, const uint8_t *data, size_t size, bool reseal)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    if (reseal)
        Reseal(bytes);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first, so the file is closed after a short write and a failed flush counts.
    return std::fclose(f) == 0 && written;
}
