/*
 * Wraps lstat and remove_all without passing errors on: a path that cannot be examined counts as
 * absent.
 */
#include "campaign/folder.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

bool stands_at(const std::string &path)
{
    struct stat info = {};
    return lstat(path.c_str(), &info) == 0;
}

void remove_tree(const std::string &path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}
