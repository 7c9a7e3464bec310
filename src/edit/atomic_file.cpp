/*
 * Replaces a file in two phases that share the path in temporary_. PendingFile::write() fills a
 * new, uniquely named file in the target's directory through write_pieces(), and commit() renames
 * it over the target. While temporary_ is not empty there is a file still to be renamed or
 * removed, and discard() removes it after a failure, before another write() or on destruction.
 * commit() therefore succeeds only after a write() that did.
 */
#include "edit/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Temporary names already tried by this process, so that two saves never pick the same one.
std::atomic<unsigned> temporary_count{0};

// The temporary file must be in this directory because rename() works only within one file system.
// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string directory_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string reason(const std::string &target, int error_number)
{
    return "cannot save " + target + ": " + strerror(error_number);
}

// A link is followed, so that the file it points to is replaced and the link stays a link.
std::string resolved(const std::string &target)
{
    struct stat info;
    if (lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char real[PATH_MAX];
        if (realpath(target.c_str(), real) != nullptr) {
            return real;
        }
    }
    return target;
}

}  // namespace

bool write_pieces(int fd, const std::vector<std::string_view> &pieces, std::string &error)
{
    for (std::string_view piece : pieces) {
        const char *data = piece.data();
        size_t left = piece.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0) {
                // An interrupted call wrote nothing, so data and left are unchanged and the same
                // bytes are tried again.
                if (errno == EINTR) {
                    continue;
                }
                error = strerror(errno);
                return false;
            }
            // After 4 of 10 bytes are written, the next round starts at byte 4 with 6 left.
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    return true;
}

PendingFile::~PendingFile()
{
    discard();
}

void PendingFile::discard()
{
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool PendingFile::write(const std::string &target, const std::vector<std::string_view> &pieces,
                        std::string &error)
{
    // A second write() on the same object drops the file of the first, which would otherwise lose
    // its name and stay on disk.
    discard();
    target_ = resolved(target);
    struct stat existing;
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "cannot save " + target + ": it is not a regular file";
        return false;
    }

    // Created with O_EXCL: a name that is taken (by anyone) is never written into.
    const std::string stem =
        directory_of(target_) + "/." + base_of(target_) + ".tmp-" + std::to_string(getpid()) + "-";
    int fd = -1;
    std::string name;
    // Only a taken name is worth another try, and the counter gives each try a new one. Any other
    // error, such as a missing directory, ends the save at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = stem + std::to_string(temporary_count++);
        fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            error = reason(target, errno);
            return false;
        }
    }
    if (fd < 0) {
        error = reason(target, EEXIST);
        return false;
    }
    // Set only once open() has created the file, so discard() never unlinks a name that somebody
    // else holds.
    temporary_ = name;

    std::string why;
    bool written = write_pieces(fd, pieces, why);
    // The umask has narrowed the mode given to open(), so the old permissions are set explicitly,
    // and before the rename, so the target never appears without them. The mask drops the file
    // type bits: 0100644 becomes 0644.
    if (written && exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        why = strerror(errno);
        written = false;
    }
    // Some file systems report a failed write only when the file is closed.
    if (close(fd) != 0 && written) {
        why = strerror(errno);
        written = false;
    }
    if (!written) {
        error = "cannot save " + target + ": " + why;
        discard();
        return false;
    }
    return true;
}

bool PendingFile::commit(std::string &error)
{
    if (temporary_.empty()) {
        error = "cannot save " + target_ + ": nothing was written";
        return false;
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = reason(target_, errno);
        discard();
        return false;
    }
    // The temporary name is gone after the rename, so the destructor has nothing left to remove.
    temporary_.clear();
    return true;
}

bool write_file_atomically(const std::string &target, const std::vector<std::string_view> &pieces,
                           std::string &error)
{
    PendingFile file;
    return file.write(target, pieces, error) && file.commit(error);
}
