/*
 * Builds what the tests work on and reads back the results: files, levels, images, frames and
 * editor contents. Text and level files go through write_file, which also makes parent
 * directories. Each test image gets a colour hashed from its path in the media table, and
 * tile_colour and sprite_colour repeat that hash, so expected colours need no stored list. Drawing
 * checks compare pixels as red, green and blue through pixel. TempDir and AddressSpaceBudget
 * change state of the whole process, and their destructors put it back.
 */
#include "tests/support/support.h"

#include <allegro.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/ticks.h"
#include "edit/level_edit.h"
#include "media/media_table.h"
#include "media/wav_file.h"
#include "world/frame_step.h"
#include "world/level.h"

namespace test {

TempDir::TempDir()
{
    const char *tmpdir = getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/peelrun-test-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern has to be a writable buffer; afterwards it
    // holds the real directory name.
    if (mkdtemp(&pattern[0]) == nullptr) {
        // Thrown rather than asserted: a failed assertion here would let the test body run on
        // in whatever directory it started in.
        throw std::runtime_error("cannot make a temporary directory " + pattern + ": " +
                                 strerror(errno));
    }
    path_ = pattern;
    // Read before the change of directory below, since the destructor returns to this path.
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir()
{
    // The error_code overloads report a failure without throwing filesystem_error, which would end
    // the program if it left a destructor. The process steps out of the directory before removing
    // it, so that it does not stand in a deleted one.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string &path, const std::string &content)
{
    const std::filesystem::path file(path);
    // A bare name such as "t.lvl" has an empty parent path and nothing to create; for
    // "media/t.lvl" the directory media is made first.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_sparse_file(const std::string &path, long long size)
{
    // truncate needs an existing file and would keep old bytes at its start, so the file is first
    // created, or emptied, here.
    write_file(path, "");
    if (truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
        throw std::runtime_error("cannot make " + path + " of " + std::to_string(size) +
                                 " bytes: " + strerror(errno));
    }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with the macro tested above, Clang through __has_feature. The
// second test is nested because a preprocessor without __has_feature could not parse it in a joint
// condition.
#define SUPPORT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUPPORT_UNDER_ASAN 1
#endif
#endif
#ifdef SUPPORT_UNDER_ASAN
const bool UNDER_ASAN = true;
#else
const bool UNDER_ASAN = false;
#endif

// The bytes of address space the process has mapped, from the VmSize line of
// /proc/self/status.
long long mapped_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "VmSize:") == 0) {
            // stoll skips the blanks after the label and stops at the unit. The figure is in units
            // of 1024 bytes, so "VmSize: 2048 kB" gives 2097152.
            return std::stoll(line.substr(7)) * 1024;
        }
    }
    throw std::runtime_error("no VmSize in /proc/self/status");
}

}  // namespace

AddressSpaceBudget::AddressSpaceBudget(long long budget)
{
    if (UNDER_ASAN) {
        return;
    }
    rlimit limit = {};
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::runtime_error(std::string("getrlimit: ") + strerror(errno));
    }
    old_limit_ = limit.rlim_cur;
    // Only the soft limit is lowered; with the hard limit left alone, an unprivileged process may
    // raise the soft one again.
    limit.rlim_cur = static_cast<rlim_t>(mapped_bytes() + budget);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        throw std::runtime_error(std::string("setrlimit: ") + strerror(errno));
    }
    // Set last, so that the destructor restores old_limit_ only after the limit was really
    // lowered.
    active_ = true;
}

AddressSpaceBudget::~AddressSpaceBudget()
{
    if (!active_) {
        return;
    }
    rlimit limit = {};
    // setrlimit sets both limits at once, so the current hard limit is fetched to be passed back
    // unchanged.
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = static_cast<rlim_t>(old_limit_);
    setrlimit(RLIMIT_AS, &limit);
}

