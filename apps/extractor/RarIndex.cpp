#include "RarIndex.h"
#include <cstdio>
#include <cstring>
#include <ctime>
#include <libdeflate.h>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE *)>;

constexpr uint8_t kFileBlock = 0x74;
constexpr uint8_t kEndBlock = 0x7B;
constexpr uint16_t kMainSolid = 0x0008;
constexpr uint16_t kMainVolume = 0x0001;
constexpr uint16_t kLongBlock = 0x8000;
constexpr uint16_t kSplit = 0x0003;
constexpr uint16_t kEncrypted = 0x0004;
constexpr uint16_t kSolidFile = 0x0010;
constexpr uint16_t kLargeSizes = 0x0100;
constexpr uint16_t kUnicodeName = 0x0200;
constexpr uint16_t kFolderBits = 0x00E0;
constexpr uint8_t kUnixHost = 3;
constexpr uint8_t kStoredMethod = 0x30;

// Attributes that make a folder of the entry for the readers, whatever its flags say: the Unix
// file type (RAR 4 hosts from Unix on keep Unix modes), or the folder bit of the DOS attributes.
bool attributesSayFolder(bool unixHost, uint64_t attributes)
{
    return unixHost ? (attributes & 0170000) == 0040000 : (attributes & 0x10) != 0;
}

uint32_t crc32Of(const void *data, size_t size) { return libdeflate_crc32(0, data, size); }

// Little-endian: the bytes 34 12 give 0x1234.
uint16_t get16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const unsigned char *p) { return uint32_t(get16(p)) | uint32_t(get16(p + 2)) << 16; }

void appendUtf8(std::string &out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | cp >> 18));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// The Unicode form RAR 4 stores after the plain name: a high byte, then units tagged two bits each.
std::string unicodeName(const std::string &field)
{
    const size_t zero = field.find('\0');
    if (zero == std::string::npos)
        return field;
    const std::string plain = field.substr(0, zero);
    const auto *enc = reinterpret_cast<const unsigned char *>(field.data()) + zero + 1;
    const size_t size = field.size() - zero - 1;
    std::u16string wide;
    size_t pos = 0;
    if (size == 0)
        return plain;
    const unsigned highByte = enc[pos++];
    unsigned flags = 0;
    int flagBits = 0;
    while (pos < size) {
        if (flagBits == 0) {
            flags = enc[pos++];
            flagBits = 8;
        }
        switch (flags >> 6) {
        case 0:
            if (pos >= size)
                return plain;
            wide.push_back(char16_t(enc[pos++]));
            break;
        case 1:
            if (pos >= size)
                return plain;
            wide.push_back(char16_t(enc[pos++] + (highByte << 8)));
            break;
        case 2:
            if (pos + 1 >= size)
                return plain;
            wide.push_back(char16_t(enc[pos] | enc[pos + 1] << 8));
            pos += 2;
            break;
        default: {
            if (pos >= size)
                return plain;
            unsigned length = enc[pos++];
            if (length & 0x80) {
                if (pos >= size)
                    return plain;
                const unsigned correction = enc[pos++];
                for (length = (length & 0x7F) + 2; length > 0 && wide.size() < plain.size(); --length)
                    wide.push_back(char16_t((((unsigned char)plain[wide.size()] + correction) & 0xFF) | highByte << 8));
            } else {
                for (length += 2; length > 0 && wide.size() < plain.size(); --length)
                    wide.push_back(char16_t((unsigned char)plain[wide.size()]));
            }
            break;
        }
        }
        flags = (flags << 2) & 0xFF;
        flagBits -= 2;
    }
    std::string out;
    for (size_t i = 0; i < wide.size(); ++i) {
        uint32_t cp = wide[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, cp);
    }
    return out;
}

int64_t fromDosTime(uint32_t dos)
{
    std::tm t{};
    t.tm_sec = int(dos & 0x1F) * 2;
    t.tm_min = int((dos >> 5) & 0x3F);
    t.tm_hour = int((dos >> 11) & 0x1F);
    t.tm_mday = int((dos >> 16) & 0x1F);
    t.tm_mon = int((dos >> 21) & 0x0F) - 1;
    t.tm_year = int(dos >> 25) + 80;
    t.tm_isdst = -1;
    const time_t v = std::mktime(&t);
    return v == time_t(-1) ? 0 : int64_t(v);
}

