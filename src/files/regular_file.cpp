/*
 * Opens files for reading only when they are regular files, and reads them whole within a size
 * limit. The RegularFile constructor opens the path first and then asks the descriptor what it is,
 * so the check, the size and the later reads concern the same file even if the path changes
 * meanwhile. is_regular_file() and read_regular_file() are built on it.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

std::string system_reason(int error)
{
    std::string reason = strerror(error);
    if (!reason.empty()) {
        // The cast matters: tolower is undefined for a negative char other than EOF.
        reason[0] = static_cast<char>(tolower(static_cast<unsigned char>(reason[0])));
    }
    return reason;
}

void report_unloaded(const std::string &path, const std::string &why)
{
    char directory[PATH_MAX];
    const char *where = getcwd(directory, sizeof directory) ? directory : "an unknown directory";
    fprintf(stderr, "%s: cannot load %s (looked in %s): %s\n", program_invocation_short_name,
            path.c_str(), where, why.c_str());
}

RegularFile::RegularFile(const std::string &path)
{
    // O_NONBLOCK: opening a FIFO that nobody writes to returns at once instead of waiting.
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        why_ = error_ == ENOENT ? "no such file" : system_reason(error_);
        return;
    }
    struct stat info = {};
    const bool known = fstat(fd_, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        mode_ = known ? info.st_mode : 0;
        why_ = "not a regular file";
        close(fd_);
        // -1 marks the failure for callers and keeps the destructor from closing the descriptor
        // again.
        fd_ = -1;
        return;
    }
    size_ = info.st_size;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool is_regular_file(const std::string &path)
{
    return RegularFile(path).fd() >= 0;
}

std::string read_regular_file(const std::string &path, size_t max_bytes,
                              std::vector<unsigned char> &bytes)
{
    bytes.clear();
    RegularFile file(path);
    if (file.fd() < 0) {
        return file.why();
    }
    const std::string too_large = "larger than " + std::to_string(max_bytes) + " bytes";
    if (static_cast<unsigned long long>(file.size()) > max_bytes) {
        return too_large;
    }
    // The size is only a hint: the file may grow or shrink while it is read.
    bytes.resize(static_cast<size_t>(file.size()) + 1);
    size_t filled = 0;
    for (;;) {
        // The buffer starts one byte longer than the file: 100 bytes fit into 101, and the next
        // read returns 0 without any growth. A full buffer grows to at most max_bytes + 1, and
        // filling that last byte proves the file too large.
        if (filled == bytes.size()) {
            if (filled > max_bytes) {
                bytes.clear();
                return too_large;
            }
            bytes.resize(std::min(filled * 2, max_bytes + 1));
        }
        const ssize_t got = read(file.fd(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            bytes.clear();
            return system_reason(errno);
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return "";
}
