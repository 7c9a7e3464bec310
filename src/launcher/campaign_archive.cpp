/*
 * Packs a campaign folder into a gzip-compressed tar archive and unpacks such an archive into a
 * new folder, both through libarchive. Packing writes to a temporary file, which replaces the
 * target only after the archive has been closed without error. Unpacking streams the entries
 * through Unpacker, which checks kind, path, name and stated size before it creates an entry's
 * file, then counts the bytes as they arrive. Both directions take their limits from file_limit()
 * and MAX_CAMPAIGN_BYTES, and both return the reason for a failure, or an empty string.
 */
#include "launcher/campaign_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_text.h"
#include "campaign/data_files.h"
#include "campaign/folder.h"
#include "files/atomic_file.h"
#include "media/media_table.h"
#include "files/regular_file.h"

namespace {

// Beyond the files themselves, a tar stream holds a 512-byte header for each entry, padding, and
// maybe a long name or extended header each: a campaign's thirty entries need far less than this.
const long long MAX_STREAM_OVERHEAD = 1LL << 20;

const size_t COPY_BUFFER = 64 * 1024;

struct ReadCloser {
    void operator()(archive *a) const { archive_read_free(a); }
};
// Frees the writer on each return path but drops the result, which is why pack_campaign closes the
// archive itself to learn of late errors.
struct WriteCloser {
    void operator()(archive *a) const { archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

std::string archive_why(archive *a)
{
    const char *text = archive_error_string(a);
    return text != nullptr ? text : "unknown error";
}

// The most bytes one file of the campaign may hold.
long long file_limit(const std::string &name)
{
    if (name == CAMPAIGN_TEXT) {
        return static_cast<long long>(MAX_CAMPAIGN_TEXT_BYTES);
    }
    const DataFile *file = find_data_file(name);
    if (file != nullptr && (file->kind == DataKind::IMAGE || file->kind == DataKind::SOUND)) {
        return static_cast<long long>(MAX_MEDIA_BYTES);
    }
    return MAX_CAMPAIGN_BYTES;
}

// ---------------------------------------------------------------- packing

bool add_entry(archive *out, const std::string &path, mode_t type, const struct stat &info,
               const std::vector<unsigned char> &bytes, std::string &error)
{
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname(entry.get(), path.c_str());
    archive_entry_set_filetype(entry.get(), type);
    archive_entry_set_perm(entry.get(), type == AE_IFDIR ? 0755 : 0644);
    archive_entry_set_mtime(entry.get(), info.st_mtime, 0);
    // Set before the header is written, since a tar header states the length of the data that
    // follows it.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    if (archive_write_header(out, entry.get()) != ARCHIVE_OK ||
        (!bytes.empty() && archive_write_data(out, bytes.data(), bytes.size()) !=
                               static_cast<la_ssize_t>(bytes.size()))) {
        error = archive_why(out);
        return false;
    }
    return true;
}

// Writes the folder entry "name/" first, then the files under it. The names come from
// CAMPAIGN_TEXT and the game's own list, not from a listing of dir, so other files lying there are
// not packed. On false, error holds the reason.
bool pack_into(archive *out, const std::string &dir, const std::string &name, std::string &error)
{
    struct stat info = {};
    if (stat(dir.c_str(), &info) != 0) {
        error = dir + ": " + strerror(errno);
        return false;
    }
    if (!add_entry(out, name + "/", AE_IFDIR, info, {}, error)) {
        return false;
    }
    std::vector<std::string> names = {CAMPAIGN_TEXT};
    for (const DataFile &file : game_data_files()) {
        names.push_back(file.name);
    }
    long long total = 0;
    for (const std::string &file : names) {
        const std::string path = dir + "/" + file;
        if (!stands_at(path)) {
            continue;
        }
        std::vector<unsigned char> bytes;
        const std::string why =
            read_regular_file(path, static_cast<size_t>(file_limit(file)), bytes);
        // After a failed read bytes is empty and adds nothing. The total is checked before
        // add_entry, so the file that crosses the limit is not packed.
        total += static_cast<long long>(bytes.size());
        if (!why.empty() || total > MAX_CAMPAIGN_BYTES) {
            error = why.empty() ? dir + ": more than " + std::to_string(MAX_CAMPAIGN_BYTES) +
                                      " bytes in all, more than an archive may unpack to"
                                : path + ": " + why;
            return false;
        }
        stat(path.c_str(), &info);
        if (!add_entry(out, name + "/" + file, AE_IFREG, info, bytes, error)) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- unpacking

// The path of an entry split at its slashes, after any leading "./" and a final '/' are gone;
// empty, with the reason, when the path is refused.
std::vector<std::string> split_path(std::string path, std::string &refusal)
{
    // The "./" goes first, so that ".//a" is seen as the absolute "/a". For "./camp/a.lvl" the
    // parts are "camp" and "a.lvl"; "./" alone leaves an empty part and is refused.
    while (path.compare(0, 2, "./") == 0) {
        path.erase(0, 2);
    }
    if (!path.empty() && path[0] == '/') {
        refusal = "an absolute path";
        return {};
    }
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        const size_t slash = path.find('/', begin);
        // At the last part slash is npos, and the huge count makes substr run to the end. The loop
        // adds at least one part, so an empty result can only mean a refusal.
        parts.push_back(path.substr(begin, slash - begin));
        if (slash == std::string::npos) {
            break;
        }
        begin = slash + 1;
    }
    for (const std::string &part : parts) {
        if (part == "..") {
            refusal = "a path with '..'";
            return {};
        }
        if (part.empty() || part == ".") {
            refusal = "a path with an empty or '.' component";
            return {};
        }
    }
    return parts;
}

// What kind of entry may not be unpacked at all; null for a folder or a regular file.
const char *forbidden_kind(archive_entry *entry)
{
    // Links are asked about before the file type, because a hard link's entry may carry the type
    // of a regular file.
    if (archive_entry_hardlink(entry) != nullptr) {
        return "a hard link";
    }
    if (archive_entry_symlink(entry) != nullptr) {
        return "a symbolic link";
    }
    switch (archive_entry_filetype(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
        return nullptr;
    case AE_IFLNK:
        return "a symbolic link";
    case AE_IFCHR:
    case AE_IFBLK:
        return "a device";
    case AE_IFIFO:
        return "a FIFO";
    case AE_IFSOCK:
        return "a socket";
    default:
        return "an entry of an unknown kind";
    }
}

// Unpacks one archive into one new folder under into_. run() hands the headers in turn to take(),
// which calls start() to make the folder and write_file() for the files; the first refusal ends
// the run. What was written until then stays on disk, and name() tells which folder holds it. The
// archive is borrowed and must outlive this object. name_, written_ and total_ are not reset, so
// an object serves for one run.
class Unpacker {
public:
    Unpacker(archive *in, const std::string &into) : in_(in), into_(into) {}

    // Unpacks every entry; returns why the archive is refused, or an empty string.
    std::string run()
    {
        for (;;) {
            archive_entry *entry = nullptr;
            const int status = archive_read_next_header(in_, &entry);
            if (status == ARCHIVE_EOF) {
                break;
            }
            // ARCHIVE_WARN counts as a failure too, so an entry that libarchive reads with a
            // warning is not unpacked.
            if (status != ARCHIVE_OK) {
                return "cannot read it: " + archive_why(in_);
            }
            // Filter 0 counts the decompressed stream, with the headers, padding and skipped data
            // that total_ does not include.
            if (archive_filter_bytes(in_, 0) > MAX_CAMPAIGN_BYTES + MAX_STREAM_OVERHEAD) {
                return too_large();
            }
            std::string refusal = take(entry);
            if (!refusal.empty()) {
                return refusal;
            }
        }
        return name_.empty() ? "it holds no campaign folder" : "";
    }

    const std::string &name() const { return name_; }

private:
    std::string too_large() const
    {
        return "it unpacks to more than " + std::to_string(MAX_CAMPAIGN_BYTES) + " bytes";
    }

    // Returns why the entry is refused, or an empty string. "camp/" passes and "camp/a.lvl" goes
    // on to write_file as "a.lvl", while "a.lvl", "camp/sub/" and "camp/sub/a.lvl" are refused.
    std::string take(archive_entry *entry)
    {
        const char *raw = archive_entry_pathname(entry);
        const std::string shown = raw != nullptr ? raw : "?";
        if (raw == nullptr) {
            return "an entry without a readable name";
        }
        if (const char *kind = forbidden_kind(entry)) {
            return std::string("it holds ") + kind + ", " + shown;
        }
        std::string refusal;
        const std::vector<std::string> parts = split_path(raw, refusal);
        if (parts.empty()) {
            return "it holds " + refusal + ", " + shown;
        }
        const bool is_dir = archive_entry_filetype(entry) == AE_IFDIR;
        if (parts.size() == 1 && !is_dir) {
            return "it holds a file outside a top folder, " + shown;
        }
        if (!name_.empty() && parts[0] != name_) {
            return "it holds more than one top folder: " + name_ + " and " + parts[0];
        }
        // The folder is made from the first path, so an archive that begins with a file and has no
        // folder entry works too; a later entry for the folder itself then does nothing.
        if (name_.empty() && !start(parts[0], refusal)) {
            return refusal;
        }
        if (is_dir) {
            return parts.size() == 1 ? "" : "it holds a folder inside " + name_ + ", " + shown;
        }
        if (parts.size() > 2) {
            return "it holds a file in a folder inside " + name_ + ", " + shown;
        }
        return write_file(entry, parts[1], shown);
    }

    // The name is checked before it becomes part of a path. mkdir fails when something already
    // stands there, so files are never unpacked into an existing folder, and name_ is set only
    // after the folder was made.
    bool start(const std::string &name, std::string &refusal)
    {
        if (!is_campaign_name(name)) {
            refusal =
                "its top folder '" + name + "' is no campaign name (" + CAMPAIGN_NAME_RULE + ")";
            return false;
        }
        const std::string dir = into_ + "/" + name;
        if (mkdir(dir.c_str(), 0755) != 0) {
            refusal = "cannot make " + dir + ": " + strerror(errno);
            return false;
        }
        name_ = name;
        return true;
    }

    std::string write_file(archive_entry *entry, const std::string &file, const std::string &shown)
    {
        if (!is_campaign_file(file)) {
            return "it holds " + shown + ", which is neither " + CAMPAIGN_TEXT +
                   " nor a data file of the game";
        }
        if (!written_.insert(file).second) {
            return "it holds " + shown + " twice";
        }
        const long long limit = file_limit(file);
        // The header's size allows a refusal before a file is made; copy_data counts the real
        // bytes, also when no size is given.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit) {
            return shown + " holds more than the " + std::to_string(limit) + " bytes it may";
        }
        const std::string path = into_ + "/" + name_ + "/" + file;
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            return "cannot write " + path + ": " + strerror(errno);
        }
        const std::string refusal = copy_data(fd, limit, shown, path);
        if (close(fd) != 0 && refusal.empty()) {
            return "cannot write " + path + ": " + strerror(errno);
        }
        return refusal;
    }

    // Copies the entry's data, counting every byte as it comes out of the decompressor, so that
    // no header can make the launcher write more than the limits.
    std::string copy_data(int fd, long long limit, const std::string &shown,
                          const std::string &path)
    {
        std::vector<char> buffer(COPY_BUFFER);
        long long size = 0;
        for (;;) {
            const la_ssize_t n = archive_read_data(in_, buffer.data(), buffer.size());
            if (n == 0) {
                return "";
            }
            if (n < 0) {
                return "cannot read " + shown + ": " + archive_why(in_);
            }
            size += n;
            total_ += n;
            // Counted before writing, so the block that crosses a limit is not written: with a
            // limit of 100000, a first block of 65536 is written, and a second full one makes
            // 131072 and ends the copy.
            if (size > limit) {
                return shown + " holds more than the " + std::to_string(limit) + " bytes it may";
            }
            if (total_ > MAX_CAMPAIGN_BYTES) {
                return too_large();
            }
            for (la_ssize_t done = 0; done < n;) {
                const ssize_t wrote = write(fd, buffer.data() + done, n - done);
                if (wrote < 0) {
                    return "cannot write " + path + ": " + strerror(errno);
                }
                done += wrote;
            }
        }
    }

    archive *in_;
    std::string into_;
    std::string name_;
    std::set<std::string> written_;
    long long total_ = 0;
};

}  // namespace

std::string pack_campaign(const std::string &dir, const std::string &name,
                          const std::string &archive_path)
{
    std::unique_ptr<archive, WriteCloser> out(archive_write_new());
    // ARCHIVE_WARN would mean an external gzip program: the launcher runs none.
    if (archive_write_add_filter_gzip(out.get()) != ARCHIVE_OK ||
        archive_write_set_format_pax_restricted(out.get()) != ARCHIVE_OK) {
        return "cannot write gzip-compressed tar archives: " + archive_why(out.get());
    }
    // From here on, a return before the commit destroys pending, which deletes the temporary file
    // and leaves archive_path as it was.
    PendingFile pending;
    std::string error;
    if (!pending.create(archive_path, error)) {
        return "cannot write " + error;
    }
    if (archive_write_open_filename(out.get(), pending.temporary().c_str()) != ARCHIVE_OK) {
        return "cannot write " + archive_path + ": " + archive_why(out.get());
    }
    if (!pack_into(out.get(), dir, name, error)) {
        return error;
    }
    // Closing flushes the last compressed data and the end of the archive, so it must succeed
    // before commit puts the file in place.
    if (archive_write_close(out.get()) != ARCHIVE_OK) {
        return "cannot write " + archive_path + ": " + archive_why(out.get());
    }
    if (!pending.commit(error)) {
        return "cannot write " + error;
    }
    return "";
}

std::string unpack_campaign(const std::string &archive_path, const std::string &into,
                            std::string &name)
{
    // Declared before the reader and so destroyed after it: archive_read_open_fd borrows the
    // descriptor and does not close it.
    RegularFile file(archive_path);
    if (file.fd() < 0) {
        return "cannot read it: " + file.why();
    }
    std::unique_ptr<archive, ReadCloser> in(archive_read_new());
    // Only tar, plain or compressed with gzip, and never through an external program.
    if (archive_read_support_filter_gzip(in.get()) != ARCHIVE_OK ||
        archive_read_support_format_tar(in.get()) != ARCHIVE_OK) {
        return "cannot read gzip-compressed tar archives: " + archive_why(in.get());
    }
    if (archive_read_open_fd(in.get(), file.fd(), COPY_BUFFER) != ARCHIVE_OK) {
        return "cannot read it: " + archive_why(in.get());
    }
    Unpacker unpacker(in.get(), into);
    const std::string refusal = unpacker.run();
    // Set on a refusal too: a name that is not empty means the folder was made under into and may
    // hold some of the files.
    name = unpacker.name();
    return refusal;
}
