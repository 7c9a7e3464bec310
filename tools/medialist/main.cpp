// medialist: prints the game's media table, one line per load in load order, for scripts that
// need the files the game loads:
//
//   <kind>\t<code>\t<path>
//
// kind is sound, tile or sprite; code is the sound code (a number) or the tile or sprite
// character; path is relative to the working directory the game runs in. A file loaded twice
// has a line for each load.
//
// With --levels it prints the game's level files instead, one path a line, in the order a game
// plays them.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/level_order.h"
#include "media/media_table.h"

namespace {

const char USAGE[] =
    "usage: medialist [--levels]\n"
    "Prints every media load of the game in load order, one line each:\n"
    "<kind>\\t<code>\\t<path>, kind sound, tile or sprite; code the sound number or the\n"
    "tile or sprite character; path relative to the game's working directory.\n"
    "With --levels, prints the game's level files, one path a line, in the order a game plays\n"
    "them.\n";

void print_media()
{
    for (const MediaFile &file : MEDIA_TABLE) {
        const char *kind = media_kind_name(file.kind);
        if (file.kind == MediaKind::SOUND) {
            printf("%s\t%d\t%s\n", kind, file.code, file.path);
        } else {
            printf("%s\t%c\t%s\n", kind, static_cast<char>(file.code), file.path);
        }
    }
}

void print_levels()
{
    for (const char *file : LEVEL_FILES) {
        printf("%s\n", file);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(USAGE, stdout);
        return 0;
    }
    const bool levels = argc == 2 && strcmp(argv[1], "--levels") == 0;
    if (argc != 1 && !levels) {
        fprintf(stderr, "medialist: takes no arguments but --levels (medialist --help)\n");
        return 2;
    }
    if (levels) {
        print_levels();
    } else {
        print_media();
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "medialist: cannot write the table: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
