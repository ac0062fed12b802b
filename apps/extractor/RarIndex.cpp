/*
 * Walks the block headers of a RAR 4 file and collects the size and checksum of each file block,
 * without unpacking anything. The walk starts behind the 7-byte signature and moves on by header
 * size plus data size until it meets the end block or a header that does not hold up. Bad input
 * shows only in isRar4 and complete; files keeps the entries found before a break.
 */
#include "RarIndex.h"
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr uint8_t kFileBlock = 0x74;
constexpr uint8_t kEndBlock = 0x7B;
constexpr uint16_t kLongBlock = 0x8000;
constexpr uint16_t kLargeSizes = 0x0100;
constexpr uint16_t kFolderBits = 0x00E0;

// Little-endian: the bytes 34 12 give 0x1234.
uint16_t get16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const unsigned char *p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }

} // namespace

RarIndex RarIndex::Read(const std::string &archivePath)
{
    RarIndex index;
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(archivePath.c_str(), "rb"), &std::fclose);
    if (!f)
        return index;
    unsigned char sig[7];
    if (std::fread(sig, 1, 7, f.get()) != 7 || std::memcmp(sig, "Rar!\x1a\x07\x00", 7) != 0)
        return index;
    index.isRar4 = true;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return index;
    const long end = std::ftell(f.get());
    if (end < 0)
        return index;
    const uint64_t length = uint64_t(end);
    // A damaged or cut chain of headers ends the walk before the end block.
    for (uint64_t pos = 7;;) {
        unsigned char h[40] = {};
        if (std::fseek(f.get(), long(pos), SEEK_SET) != 0)
            break;
        const size_t got = std::fread(h, 1, sizeof h, f.get());
        if (got < 7)
            break;
        const uint8_t type = h[2];
        const uint16_t flags = get16(h + 3);
        const uint16_t headSize = get16(h + 5);
        if (type == kEndBlock) {
            index.complete = true;
            break;
        }
        // The common part of a header is 7 bytes; this floor also makes pos grow in each round.
        if (headSize < 7)
            break;
        uint64_t dataSize = 0;
        if (flags & kLongBlock) {
            if (got < 11)
                break;
            dataSize = get32(h + 7);
        }
        if (type == kFileBlock) {
            if (got < 32)
                break;
            File file;
            file.size = get32(h + 11);
            file.crc = get32(h + 16);
            // All three bits must be set; one or two of them do not make a folder.
            file.folder = (flags & kFolderBits) == kFolderBits;
            if (flags & kLargeSizes) {
                if (got < 40)
                    break;
                dataSize |= uint64_t(get32(h + 32)) << 32;
                file.size |= uint64_t(get32(h + 36)) << 32;
            }
            index.files.push_back(file);
        }
        // Sizes from a damaged header may point past the end or wrap around to an earlier
        // block, which would walk the chain for ever.
        if (dataSize > length - pos || headSize > length - pos - dataSize)
            break;
        // The check above keeps pos at or below length, so length - pos cannot wrap in the next
        // round.
        pos += headSize + dataSize;
    }
    return index;
}