void readRar4(FILE *f, uint64_t length, RarIndex &index)
{
    // A damaged or cut chain of headers ends the walk before the end block.
    for (uint64_t pos = 7;;) {
        unsigned char h[32] = {};
        if (std::fseek(f, long(pos), SEEK_SET) != 0)
            break;
        const size_t got = std::fread(h, 1, sizeof h, f);
        if (got < 7)
            break;
        const uint8_t type = h[2];
        const uint16_t flags = get16(h + 3);
        const uint16_t headSize = get16(h + 5);
        if (type == kEndBlock) {
            index.complete = true;
            break;
        }
        if (headSize < 7)
            break;
        if (type == 0x73) {
            if (flags & kMainVolume)
                index.refused = true;
            if (flags & kMainSolid)
                index.solid = true;
        }
        uint64_t dataSize = 0;
        if (flags & kLongBlock) {
            if (got < 11)
                break;
            dataSize = get32(h + 7);
        }
        if (type == kFileBlock) {
            if (headSize < 32)
                break;
            std::string head(headSize, '\0');
            if (std::fseek(f, long(pos), SEEK_SET) != 0 || std::fread(head.data(), 1, headSize, f) != headSize)
                break;
            const auto *p = reinterpret_cast<const unsigned char *>(head.data());
            // The solid road's decoder does not refuse a header whose checksum is wrong.
            if (uint16_t(crc32Of(p + 2, headSize - 2)) != get16(p)) {
                index.damaged = true;
                break;
            }
            RarIndex::File file;
            file.offset = pos;
            file.size = get32(p + 11);
            file.crc = get32(p + 16);
            file.mtime = fromDosTime(get32(p + 20));
            file.folder = (flags & kFolderBits) == kFolderBits;
            file.stored = p[25] == kStoredMethod;
            const uint8_t hostOs = p[15];
            const uint32_t attributes = get32(p + 28);
            size_t nameAt = 32;
            if (flags & kLargeSizes) {
                if (headSize < 40)
                    break;
                dataSize |= uint64_t(get32(p + 32)) << 32;
                file.size |= uint64_t(get32(p + 36)) << 32;
                nameAt = 40;
            }
            const size_t nameSize = get16(p + 26);
            if (nameAt + nameSize > headSize)
                break;
            const std::string field = head.substr(nameAt, nameSize);
            file.name = (flags & kUnicodeName) ? unicodeName(field) : field.substr(0, field.find('\0'));
            // The readers would make a folder and drop the file's contents without a word.
            if (!file.folder && attributesSayFolder(hostOs >= kUnixHost, attributes)) {
                index.damaged = true;
                break;
            }
            if (hostOs == kUnixHost) {
                file.link = (attributes & 0170000) == 0120000;
                file.mode = attributes & 07777;
            } else {
                for (char &c : file.name)
                    if (c == '\\')
                        c = '/';
            }
            if (flags & (kSplit | kEncrypted))
                index.refused = true;
            if (flags & kSolidFile)
                index.solid = true;
            file.dataOffset = pos + headSize;
            file.packedSize = dataSize;
            index.files.push_back(file);
        }
        // Sizes from a damaged header may point past the end or wrap around to an earlier
        // block, which would walk the chain for ever.
        if (dataSize > length - pos || headSize > length - pos - dataSize)
            break;
        pos += headSize + dataSize;
    }
}

// RAR 5: little-endian numbers of seven bits a byte, the high bit saying another byte follows.
struct Cursor {
    const unsigned char *p;
    size_t size;
    size_t at = 0;
    bool ok = true;
    uint64_t vint()
    {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= size)
                break;
            const unsigned char b = p[at++];
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
    uint32_t u32()
    {
        if (at + 4 > size) {
            ok = false;
            return 0;
        }
        const uint32_t v = get32(p + at);
        at += 4;
        return v;
    }
};

// The records of a file header's extra area: false for one that encrypts the file, or for
// records that do not fit in the area.
bool extraAreaAccepted(const std::string &extra)
{
    constexpr uint64_t kEncryptionRecord = 0x01;
    Cursor c{reinterpret_cast<const unsigned char *>(extra.data()), extra.size()};
    while (c.at < c.size) {
        const uint64_t size = c.vint();
        const size_t start = c.at;
        const uint64_t type = c.vint();
        if (!c.ok || size > c.size - start || c.at - start > size || type == kEncryptionRecord)
            return false;
        c.at = start + size_t(size);
    }
    return true;
}

