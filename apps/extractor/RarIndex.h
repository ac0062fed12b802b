#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What each file header of a RAR 4 or RAR 5 archive records, in archive order, read from the
// headers themselves. The readers do not check every file's contents against it, so the extractor
// does; the solid RAR 4 road also takes names and types from here, and stored contents are read
// from where it says they are.
struct RarIndex {
    enum class Format { None, Rar4, Rar5 };
    struct File {
        uint64_t offset = 0;      // where the file's header starts
        std::string name;         // UTF-8; '/' between folders for archives made on Windows
        uint32_t crc = 0;
        bool hasCrc = true;
        uint64_t size = 0;
        bool folder = false;
        bool link = false;        // a Unix symbolic link (RAR 4): its target is its contents
        uint32_t mode = 0;        // Unix permission bits when the archive was made on Unix
        int64_t mtime = 0;        // seconds since 1970, local time for RAR 4 as UnRAR takes it
        bool stored = false;      // kept as it is, not compressed
        uint64_t dataOffset = 0;  // where the contents start in the archive
        uint64_t packedSize = 0;  // how many bytes of the archive they take
    };
    bool opened = false;      // the file could be opened and read
    Format format = Format::None;
    bool complete = false;    // the chain of headers reaches the end-of-archive block
    bool solid = false;       // RAR 4: some file continues the previous one's dictionary
    bool damaged = false;     // a file header whose checksum is wrong, or a file whose attributes
                              // say it is a folder
    bool refused = false;     // encrypted or split over volumes: not unpacked
    std::vector<File> files;

    static RarIndex Read(const std::string &archivePath);
};
