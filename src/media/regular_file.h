#ifndef MEDIA_REGULAR_FILE_H
#define MEDIA_REGULAR_FILE_H

#include <string>

// True when the path names a regular file (through symbolic links) that can be opened for
// reading. A FIFO, a device or a directory is not one: opening a FIFO would wait for a writer,
// so such a path is treated as unreadable before anything opens it for real.
bool is_regular_file(const std::string &path);

#endif
