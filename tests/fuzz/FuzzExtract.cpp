// libFuzzer entry: the whole extractor on any archive bytes. Nothing may appear beside the target
// folder, and no link inside it may lead out of it.
#include "extractor/Extractor.h"
#include "extractor/RarIndex.h"
#include "Reseal.h"
#include <cstdio>
#include <fstream>
#include <iterator>
#include <libdeflate.h>
#include <map>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path &root()
{
    static const fs::path r = [] {
        fs::path p = fs::path("/dev/shm") / ("fuzz-extract-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return fs::canonical(p);
    }();
    return r;
}

// A whole unpack leaves each file the headers name once with the size and CRC-32 they record.
// The name as the file system gets it: up to a zero, without "." steps and trailing slashes.
std::string normalName(const std::string &name)
{
    std::string n = fs::path(name.substr(0, name.find('\0'))).lexically_normal().string();
    while (n.size() > 1 && n.back() == '/')
        n.pop_back();
    return n;
}

void checkWritten(const fs::path &archive, const fs::path &folder)
{
    const RarIndex index = RarIndex::Read(archive.string());
    // A name used twice, or also a folder of a later entry, is another entry's in the end.
    std::map<std::string, int> uses;
    for (const RarIndex::File &f : index.files) {
        const fs::path name = normalName(f.name);
        ++uses[name.string()];
        for (fs::path up = name.parent_path(); !up.empty(); up = up.parent_path())
            uses[up.string()] += 2;
    }
    for (const RarIndex::File &f : index.files) {
        const fs::path at = folder / normalName(f.name);
        if (f.folder || f.link || uses[normalName(f.name)] != 1 || fs::is_symlink(at))
            continue;
        if (!fs::is_regular_file(at)) {
            if (std::getenv("FUZZ_SHOW"))
                std::fprintf(stderr, "not a file: %s\n", at.c_str());
            __builtin_trap();
        }
        std::ifstream in(at, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || (bytes.size() != f.size || (f.hasCrc && libdeflate_crc32(0, bytes.data(), bytes.size()) != f.crc)))
            __builtin_trap();
    }
}

bool inside(const fs::path &p, const fs::path &folder)
{
    const std::string s = p.string(), f = folder.string();
    return s == f || (s.size() > f.size() && s.compare(0, f.size(), f) == 0 && s[f.size()] == '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The solid road sends standard error to /dev/null; libFuzzer's reports need it back.
    static const int savedErr = ::dup(2);
    const fs::path archive = root() / "a.rar";
    const fs::path target = root() / "t";
    if (!WriteArchive(archive.string(), data, size, kReseal))
        return 0;
    const int code = Extract(archive.string(), (target / "A1").string());
    ::dup2(savedErr, 2);
    if (code < 0 || code > 255)
        __builtin_trap();
    std::error_code ec;
    for (const fs::directory_entry &e : fs::directory_iterator(root(), ec))
        if (e.path() != archive && e.path() != target)
            __builtin_trap();
    const fs::path realTarget = target / "A1";
    if (code == Success)
        checkWritten(archive, realTarget);
    for (auto it = fs::recursive_directory_iterator(target, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0 && (st.st_mode & (S_ISUID | S_ISGID)))
            __builtin_trap();
        if (it->is_symlink(ec)) {
            const fs::path to = fs::weakly_canonical(it->path(), ec);
            if (!ec && !inside(to, realTarget))
                __builtin_trap();
        }
    }
    fs::remove_all(target, ec);
    return 0;
}
