#ifndef EDIT_ATOMIC_FILE_H
#define EDIT_ATOMIC_FILE_H

#include <string>
#include <string_view>
#include <vector>

// A user's file written the safe way: the new content goes into a temporary file beside the
// target, and only a complete temporary file is renamed over it. The target is never half
// written; when anything fails it is as it was, and no temporary file is left behind.
//
// Two files that belong together (a level and its companion) are both written out before
// either is renamed, so that a failure to write one leaves both as they were.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Writes the pieces, one after the other, to a new temporary file in the target's
    // directory. A target that exists must be a regular file (or a link to one, which is
    // followed); the new file gets its permissions. False, with the reason in error, when the
    // content could not be written completely.
    bool write(const std::string &target, const std::vector<std::string_view> &pieces,
               std::string &error);
    // Renames the written temporary file over the target.
    bool commit(std::string &error);

private:
    void discard();

    std::string target_;
    std::string temporary_;
};

// Both steps at once, for a file that stands alone.
bool write_file_atomically(const std::string &target, const std::vector<std::string_view> &pieces,
                           std::string &error);

// Writes all the pieces to an open descriptor, going on after short writes and interruptions.
// False, with the system's reason in error, when a write fails (a full disk, a file too large).
bool write_pieces(int fd, const std::vector<std::string_view> &pieces, std::string &error);

#endif
