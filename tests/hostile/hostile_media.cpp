// Writes the generated media files into a directory, for the end-to-end tests and the media
// fuzzer's seed corpus.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/hostile/hostile.h"

namespace {

const char *USAGE =
    "usage: hostile_media [--hostile | --good | --large] DIRECTORY\n"
    "Writes the generated TGA and WAV files into DIRECTORY (made if missing): with --hostile only\n"
    "those that the media checks refuse, with --good only those they let through, else both.\n"
    "With --large only a run-length image of 4096 x 4096 pixels, which passes the check.\n";

// Replaces what the file held before. The stream is closed before its state is tested because the
// last buffered bytes may reach the disk only at close, and a full disk would otherwise pass as
// success.
bool write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help that was asked for goes to stdout with status 0; wrong usage goes to stderr with status
    // 2.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        fputs(USAGE, stdout);
        return 0;
    }
    std::string only;
    if (!args.empty() && (args[0] == "--hostile" || args[0] == "--good" || args[0] == "--large")) {
        only = args[0];
        args.erase(args.begin());
    }
    // With the option taken off, exactly one argument must remain: "--good" alone leaves none and
    // "--good --hostile out" leaves two, and both print the usage.
    if (args.size() != 1) {
        fputs(USAGE, stderr);
        return 2;
    }
    const std::string dir = args[0];
    // A directory that exists already is fine, and files in it are overwritten by name. Parents
    // are not made, so "a/b" without "a" fails here.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        fprintf(stderr, "hostile_media: cannot make %s: %s\n", dir.c_str(), strerror(errno));
        return 1;
    }
    // The largest side the check lets through.
    const std::vector<hostile::MediaFile> files =
        only == "--large" ? std::vector<hostile::MediaFile>{hostile::large_run_length_image(4096)}
                          : hostile::every_file();
    for (const hostile::MediaFile &file : files) {
        const bool is_hostile = !file.fault.empty();
        // The presence of a fault text is what marks a file as hostile. With no option or with
        // --large neither test holds, so the whole list is written.
        if ((only == "--hostile" && !is_hostile) || (only == "--good" && is_hostile)) {
            continue;
        }
        const std::string path = dir + "/" + file.name;
        if (!write_file(path, file.bytes)) {
            fprintf(stderr, "hostile_media: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
