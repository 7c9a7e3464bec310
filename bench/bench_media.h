#ifndef BENCH_BENCH_MEDIA_H
#define BENCH_BENCH_MEDIA_H

#include <string>
#include <vector>

// Files the benchmarks generate: a stand-in media set for a checkout that has no media yet, and
// level files with their companion marker files.
namespace bench {

// True when root/media holds every image and sample that a Level loads.
bool media_present(const std::string &root);

// Writes root/media with 32 x 32 patterned tiles, 32 x 32 sprites drawn on the transparent
// colour, and short silent samples, under the names a Level loads.
void write_media(const std::string &root);

// The companion file's marker set that lists the start, the banana and every enemy kind.
std::string all_markers();

// Writes a level file of fifteen '|'-ended rows on one line, and beside it the companion file
// (the path with "inf" for its last three characters) holding the marker set.
void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers);

// A fresh directory under the system's temporary directory; empty when none could be made.
std::string make_scratch_dir();
// Removes a directory made by make_scratch_dir and everything in it.
void remove_dir(const std::string &dir);

}  // namespace bench

#endif
