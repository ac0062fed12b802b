#include "Extractor.h"
#include "EntryPath.h"
#include "RarIndex.h"
#include "rarpack/Crc32.h"
#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kReadBlock = 1 << 20;

using Handle = std::unique_ptr<archive, int (*)(archive *)>;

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

struct Copied {
    int code = Success;
    uint64_t size = 0;
    uint32_t crc = 0;
};

Copied copyData(archive *in, archive *out)
{
    Copied c;
    for (;;) {
        const void *buf = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int r = archive_read_data_block(in, &buf, &size, &offset);
        if (r == ARCHIVE_EOF)
            return c;
        if (r != ARCHIVE_OK || uint64_t(offset) != c.size) {
            c.code = FatalError;
            return c;
        }
        if (archive_write_data_block(out, buf, size, offset) != ARCHIVE_OK) {
            c.code = WriteError;
            return c;
        }
        c.crc = rarpack::Crc32(buf, size, c.crc);
        c.size += size;
    }
}

} // namespace

int Extract(const std::string &archivePath, const std::string &dest)
{
    struct stat st {};
    if (::stat(archivePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return OpenError;
    // RAR 4 only, the format packages come in. The reader takes an archive cut just after an
    // entry for a shorter whole one, so the chain of headers must reach the end block.
    const RarIndex index = RarIndex::Read(archivePath);
    if (!index.isRar4 || !index.complete)
        return FatalError;
    std::string target;
    if (!prepareTarget(dest, &target))
        return CreateError;

    Handle in(archive_read_new(), &archive_read_free);
    archive_read_support_format_rar(in.get());
    if (archive_read_open_filename(in.get(), archivePath.c_str(), kReadBlock) != ARCHIVE_OK)
        return FatalError;

    // placeEntry refuses absolute names and then puts the target in front of each, so the
    // writer's own refusal of absolute paths cannot apply; its ".." and link checks still do.
    Handle out(archive_write_disk_new(), &archive_write_free);
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT
                                                  | ARCHIVE_EXTRACT_SECURE_SYMLINKS);

    size_t count = 0;
    for (;; ++count) {
        archive_entry *e = nullptr;
        const int r = archive_read_next_header(in.get(), &e);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK)
            return FatalError;
        if (count >= index.files.size())
            return FatalError;
        if (!placeEntry(e, target))
            return FatalError;
        const bool regular = archive_entry_filetype(e) == AE_IFREG;
        const RarIndex::File &f = index.files[count];
        // A link's target is its contents, under the same checksum; a damaged one is not made.
        if (archive_entry_filetype(e) == AE_IFLNK) {
            const std::string link = archive_entry_symlink(e) ? archive_entry_symlink(e) : "";
            if (f.folder || f.size != link.size() || f.crc != rarpack::Crc32(link.data(), link.size()))
                return CrcError;
        }
        const char *placed = archive_entry_pathname(e);
        if (!placed)
            return FatalError;
        // The disk writer drops "." steps and trailing slashes; the removal below must name the
        // same file.
        std::string written = fs::path(placed).lexically_normal().string();
        while (written.size() > 1 && written.back() == '/')
            written.pop_back();
        if (archive_write_header(out.get(), e) != ARCHIVE_OK)
            return CreateError;
        Copied c = copyData(in.get(), out.get());
        if (c.code == Success && archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            c.code = WriteError;
        if (c.code == Success && regular && (f.folder || f.crc != c.crc || f.size != c.size))
            c.code = CrcError;
        if (c.code != Success) {
            // A broken file is not left behind, as UnRAR does not leave it.
            if (regular)
                ::unlink(written.c_str());
            return c.code;
        }
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return WriteError;
    return count == 0 ? NoFiles : Success;
}

int RunCommandLine(const std::vector<std::string> &args)
{
    if (args.size() != 5 || args[0] != "x" || args[1] != "-o+" || args[2] != "-inul")
        return UsageError;
    return Extract(args[3], args[4]);
}
