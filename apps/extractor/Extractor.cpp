#include "Extractor.h"
#include "EntryPath.h"
#include "RarIndex.h"
#include <archive.h>
#include <archive_entry.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <libdeflate.h>
#include <memory>
#include <sys/stat.h>
#include <unarr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kReadBlock = 1 << 20;
// Stored contents go through in blocks small enough to stay in the core's own cache between
// the read, the CRC and the write.
constexpr size_t kCopyBlock = 128 * 1024;
constexpr uint64_t kMaxLinkTarget = 4096;

using Handle = std::unique_ptr<archive, int (*)(archive *)>;
using EntryHandle = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

// The target folder, made when missing as UnRAR does, without links in its path so that the
// disk writer's link checks see only what the archive made.
bool prepareTarget(const std::string &dest, std::string *canonical)
{
    if (dest.empty())
        return false;
    std::error_code ec;
    fs::create_directories(fs::path(dest), ec);
    const fs::path real = fs::canonical(fs::path(dest), ec);
    if (ec || !fs::is_directory(real, ec))
        return false;
    *canonical = real.string();
    if (canonical->empty() || canonical->back() != '/')
        canonical->push_back('/');
    return true;
}

// Names go to the disk writer with the target in front; it never changes folder. Only files,
// folders and links inside the target are made: no hard links, devices or pipes.
bool placeEntry(archive_entry *e, const std::string &target)
{
    const char *name = archive_entry_pathname_utf8(e);
    if (!name || !EntryPath::IsSafeName(name) || archive_entry_hardlink(e))
        return false;
    const auto type = archive_entry_filetype(e);
    // The disk writer would take the target folder itself away for a file or a link of that
    // name when the folder is empty; a folder of that name is the target and harmless.
    if (type != AE_IFDIR && EntryPath::IsTargetItself(name))
        return false;
    switch (type) {
    case AE_IFREG:
    case AE_IFDIR:
        break;
    case AE_IFLNK: {
        const char *link = archive_entry_symlink_utf8(e);
        if (!link || !EntryPath::IsSafeLinkTarget(name, link))
            return false;
        break;
    }
    default:
        return false;
    }
    archive_entry_set_pathname_utf8(e, (target + name).c_str());
    return true;
}

// One block of an entry's contents: Success with size 0 at its end, or the failure's exit code.
using ReadBlock = std::function<int(const void **buf, size_t *size)>;

// Writes one entry whose checks passed and its contents, checking size and CRC-32 on the way.
int writeEntry(archive *out, archive_entry *e, const RarIndex::File &f, const ReadBlock &read)
{
    const bool regular = archive_entry_filetype(e) == AE_IFREG;
    const char *placed = archive_entry_pathname(e);
    if (!placed)
        return FatalError;
    // The disk writer drops "." steps and trailing slashes; the removal below must name the
    // same file.
    std::string written = fs::path(placed).lexically_normal().string();
    while (written.size() > 1 && written.back() == '/')
        written.pop_back();
    if (archive_write_header(out, e) != ARCHIVE_OK)
        return CreateError;
    int code = Success;
    uint64_t size = 0;
    uint32_t crc = 0;
    // Folders and links have no contents to read (RAR 5's reader refuses to try).
    while (regular) {
        const void *buf = nullptr;
        size_t n = 0;
        code = read(&buf, &n);
        if (code != Success || n == 0)
            break;
        if (archive_write_data_block(out, buf, n, la_int64_t(size)) != ARCHIVE_OK) {
            code = WriteError;
            break;
        }
        crc = libdeflate_crc32(crc, buf, n);
        size += n;
    }
    if (code == Success && archive_write_finish_entry(out) != ARCHIVE_OK)
        code = WriteError;
    if (code == Success && regular && (f.folder || (f.hasCrc && f.crc != crc) || f.size != size))
        code = CrcError;
    // A broken file is not left behind, as UnRAR does not leave it.
    if (code != Success && regular)
        ::unlink(written.c_str());
    return code;
}

