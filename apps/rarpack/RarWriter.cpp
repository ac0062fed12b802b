#include "RarWriter.h"
#include "Crc32.h"
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rarpack {
namespace {

constexpr uint8_t kFileBlock = 0x74;
constexpr uint16_t kLongBlock = 0x8000;     // a data area follows the header
constexpr uint16_t kUnicodeName = 0x0200;   // the name holds an encoded Unicode form
constexpr uint16_t kSolidEntry = 0x0010;   // continues the previous entry's dictionary
constexpr uint16_t kEncryptedEntry = 0x0004;
constexpr uint16_t kFolder = 0x00E0;        // the "dictionary" bits all set mark a folder
constexpr uint8_t kStored = 0x30;
constexpr uint8_t kNormal = 0x33;
constexpr uint8_t kVersionNeeded = 29;
// 2024-01-01 00:00:00 in MS-DOS form, so the same entries always give the same bytes.
constexpr uint32_t kDosTime = ((2024u - 1980u) << 25) | (1u << 21) | (1u << 16);

void put16(std::string &b, uint16_t v)
{
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}

void put32(std::string &b, uint32_t v)
{
    put16(b, uint16_t(v & 0xFFFF));
    put16(b, uint16_t(v >> 16));
}

// Decodes UTF-8 into UTF-16 units; a malformed byte becomes U+FFFD.
std::u16string utf16(const std::string &s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

bool isAscii(const std::string &s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The name field of a file header: the plain name, and for a non-ASCII name a zero byte and the
// Unicode form, each unit tagged by two bits: 0 = one byte below 0x100, 2 = two bytes.
std::string nameField(const std::string &name, bool *unicode)
{
    *unicode = !isAscii(name);
    if (!*unicode)
        return name;
    const std::u16string wide = utf16(name);
    std::string field;
    for (char16_t u : wide)
        field.push_back(u < 0x80 ? char(u) : '_');
    field.push_back('\0');
    field.push_back('\0'); // the high byte that mode 1 would use; unused here
    for (size_t i = 0; i < wide.size(); i += 4) {
        uint8_t flags = 0;
        std::string units;
        for (size_t k = 0; k < 4 && i + k < wide.size(); ++k) {
            const char16_t u = wide[i + k];
            if (u < 0x100) {
                units.push_back(char(u));
            } else {
                flags |= uint8_t(2u << (6 - 2 * k));
                units.push_back(char(u & 0xFF));
                units.push_back(char(u >> 8));
            }
        }
        field.push_back(char(flags));
        field += units;
    }
    return field;
}

// Bits of the compressed stream, the first in the high bit of each byte.
class BitWriter {
public:
    void Put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = uint8_t(m_byte << 1 | ((value >> i) & 1));
            if (++m_bits == 8) {
                m_out.push_back(char(m_byte));
                m_byte = 0;
                m_bits = 0;
            }
        }
    }
    std::string Finish()
    {
        if (m_bits)
            m_out.push_back(char(m_byte << (8 - m_bits)));
        return m_out;
    }

private:
    std::string m_out;
    uint8_t m_byte = 0;
    int m_bits = 0;
};

// One LZ block of RAR 2.9 coding: the length table of the four codes (through the 20-symbol
// code of lengths), every byte as a literal of the main code, then the end of the file.
// Main code: symbol 256 (end of block) is "0", literal b is "1" and b's 8 bits.
std::string literalsOnly(const std::string &data)
{
    // The code of lengths, complete as the readers want it: 2 bits for the values 1, 9 and
    // 17 (repeat the last length 11+n times), 3 bits for 18 and 19 (3+n and 11+n zeros).
    enum : uint32_t { Len1 = 0, Len9 = 1, Repeat = 2, FewZeros = 6, ManyZeros = 7 };
    BitWriter w;
    w.Put(0, 1); // an LZ block, not PPMd
    w.Put(0, 1); // new tables, nothing kept
    for (int symbol = 0; symbol < 20; ++symbol)
        w.Put(symbol == 1 || symbol == 9 || symbol == 17 ? 2 : symbol >= 18 ? 3 : 0, 4);
    // 404 lengths: the literals 0-255 (9 bits), 256 (1 bit), and none for the rest.
    w.Put(Len9, 2);
    w.Put(Repeat, 2);
    w.Put(138 - 11, 7);
    w.Put(Repeat, 2);
    w.Put(117 - 11, 7);
    w.Put(Len1, 2);
    w.Put(ManyZeros, 3);
    w.Put(138 - 11, 7);
    w.Put(FewZeros, 3);
    w.Put(9 - 3, 3);
    for (const char c : data)
        w.Put(0x100u | static_cast<unsigned char>(c), 9);
    w.Put(0, 1); // symbol 256
    w.Put(0, 1); // the file ends here
    w.Put(0, 1); // and no tables follow
    // libarchive reads ahead eight bytes at a time and takes a stream that ends sooner for
    // damaged.
    return w.Finish() + std::string(8, '\0');
}

uint32_t attributes(const Entry &e)
{
    if (e.attributes)
        return e.attributes;
    if (e.host == HostOs::Unix) {
        switch (e.type) {
        case Entry::Type::Folder: return 0040755;
        case Entry::Type::Symlink: return 0120777;
        case Entry::Type::File: break;
        }
        return 0100644;
    }
    return e.type == Entry::Type::Folder ? 0x10 : 0x20;
}

// A block: its checksum is the low half of the CRC-32 of everything after the checksum field.
void writeBlock(std::ostream &out, std::string header, bool corrupt)
{
    uint16_t crc = uint16_t(Crc32(header.data(), header.size()) & 0xFFFF);
    if (corrupt)
        crc ^= 0xFFFF;
    std::string block;
    put16(block, crc);
    block += header;
    out.write(block.data(), std::streamsize(block.size()));
}

} // namespace

Writer::Writer(std::ostream &out) : m_out(out)
{
    m_out.write("Rar!\x1a\x07\x00", 7);
    std::string main;
    main.push_back('\x73');
    put16(main, 0);      // flags
    put16(main, 13);     // header size
    put16(main, 0);      // reserved
    put32(main, 0);      // reserved
    writeBlock(m_out, main, false);
}

void Writer::Add(const Entry &e)
{
    if (m_finished)
        throw std::logic_error("rarpack: entry added after Finish");
    const bool folder = e.type == Entry::Type::Folder;
    static const std::string none;
    const std::string &data = folder ? none : e.data;
    if (data.size() > 0xFFFFFFFFu)
        throw std::length_error("rarpack: entries of 4 GB and more are not supported");
    std::string name = e.name;
    if (e.host == HostOs::Win32)
        for (char &c : name)
            if (c == '/')
                c = '\\';
    bool unicode = false;
    const std::string field = nameField(name, &unicode);
    // The header size, a 16-bit field, counts the 32 fixed bytes and the name.
    if (field.size() > 0xFFFF - 32)
        throw std::length_error("rarpack: name too long");

    uint16_t flags = kLongBlock;
    if (unicode)
        flags |= kUnicodeName;
    if (folder)
        flags |= kFolder;
    if (e.solid)
        flags |= kSolidEntry;
    if (e.encrypted)
        flags |= kEncryptedEntry;
    uint32_t crc = Crc32(data.data(), data.size());
    if (e.badDataCrc)
        crc ^= 0xFFFFFFFFu;
    const bool compressed = e.compressed && e.type == Entry::Type::File && !data.empty();
    const std::string packed = compressed ? literalsOnly(data) : data;

    std::string h;
    h.push_back(char(kFileBlock));
    put16(h, flags);
    put16(h, uint16_t(32 + field.size()));
    put32(h, uint32_t(packed.size()));
    put32(h, uint32_t(data.size()));  // unpacked size
    h.push_back(char(e.host));
    put32(h, crc);
    put32(h, kDosTime);
    h.push_back(char(kVersionNeeded));
    h.push_back(char(compressed ? kNormal : kStored));
    put16(h, uint16_t(field.size()));
    put32(h, attributes(e));
    h += field;
    writeBlock(m_out, h, e.badHeaderCrc);
    m_out.write(packed.data(), std::streamsize(packed.size()));
}

void Writer::AddFile(const std::string &name, const std::string &data)
{
    Entry e;
    e.name = name;
    e.data = data;
    Add(e);
}

void Writer::AddFolder(const std::string &name)
{
    Entry e;
    e.type = Entry::Type::Folder;
    e.name = name;
    Add(e);
}

void Writer::AddSymlink(const std::string &name, const std::string &target)
{
    Entry e;
    e.type = Entry::Type::Symlink;
    e.host = HostOs::Unix; // links exist only in archives made on Unix
    e.name = name;
    e.data = target;
    Add(e);
}

void Writer::Finish()
{
    if (m_finished)
        return;
    std::string end;
    end.push_back('\x7b');
    put16(end, 0x4000);
    put16(end, 7);
    writeBlock(m_out, end, false);
    m_finished = true;
}

namespace {
void writeAll(std::ostream &out, const std::vector<Entry> &entries)
{
    Writer w(out);
    for (const Entry &e : entries)
        w.Add(e);
    w.Finish();
}
} // namespace

std::string Pack(const std::vector<Entry> &entries)
{
    std::ostringstream out(std::ios::binary);
    writeAll(out, entries);
    return std::move(out).str();
}

bool PackToFile(const std::string &path, const std::vector<Entry> &entries)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    writeAll(out, entries);
    out.close();
    return bool(out);
}

} // namespace rarpack
