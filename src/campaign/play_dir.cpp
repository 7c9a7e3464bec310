/*
 * Prepares the directories a game runs in. A campaign's media folder is filled with links under a
 * temporary name and then exchanged with the old one, while the default campaign gets a single
 * link to the shipped media. Both ways build the replacement beside the old entry, because a
 * rename works only within one file system. The directory passed in must already exist, which
 * make_writable_directory can see to.
 */
#include "campaign/play_dir.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "campaign/folder.h"

namespace {

// A relative link target is resolved from the folder holding the link, not from the working
// directory, so targets must be absolute. The path is returned unchanged if that fails.
std::string absolute(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// True when both paths lead to the same file, as test's -ef tells.
bool same_file(const std::string &a, const std::string &b)
{
    struct stat x = {};
    struct stat y = {};
    return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

// Puts a link to target at link, replacing whatever file or link stands there, through a link
// made beside it and renamed over it.
bool replace_with_link(const std::string &target, const std::string &link)
{
    const std::string made = link + ".new";
    // Clears what an interrupted run may have left, since symlink fails when the name is taken.
    unlink(made.c_str());
    if (symlink(target.c_str(), made.c_str()) != 0) {
        return false;
    }
    if (rename(made.c_str(), link.c_str()) != 0) {
        unlink(made.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string make_writable_directory(const std::string &dir)
{
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    struct stat info = {};
    // The error from create_directories is not read; what stands at the path afterwards decides,
    // so an existing directory passes too.
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(dir.c_str(), W_OK) != 0) {
        return "cannot make the directory " + dir + ", or cannot write in it";
    }
    return "";
}

std::string build_play_media(const std::string &play_dir, const std::vector<ResolvedFile> &files)
{
    const std::string media = play_dir + "/media";
    std::string made = play_dir + "/.media-XXXXXX";
    // mkdtemp replaces the X's inside made itself, so made holds the real folder name from here
    // on.
    if (mkdtemp(made.data()) == nullptr) {
        return "cannot make a folder in " + play_dir + ": " + strerror(errno);
    }
    for (const ResolvedFile &file : files) {
        const std::string link = made + "/" + file.file->name;
        if (symlink(absolute(file.path).c_str(), link.c_str()) != 0) {
            // The text is taken before remove_tree, whose own system calls may change errno.
            const std::string why = strerror(errno);
            remove_tree(made);
            return "cannot link " + link + ": " + why;
        }
    }
    // Swapped in one step where the file system can; otherwise the old folder goes first.
    if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, media.c_str(), RENAME_EXCHANGE) != 0) {
        // The exchange also fails when there is no media yet, as at a first start; removing
        // nothing is harmless and the plain rename then puts the folder in place.
        remove_tree(media);
        if (rename(made.c_str(), media.c_str()) != 0) {
            const std::string why = strerror(errno);
            remove_tree(made);
            return "cannot make " + media + ": " + why;
        }
        return "";
    }
    // After the exchange, the temporary name holds the old folder, so this removes the old links
    // and not the new ones.
    remove_tree(made);
    return "";
}

std::string link_shipped_media(const std::string &dir, const std::string &shipped_media,
                               bool &own_copy)
{
    own_copy = false;
    const std::string link = dir + "/media";
    struct stat info = {};
    if (lstat(link.c_str(), &info) != 0) {
        // If another start made the link in the meantime, symlink fails, but same_file accepts a
        // link that leads to the right place.
        if (symlink(shipped_media.c_str(), link.c_str()) == 0 || same_file(link, shipped_media)) {
            return "";
        }
        return "cannot link " + link + " to " + shipped_media;
    }
    if (S_ISLNK(info.st_mode)) {
        // same_file follows links, so a dangling one compares as different and is replaced.
        if (same_file(link, shipped_media) || replace_with_link(shipped_media, link)) {
            return "";
        }
        return "cannot point " + link + " at " + shipped_media;
    }
    if (S_ISDIR(info.st_mode)) {
        own_copy = true;
        return "";
    }
    return link + " is in the way: it should be a link to " + shipped_media;
}
