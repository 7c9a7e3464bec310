#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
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

// "media/a.lvl" -> "media/a.tmp-" and ".lvl": a temporary name is the prefix, the number of the
// process that made it, '-', a count and the extension.
void temporary_prefix_and_extension(const std::string &path, std::string &prefix,
                                    std::string &extension)
{
    const size_t slash = path.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    const bool has_extension = dot != std::string::npos && dot > base;
    extension = has_extension ? path.substr(dot) : std::string();
    prefix = path.substr(0, has_extension ? dot : path.size()) + ".tmp-";
}

void temporary_stem_and_extension(const std::string &path, std::string &stem,
                                  std::string &extension)
{
    temporary_prefix_and_extension(path, stem, extension);
    stem += std::to_string(getpid()) + "-";
}

// The digits at text[at...], moved past; 0 when there are none.
long digits_at(const std::string &text, size_t &at)
{
    long value = 0;
    const size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 9) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > first ? value : 0;
}

// The process that made a temporary file of this name for a target of that base name and
// extension, or 0 when it is no such name.
long maker_of(const std::string &name, const std::string &prefix, const std::string &extension)
{
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    size_t at = prefix.size();
    const long pid = digits_at(name, at);
    if (pid == 0 || at >= name.size() || name[at] != '-') {
        return 0;
    }
    ++at;
    const size_t count_start = at;
    digits_at(name, at);
    if (at == count_start || name.compare(at, std::string::npos, extension) != 0) {
        return 0;
    }
    return pid;
}

bool process_gone(long pid)
{
    return pid == getpid() || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

void remove_stale_beside(const std::string &path)
{
    std::string prefix, extension;
    temporary_prefix_and_extension(path, prefix, extension);
    const size_t slash = prefix.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
    DIR *listing = opendir(dir.c_str());
    if (!listing) {
        return;
    }
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const long pid = maker_of(name, base, extension);
        if (pid != 0 && process_gone(pid)) {
            unlink((slash == std::string::npos ? name : dir + name).c_str());
        }
    }
    closedir(listing);
}

// Makes a rename in the directory of path last across a crash of the machine.
void sync_directory_of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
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
    bool written = write_pieces(fd, pieces) && (replaces_ != DOCUMENT || fsync(fd) == 0);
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
    if (replaces_ == DOCUMENT) {
        sync_directory_of(replaced_);
    }
    return true;
}

void remove_stale_temporaries(const std::string &target)
{
    remove_stale_beside(target);
    const std::string followed = resolved(target);
    if (followed != target) {
        remove_stale_beside(followed);
    }
}

bool write_file_atomically(const std::string &target, const std::vector<std::string_view> &pieces,
                           std::string &error, PendingFile::Replaces replaces)
{
    PendingFile file(replaces);
    return file.write(target, pieces, error) && file.commit(error);
}