void write_level(const std::string &path, const std::vector<std::string> &rows,
                 const std::string &markers)
{
    std::string level;
    for (const std::string &row : rows) {
        level += row + "|";
    }
    write_file(path, level);
    // Replaces the last three characters, so the path must end in a three-letter extension:
    // "media/t.lvl" gives "media/t.inf".
    write_file(path.substr(0, path.size() - 3) + "inf", markers + "|");
}

std::vector<std::string> rows_at_bottom(const std::vector<std::string> &bottom_rows)
{
    size_t width = 0;
    for (const std::string &row : bottom_rows) {
        width = std::max(width, row.size());
    }
    // The subtraction is unsigned: more than MAP_ROWS given rows would wrap to a huge count. Two
    // rows of widths 4 and 6 get thirteen rows of six 'A's above them, and are themselves not
    // padded.
    std::vector<std::string> rows(MAP_ROWS - bottom_rows.size(), std::string(width, 'A'));
    rows.insert(rows.end(), bottom_rows.begin(), bottom_rows.end());
    return rows;
}

int centre(long long cell)
{
    // Cell 0 gives 16 and cell 3 gives 112.
    return static_cast<int>(cell * 32 + 16);
}

void fill_env(char (*env)[3], const std::vector<std::string> &picture)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The indices swap: the right neighbour, picture[1][2], lands in env[2][1]. The
            // picture needs at least three rows of three characters.
            env[column][row] = picture[row][column];
        }
    }
}

void write_silence(const std::string &path, int samples)
{
    std::string error;
    if (!write_wav(path, std::vector<int16_t>(samples, 0), 11025, error)) {
        throw std::runtime_error(error);
    }
}

