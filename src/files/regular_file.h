#ifndef FILES_REGULAR_FILE_H
#define FILES_REGULAR_FILE_H

#include <cstddef>
#include <string>
#include <vector>

// True when the path names a regular file (through symbolic links) that can be opened for
// reading. A FIFO, a device or a directory is not one: opening a FIFO would wait for a writer,
// so such a path is treated as unreadable before anything opens it for real.
bool is_regular_file(const std::string &path);

// A regular file opened for reading as is_regular_file opens it, closed when it goes. When the
// path names no regular file, fd() is -1 and why() says so: "no such file", "not a regular
// file" or the system's reason; error() then holds the failed open's errno (0 when the path
// names something else, whose st_mode is mode()).
class RegularFile {
public:
    explicit RegularFile(const std::string &path);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    int fd() const { return fd_; }
    // The file's size when it is open.
    long long size() const { return size_; }
    int error() const { return error_; }
    unsigned mode() const { return mode_; }
    const std::string &why() const { return why_; }

private:
    int fd_ = -1;
    long long size_ = 0;
    int error_ = 0;
    unsigned mode_ = 0;
    std::string why_;
};

// Reads a regular file whole, opened as is_regular_file opens it, so that a FIFO, a device or a
// directory is refused without waiting; a file of more than max_bytes is refused unread. Returns
// an empty string when bytes holds the file, otherwise why it could not be read ("no such file",
// "not a regular file", "larger than ... bytes" or the system's reason), and bytes is empty.
std::string read_regular_file(const std::string &path, size_t max_bytes,
                              std::vector<unsigned char> &bytes);

// The system's reason for an errno, as these messages give it: "permission denied".
std::string system_reason(int error);

// One line on standard error, "PROGRAM: cannot load PATH (looked in DIRECTORY): WHY", so that a
// player who starts the game in the wrong directory, or over damaged files, sees why an image, a
// sound or a level is missing.
void report_unloaded(const std::string &path, const std::string &why);

#endif
