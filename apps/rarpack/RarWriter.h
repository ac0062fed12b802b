#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Writes RAR 4 archives ("Rar!\x1a\x07\x00") whose entries are stored, or for files asked so,
// compressed in the plainest form a RAR reader decodes: literals only, no matches.
namespace rarpack {

// The system an entry claims to come from: it decides the path separator and the attribute form.
enum class HostOs : uint8_t { Win32 = 2, Unix = 3 };

struct Entry {
    enum class Type { File, Folder, Symlink };
    Type type = Type::File;
    std::string name;          // UTF-8, folders separated by '/'; written as given, ".." and all
    std::string data;          // a file's contents, or a link's target
    HostOs host = HostOs::Win32;
    bool badDataCrc = false;   // records a wrong CRC-32 of the contents
    bool badHeaderCrc = false; // records a wrong checksum of the entry's header
    uint32_t attributes = 0;   // when not 0, recorded instead of what the type implies
    bool solid = false;        // RAR 4: marked as continuing the previous entry's dictionary
    bool compressed = false;   // RAR 4 files: coded (each byte as a Huffman-coded literal), not stored
    bool encrypted = false;    // marked as encrypted; the contents stay as they are
};

class Writer {
public:
    // Writes the signature and the archive header at once.
    explicit Writer(std::ostream &out);
    void Add(const Entry &entry);
    void AddFile(const std::string &name, const std::string &data);
    void AddFolder(const std::string &name);
    void AddSymlink(const std::string &name, const std::string &target);
    // Writes the end-of-archive block; nothing may be added after it.
    void Finish();

private:
    std::ostream &m_out;
    bool m_finished = false;
};

// The whole archive of these entries, in order.
std::string Pack(const std::vector<Entry> &entries);
// Writes Pack(entries) to path; false when the file cannot be written.
bool PackToFile(const std::string &path, const std::vector<Entry> &entries);

} // namespace rarpack