namespace {

// A colour of the file's own, made from its name: the test media need one colour for each
// file, whatever files the media table lists. Each channel stays within 40..230, clear of
// black, white, the yellow of the head-up display and the sprites' transparent pink.
constexpr Rgb colour_of_file(const char *path)
{
    uint32_t hash = 2166136261u;
    for (const char *c = path; *c != '\0'; ++c) {
        // Unsigned arithmetic wraps by definition, which keeps this usable in a constant
        // expression.
        hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    // A remainder by 191 is 0 to 190, hence 40 to 230 after the offset. The shifts let each
    // channel start from different bits of the hash.
    return {40 + static_cast<int>(hash % 191), 40 + static_cast<int>((hash >> 8) % 191),
            40 + static_cast<int>((hash >> 16) % 191)};
}

// Two files of one colour would let a drawing test take one image for the other.
constexpr bool colours_are_distinct()
{
    for (size_t i = 0; i < MEDIA_TABLE.size(); ++i) {
        // Stopping below i compares each pair once and no entry with itself. Entries that share a
        // file are exempt, since their colours must agree.
        for (size_t j = 0; j < i; ++j) {
            const Rgb a = colour_of_file(MEDIA_TABLE[i].path);
            const Rgb b = colour_of_file(MEDIA_TABLE[j].path);
            if (a.r == b.r && a.g == b.g && a.b == b.b &&
                !same_file(MEDIA_TABLE[i], MEDIA_TABLE[j])) {
                return false;
            }
        }
    }
    return true;
}
static_assert(colours_are_distinct(), "two media files have one test colour: change the hash");

Rgb image_colour(MediaKind kind, char code)
{
    // The cast keeps codes above 127 from turning negative where char is signed.
    const MediaFile *file = find_media(kind, static_cast<unsigned char>(code));
    return file ? colour_of_file(file->path) : Rgb{0, 0, 0};
}

void save_image(const std::string &path, int w, int h, Rgb colour)
{
    BITMAP *bitmap = create_bitmap_ex(24, w, h);
    clear_to_color(bitmap, makecol24(colour.r, colour.g, colour.b));
    const bool saved = save_bitmap(path.c_str(), bitmap, nullptr) == 0;
    // Freed before the throw below, so a failed save does not leak the bitmap.
    destroy_bitmap(bitmap);
    if (!saved) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

void write_test_media(const std::string &dir)
{
    std::filesystem::create_directories(dir);
    for (const MediaFile &file : MEDIA_TABLE) {
        const std::string path = dir + "/" + media_file_name(file);
        switch (file.kind) {
        case MediaKind::SOUND:
            write_silence(path, 100);
            break;
        case MediaKind::TILE:
            save_image(path, TILE_SIZE, TILE_SIZE, colour_of_file(file.path));
            break;
        case MediaKind::SPRITE:
            save_image(path, TEST_SPRITE_W, TEST_SPRITE_H, colour_of_file(file.path));
            break;
        }
    }
}

Rgb tile_colour(char code)
{
    return image_colour(MediaKind::TILE, code);
}

Rgb sprite_colour(char code)
{
    return image_colour(MediaKind::SPRITE, code);
}

Rgb pixel(BITMAP *bitmap, int x, int y)
{
    const int c = getpixel(bitmap, x, y);
    // Colours are unpacked by the bitmap's own depth, so bitmaps of different depths can be
    // compared.
    const int depth = bitmap_color_depth(bitmap);
    return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

bool same(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::string describe(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool shows_text(BITMAP *bitmap, int x, int y, Rgb colour, const std::string &text)
{
    BITMAP *glyphs = create_bitmap_ex(24, text_length(font, text.c_str()), text_height(font));
    if (!glyphs) {
        return false;
    }
    const int blank = makecol24(0, 0, 0);
    clear_to_color(glyphs, blank);
    // Background -1 leaves the pixels between strokes untouched, so they stay blank and only glyph
    // pixels count as ink.
    textout_ex(glyphs, font, text.c_str(), 0, 0, makecol24(255, 255, 255), -1);
    bool shows = true;
    for (int gy = 0; gy < glyphs->h && shows; ++gy) {
        for (int gx = 0; gx < glyphs->w && shows; ++gx) {
            const bool ink = getpixel(glyphs, gx, gy) != blank;
            // Fails both ways: where a glyph pixel lacks the colour, and where the colour appears
            // outside the glyphs.
            shows = ink == same(pixel(bitmap, x + gx, y + gy), colour);
        }
    }
    destroy_bitmap(glyphs);
    return shows;
}

int differing_pixels(BITMAP *a, BITMAP *b)
{
    int count = 0;
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            if (!same(pixel(a, x, y), pixel(b, x, y))) {
                ++count;
            }
        }
    }
    return count;
}

int keys_left()
{
    int count = 0;
    // readkey waits when the buffer is empty, so it is called only after keypressed.
    while (keypressed()) {
        readkey();
        ++count;
    }
    return count;
}

void next_frame_due()
{
    ticks = ticks + FRAME_TICKS;
}

int run_frame(Level &level, int input0, int input1)
{
    int words[2] = {input0, input1};
    return step_frame(level, words, ticks);
}

std::vector<int> run_frames(Level &level, const std::vector<std::pair<int, int>> &inputs)
{
    std::vector<int> statuses;
    for (const auto &frame : inputs) {
        const int status = run_frame(level, frame.first, frame.second);
        statuses.push_back(status);
        // The status that ends the run is already stored: if the second of three frames ends play,
        // two statuses come back.
        if (status != PLAY_ON) {
            break;
        }
    }
    return statuses;
}

std::vector<int> run_frames(Level &level, int input0, int frame_count)
{
    return run_frames(level, std::vector<std::pair<int, int>>(frame_count, {input0, 0}));
}

std::vector<std::string> rows_of(const LevelEdit &edit)
{
    std::vector<std::string> rows;
    for (int r = 0; r < MAP_ROWS; ++r) {
        rows.push_back(edit.row(r));
    }
    return rows;
}

int count_of(const LevelEdit &edit, char code)
{
    int count = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        for (char c : edit.row(r)) {
            // The comparison adds 1 for a match and 0 otherwise.
            count += c == code;
        }
    }
    return count;
}

}  // namespace test