void readRar5(FILE *f, uint64_t length, RarIndex &index)
{
    constexpr uint64_t kMaxHeader = 2 * 1024 * 1024;
    for (uint64_t pos = 8; pos < length;) {
        unsigned char start[16] = {};
        if (std::fseek(f, long(pos), SEEK_SET) != 0)
            break;
        const size_t got = std::fread(start, 1, sizeof start, f);
        Cursor sizeField{start + 4, got > 4 ? got - 4 : 0};
        const uint64_t headSize = sizeField.vint();
        if (!sizeField.ok || headSize == 0 || headSize > kMaxHeader)
            break;
        const uint64_t headStart = pos + 4 + sizeField.at;
        if (headSize > length - headStart)
            break;
        std::string head(headSize, '\0');
        if (std::fseek(f, long(headStart), SEEK_SET) != 0 || std::fread(head.data(), 1, headSize, f) != headSize)
            break;
        Cursor c{reinterpret_cast<const unsigned char *>(head.data()), head.size()};
        const uint64_t type = c.vint();
        const uint64_t headFlags = c.vint();
        const uint64_t extraSize = (headFlags & 0x01) ? c.vint() : 0;
        const uint64_t dataSize = (headFlags & 0x02) ? c.vint() : 0;
        if (!c.ok)
            break;
        if (type == 5) {
            index.complete = true;
            break;
        }
        if (type == 4)
            index.refused = true; // encrypted headers
        if (type == 1) {
            if (c.vint() & 0x0001)
                index.refused = true; // one volume of several
        }
        if (type == 2) {
            // A file encrypted on its own says so in a record of its extra area, the header's end.
            if (extraSize > head.size() || !extraAreaAccepted(head.substr(head.size() - extraSize)))
                index.refused = true;
            RarIndex::File file;
            file.offset = pos;
            const uint64_t fileFlags = c.vint();
            file.size = c.vint();
            const uint64_t attributes = c.vint();
            if (fileFlags & 0x02)
                file.mtime = c.u32();
            file.hasCrc = (fileFlags & 0x04) != 0;
            if (file.hasCrc)
                file.crc = c.u32();
            const uint64_t compression = c.vint();
            file.stored = ((compression >> 7) & 0x07) == 0;
            const uint64_t hostOs = c.vint();
            const uint64_t nameSize = c.vint();
            if (!c.ok || nameSize > head.size() - c.at)
                break;
            file.name = head.substr(c.at, nameSize);
            file.folder = (fileFlags & 0x01) != 0;
            if (!file.folder && attributesSayFolder(hostOs == 1, attributes)) {
                index.damaged = true;
                break;
            }
            if (hostOs == 1)
                file.mode = uint32_t(attributes & 07777);
            if (fileFlags & 0x08)
                file.hasCrc = false; // unknown size: nothing to check against
            file.dataOffset = headStart + headSize;
            file.packedSize = dataSize;
            index.files.push_back(file);
        }
        const uint64_t next = headStart + headSize;
        if (dataSize > length - next)
            break;
        pos = next + dataSize;
    }
}

} // namespace

RarIndex RarIndex::Read(const std::string &archivePath)
{
    RarIndex index;
    FilePtr f(std::fopen(archivePath.c_str(), "rb"), &std::fclose);
    if (!f)
        return index;
    unsigned char sig[8];
    const size_t got = std::fread(sig, 1, 8, f.get());
    if (std::ferror(f.get()))
        return index;
    index.opened = true;
    if (got >= 7 && std::memcmp(sig, "Rar!\x1a\x07\x00", 7) == 0)
        index.format = Format::Rar4;
    else if (got == 8 && std::memcmp(sig, "Rar!\x1a\x07\x01\x00", 8) == 0)
        index.format = Format::Rar5;
    else
        return index;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return index;
    const long end = std::ftell(f.get());
    if (end < 0)
        return index;
    if (index.format == Format::Rar4)
        readRar4(f.get(), uint64_t(end), index);
    else
        readRar5(f.get(), uint64_t(end), index);
    return index;
}
