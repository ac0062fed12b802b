#include "Rar5Writer.h"
#include "Crc32.h"
#include <fstream>
#include <stdexcept>

namespace rarpack {
namespace {

enum : uint8_t { kMainHeader = 1, kFileHeader = 2, kEndHeader = 5 };
constexpr uint8_t kHasExtra = 0x01;      // header flags: an extra area ends the header
constexpr uint8_t kHasData = 0x02;       // a data area follows
constexpr uint8_t kEncryptionRecord = 0x01;
constexpr uint8_t kIsFolder = 0x01;      // file flags
constexpr uint8_t kHasCrc = 0x04;
constexpr uint8_t kHasTime = 0x02;
constexpr uint32_t kUnixTime = 1704067200; // 2024-01-01 00:00:00 UTC, so the bytes never change

void putVint(std::string &b, uint64_t v)
{
    do {
        uint8_t byte = uint8_t(v & 0x7F);
        v >>= 7;
        if (v)
            byte |= 0x80;
        b.push_back(char(byte));
    } while (v);
}

void put32(std::string &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(char((v >> (8 * i)) & 0xFF));
}

// A header: CRC-32 of the size field and the header, the size as a variable-length number, the header.
std::string block(const std::string &header, bool corrupt)
{
    std::string sized;
    putVint(sized, header.size());
    sized += header;
    uint32_t crc = Crc32(sized.data(), sized.size());
    if (corrupt)
        crc ^= 0xFFFFFFFFu;
    std::string out;
    put32(out, crc);
    return out + sized;
}

uint32_t attributes(const Entry &e)
{
    if (e.attributes)
        return e.attributes;
    if (e.host == HostOs::Unix)
        return e.type == Entry::Type::Folder ? 0040755 : 0100644;
    return e.type == Entry::Type::Folder ? 0x10 : 0x20;
}

std::string fileBlock(const Entry &e)
{
    const bool folder = e.type == Entry::Type::Folder;
    const std::string data = folder ? std::string() : e.data;
    uint32_t crc = Crc32(data.data(), data.size());
    if (e.badDataCrc)
        crc ^= 0xFFFFFFFFu;
    // An encryption record: version 0, no flags, the key's iteration count, salt and IV.
    std::string extra;
    if (e.encrypted) {
        std::string record;
        putVint(record, kEncryptionRecord);
        putVint(record, 0);
        putVint(record, 0);
        record.push_back(char(15));
        record += std::string(32, '\0');
        putVint(extra, record.size());
        extra += record;
    }
    std::string h;
    putVint(h, kFileHeader);
    putVint(h, extra.empty() ? kHasData : kHasData | kHasExtra);
    if (!extra.empty())
        putVint(h, extra.size());
    putVint(h, data.size());
    putVint(h, (folder ? kIsFolder : kHasCrc) | kHasTime);
    putVint(h, data.size());
    putVint(h, attributes(e));
    put32(h, kUnixTime);
    if (!folder)
        put32(h, crc);
    putVint(h, 0); // compression: version 0, stored, not solid
    putVint(h, e.host == HostOs::Unix ? 1 : 0);
    putVint(h, e.name.size());
    h += e.name;
    h += extra;
    return block(h, e.badHeaderCrc) + data;
}

} // namespace

std::string Pack5(const std::vector<Entry> &entries)
{
    std::string out("Rar!\x1a\x07\x01\x00", 8);
    std::string mainHeader;
    putVint(mainHeader, kMainHeader);
    putVint(mainHeader, 0); // header flags
    putVint(mainHeader, 0); // archive flags
    out += block(mainHeader, false);
    for (const Entry &e : entries)
        out += fileBlock(e);
    std::string end;
    putVint(end, kEndHeader);
    putVint(end, 0);
    putVint(end, 0);
    out += block(end, false);
    return out;
}

bool PackToFile5(const std::string &path, const std::vector<Entry> &entries)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string bytes = Pack5(entries);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

} // namespace rarpack
