#ifndef FILES_ATOMIC_FILE_H
#define FILES_ATOMIC_FILE_H

#include <string>
#include <string_view>
#include <vector>

// A file written the safe way: the new content goes into a temporary file beside the target,
// and only a complete temporary file is renamed over it. The target is never half written; when
// anything fails it is as it was, and no temporary file is left behind.
//
// Two files that belong together (a level and its companion) are both written out before
// either is renamed, so that a failure to write one leaves both as they were.
//
// Every error is the target and why, "<target>: <reason>", for the caller to say what it was
// doing ("cannot save " + error).
class PendingFile {
public:
    // What the new file replaces.
    enum Replaces {
        // The name, whatever stands at it but a directory: a symbolic link there is replaced,
        // never followed. The new file gets the permissions of any new file. For the files a
        // program makes afresh: recordings, sounds, screenshots, movies.
        NAME,
        // The document: a symbolic link is followed, so that the file it points to is replaced
        // and the link stays a link. A document that exists must be a regular file, and the new
        // one gets its permissions. For the files a user edits and saves again.
        DOCUMENT,
    };

    explicit PendingFile(Replaces replaces = NAME) : replaces_(replaces) {}
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Makes a new, empty temporary file in the target's directory, for a writer that opens it
    // itself by temporary(). Its name ends in the target's extension (".tga"), by which some
    // writers pick the format. Nothing is made when the target cannot be replaced.
    bool create(const std::string &target, std::string &error);
    // create, then the pieces written into the temporary file one after the other. False when
    // they could not be written completely (a full disk, a file too large).
    bool write(const std::string &target, const std::vector<std::string_view> &pieces,
               std::string &error);
    // The temporary file made by create or write; empty when there is none.
    const std::string &temporary() const { return temporary_; }
    // Renames the temporary file over the target.
    bool commit(std::string &error);
    // Removes the temporary file, as a failure or the destructor does.
    void discard();

private:
    // Checks the target and opens a new temporary file beside it; -1 when it cannot.
    int open_temporary(const std::string &target, std::string &error);
    bool fail(const std::string &reason, std::string &error);

    Replaces replaces_;
    std::string target_;    // as the caller named it, for the errors
    std::string replaced_;  // what the rename replaces: target_, or where its link points
    std::string temporary_;
    bool keep_mode_ = false;
    unsigned mode_ = 0;
};

// create, write and commit at once, for a file that stands alone.
bool write_file_atomically(const std::string &target, const std::vector<std::string_view> &pieces,
                           std::string &error, PendingFile::Replaces replaces = PendingFile::NAME);

#endif
