#ifndef MEDIA_REGULAR_FILE_H
#define MEDIA_REGULAR_FILE_H

#include <cstddef>
#include <string>
#include <vector>

// True when the path names a regular file (through symbolic links) that can be opened for
// reading. A FIFO, a device or a directory is not one: opening a FIFO would wait for a writer,
// so such a path is treated as unreadable before anything opens it for real.
bool is_regular_file(const std::string &path);

// Reads a regular file whole, opened as is_regular_file opens it, so that a FIFO, a device or a
// directory is refused without waiting; a file of more than max_bytes is refused unread. Returns
// an empty string when bytes holds the file, otherwise why it could not be read ("no such file",
// "not a regular file", "larger than ... bytes" or the system's reason), and bytes is empty.
std::string read_regular_file(const std::string &path, size_t max_bytes,
                              std::vector<unsigned char> &bytes);

#endif
