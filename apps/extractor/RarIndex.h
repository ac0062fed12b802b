#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The CRC-32 and size each file header of a RAR 4 archive records, in archive order. The reader
// does not check stored contents against them, so the extractor does.
struct RarIndex {
    struct File {
        uint32_t crc = 0;
        uint64_t size = 0;
        bool folder = false;
    };
    bool isRar4 = false;      // the RAR 4 signature opens the file
    bool complete = false;    // the chain of headers reaches the end-of-archive block
    std::vector<File> files;

    static RarIndex Read(const std::string &archivePath);
};