// A link's target is its contents (RAR 4), under the same checksum; a damaged one is not made.
bool linkMatches(archive_entry *e, const RarIndex::File &f)
{
    const char *target = archive_entry_symlink(e);
    const std::string link = target ? target : "";
    return !f.folder && f.size == link.size() && f.crc == libdeflate_crc32(0, link.data(), link.size());
}

// What the reader says of contents it cannot give: a checksum that does not match, or damage.
int readFailure(archive *in)
{
    const char *why = archive_error_string(in);
    if (why && (std::strstr(why, "CRC") || std::strstr(why, "hecksum")))
        return CrcError;
    return FatalError;
}

struct FileDescriptor {
    explicit FileDescriptor(int f) : fd(f) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    const int fd;
};

// Exactly size bytes from offset on, or false.
bool readAt(int fd, char *buf, size_t size, uint64_t offset)
{
    for (size_t got = 0; got < size;) {
        const ssize_t n = ::pread(fd, buf + got, size - got, off_t(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

// Stored contents are plain bytes at a known place in the archive: they are read straight from
// there once, instead of through the reader, which would also run a slower CRC of its own over
// them. The reader still reads and checks every header and skips over these bytes.
bool readsDirectly(archive_entry *e, const RarIndex::File &f)
{
    return f.stored && f.hasCrc && !f.folder && !f.link && f.packedSize == f.size
           && archive_entry_filetype(e) == AE_IFREG && archive_entry_size_is_set(e)
           && uint64_t(archive_entry_size(e)) == f.size;
}

int extractWithLibarchive(const std::string &archivePath, const RarIndex &index, const std::string &target,
                          archive *out)
{
    const FileDescriptor archiveFile(::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (archiveFile.fd < 0)
        return OpenError;
    std::unique_ptr<char[]> block;
    Handle in(archive_read_new(), &archive_read_free);
    if (index.format == RarIndex::Format::Rar5)
        archive_read_support_format_rar5(in.get());
    else
        archive_read_support_format_rar(in.get());
    if (archive_read_open_filename(in.get(), archivePath.c_str(), kReadBlock) != ARCHIVE_OK)
        return OpenError;

    size_t count = 0;
    for (;; ++count) {
        archive_entry *e = nullptr;
        const int r = archive_read_next_header(in.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        // A header that fails its checksum is a damaged archive, not a CRC error of contents.
        if (r != ARCHIVE_OK)
            return FatalError;
        if (count >= index.files.size())
            return FatalError;
        if (!placeEntry(e, target))
            return FatalError;
        const RarIndex::File &f = index.files[count];
        if (archive_entry_filetype(e) == AE_IFLNK && index.format == RarIndex::Format::Rar4 && !linkMatches(e, f))
            return CrcError;
        if (readsDirectly(e, f)) {
            if (!block)
                block.reset(new char[kCopyBlock]);
            uint64_t done = 0;
            const int code = writeEntry(out, e, f, [&](const void **buf, size_t *size) {
                *buf = block.get();
                *size = size_t(std::min<uint64_t>(f.size - done, kCopyBlock));
                // The headers said these bytes are there: an archive that shrank since is damaged.
                if (!readAt(archiveFile.fd, block.get(), *size, f.dataOffset + done))
                    return int(FatalError);
                done += *size;
                return int(Success);
            });
            if (code != Success)
                return code;
            continue;
        }
        uint64_t expected = 0;
        const int code = writeEntry(out, e, f, [&](const void **buf, size_t *size) {
            la_int64_t offset = 0;
            const int rr = archive_read_data_block(in.get(), buf, size, &offset);
            if (rr == ARCHIVE_EOF) {
                *size = 0;
                return int(Success);
            }
            if (rr != ARCHIVE_OK)
                return readFailure(in.get());
            // Sparse or out-of-order blocks are no part of a RAR file.
            if (uint64_t(offset) != expected)
                return int(FatalError);
            expected += *size;
            return int(Success);
        });
        if (code != Success)
            return code;
    }
    // A reader that ends before the headers do would leave files out without a word.
    if (count != index.files.size())
        return FatalError;
    return count == 0 ? NoFiles : Success;
}

// -inul: nothing is printed, not even the warnings unarr writes to standard error.
void silence()
{
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

// Solid RAR 4 archives, which libarchive does not read: names and types come from the headers,
// the contents from unarr's decoder, and everything passes the same checks and the same writer.
int extractSolid(const std::string &archivePath, const RarIndex &index, const std::string &target, archive *out)
{
    silence();
    std::unique_ptr<ar_stream, void (*)(ar_stream *)> stream(ar_open_file(archivePath.c_str()), &ar_close);
    if (!stream)
        return OpenError;
    std::unique_ptr<ar_archive, void (*)(ar_archive *)> rar(ar_open_rar_archive(stream.get()), &ar_close_archive);
    if (!rar)
        return FatalError;
    std::string block(kReadBlock, '\0');
    for (const RarIndex::File &f : index.files) {
        EntryHandle e(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname_utf8(e.get(), f.name.c_str());
        archive_entry_set_mtime(e.get(), time_t(f.mtime), 0);
        archive_entry_set_filetype(e.get(), f.folder ? AE_IFDIR : f.link ? AE_IFLNK : AE_IFREG);
        archive_entry_set_perm(e.get(), f.mode ? f.mode : f.folder ? 0755 : 0644);
        if (!f.folder) {
            // The decoder skips folders; each file it gives must be the next one of the headers.
            if (!ar_parse_entry(rar.get()) || uint64_t(ar_entry_get_offset(rar.get())) != f.offset
                || ar_entry_get_size(rar.get()) != f.size)
                return FatalError;
        }
        if (f.link) {
            if (f.size > kMaxLinkTarget)
                return FatalError;
            std::string link(f.size, '\0');
            if (!ar_entry_uncompress(rar.get(), link.data(), link.size()))
                return FatalError;
            archive_entry_set_symlink_utf8(e.get(), link.c_str());
            if (link.find('\0') != std::string::npos || !linkMatches(e.get(), f))
                return CrcError;
        } else if (!f.folder) {
            archive_entry_set_size(e.get(), la_int64_t(f.size));
        }
        if (!placeEntry(e.get(), target))
            return FatalError;
        uint64_t left = f.folder || f.link ? 0 : f.size;
        const int code = writeEntry(out, e.get(), f, [&](const void **buf, size_t *size) {
            *size = size_t(std::min<uint64_t>(left, block.size()));
            *buf = block.data();
            // unarr checks the CRC once it has given the last byte, and says only that it failed.
            if (*size && !ar_entry_uncompress(rar.get(), block.data(), *size))
                return int(*size == left ? CrcError : FatalError);
            left -= *size;
            return int(Success);
        });
        if (code != Success)
            return code;
    }
    return index.files.empty() ? NoFiles : Success;
}

} // namespace

int Extract(const std::string &archivePath, const std::string &dest)
{
    struct stat st {};
    if (::stat(archivePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return OpenError;
    const RarIndex index = RarIndex::Read(archivePath);
    if (!index.opened)
        return OpenError;
    // The readers take an archive cut just after an entry for a shorter whole one, so the chain
    // of headers must reach the end block.
    if (index.format == RarIndex::Format::None || !index.complete || index.damaged || index.refused)
        return FatalError;
    std::string target;
    if (!prepareTarget(dest, &target))
        return CreateError;

    // placeEntry refuses absolute names and then puts the target in front of each, so the
    // writer's own refusal of absolute paths cannot apply; its ".." and link checks still do.
    Handle out(archive_write_disk_new(), &archive_write_free);
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                  | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    const int code = index.format == RarIndex::Format::Rar4 && index.solid
                         ? extractSolid(archivePath, index, target, out.get())
                         : extractWithLibarchive(archivePath, index, target, out.get());
    if (code != Success && code != NoFiles)
        return code;
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return WriteError;
    return code;
}

int RunCommandLine(const std::vector<std::string> &args)
{
    if (args.size() != 5 || args[0] != "x" || args[1] != "-o+" || args[2] != "-inul")
        return UsageError;
    return Extract(args[3], args[4]);
}
