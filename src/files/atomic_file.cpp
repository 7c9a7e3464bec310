#include "files/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

const int TEMPORARY_TRIES = 100;

// Temporary names already tried by this process, so that two saves never pick the same one.
std::atomic<unsigned> temporary_count{0};

// "media/a.lvl" -> "media/a.tmp-" and ".lvl", between which the temporary name's number goes.
void temporary_stem_and_extension(const std::string &path, std::string &stem,
                                  std::string &extension)
{
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > base;
    extension = has_extension ? path.substr(dot) : std::string();
    stem = path.substr(0, has_extension ? dot : path.size()) + ".tmp-" + std::to_string(getpid()) +
           "-";
}

// A link is followed, so that the file it points to is replaced and the link stays a link; a
// link that points nowhere is replaced itself.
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

// Writes all the pieces to an open descriptor, going on after short writes and interruptions.
bool write_pieces(int fd, const std::vector<std::string_view> &pieces)
{
    for (std::string_view piece : pieces) {
        const char *data = piece.data();
        size_t left = piece.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            data += written;
            left -= static_cast<size_t>(written);
        }
    }
    return true;
}

}  // namespace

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

bool PendingFile::fail(const std::string &reason, std::string &error)
{
    error = target_ + ": " + reason;
    discard();
    return false;
}

int PendingFile::open_temporary(const std::string &target, std::string &error)
{
    discard();
    target_ = target;
    replaced_ = replaces_ == DOCUMENT ? resolved(target) : target;
    struct stat existing;
    const bool exists = (replaces_ == DOCUMENT ? stat(replaced_.c_str(), &existing)
                                               : lstat(replaced_.c_str(), &existing)) == 0;
    if (exists && replaces_ == DOCUMENT && !S_ISREG(existing.st_mode)) {
        fail("it is not a regular file", error);
        return -1;
    }
    // No rename replaces a directory: refused before anything is made beside it.
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(strerror(EISDIR), error);
        return -1;
    }
    keep_mode_ = exists && replaces_ == DOCUMENT;
    mode_ = keep_mode_ ? existing.st_mode & 07777 : 0;

    // Created with O_EXCL: a name that is taken (by anyone, as a file or a link) is never
    // opened.
    std::string stem, extension;
    temporary_stem_and_extension(replaced_, stem, extension);
    for (int attempt = 0; attempt < TEMPORARY_TRIES; ++attempt) {
        const std::string name = stem + std::to_string(temporary_count++) + extension;
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary_ = name;
            return fd;
        }
        if (errno != EEXIST) {
            fail(strerror(errno), error);
            return -1;
        }
    }
    fail(strerror(EEXIST), error);
    return -1;
}

bool PendingFile::create(const std::string &target, std::string &error)
{
    const int fd = open_temporary(target, error);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

bool PendingFile::write(const std::string &target, const std::vector<std::string_view> &pieces,
                        std::string &error)
{
    const int fd = open_temporary(target, error);
    if (fd < 0) {
        return false;
    }
    bool written = write_pieces(fd, pieces);
    int why = written ? 0 : errno;
    // Some file systems report a failed write only when the file is closed.
    if (close(fd) != 0 && written) {
        why = errno;
        written = false;
    }
    return written || fail(strerror(why), error);
}

bool PendingFile::commit(std::string &error)
{
    if (temporary_.empty()) {
        return fail("nothing was written", error);
    }
    if (keep_mode_ && chmod(temporary_.c_str(), mode_) != 0) {
        return fail(strerror(errno), error);
    }
    if (rename(temporary_.c_str(), replaced_.c_str()) != 0) {
        return fail(strerror(errno), error);
    }
    temporary_.clear();
    return true;
}

bool write_file_atomically(const std::string &target, const std::vector<std::string_view> &pieces,
                           std::string &error, PendingFile::Replaces replaces)
{
    PendingFile file(replaces);
    return file.write(target, pieces, error) && file.commit(error);
}
