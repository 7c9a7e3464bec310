/*
 * Converts input recordings between text, stretches and single frames. Strings and files are read
 * the same way: parse and load each put a stream buffer over their source, read walks it line by
 * line, and parse_line turns a line into a stretch. The overloads for frames expand the result
 * through as_frames. Writing goes back through stretches_of, keys_of and format to save. Reading
 * appends to the caller's vector without clearing it.
 */
#include "analysis/recording.h"

#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "actors/player.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"

namespace recording {

namespace {

// LETTERS and BITS run in parallel: 'J' at index 2 stands for INPUT_JUMP at index 2. A new key
// needs an entry in both, and the loops in keys_of count to 4.
const char LETTERS[] = "LRJF";
const int BITS[] = {INPUT_LEFT, INPUT_RIGHT, INPUT_JUMP, INPUT_FIRE};

// Reads the next line without its line break; false at the end of the input. A line longer than
// MAX_LINE is cut there and too_long set, so that a file without line breaks is never held whole.
bool next_line(std::streambuf &in, std::string &line, bool &too_long)
{
    line.clear();
    too_long = false;
    int c = in.sbumpc();
    // Only an end before the first character is the end of the input; a last line without a line
    // break is returned like the others.
    if (c == EOF) {
        return false;
    }
    while (c != EOF && c != '\n') {
        // Tested before c is added, so a line of exactly MAX_LINE characters still passes. The
        // rest of a longer line stays unread, so the caller must stop at too_long.
        if (line.size() == MAX_LINE) {
            too_long = true;
            return true;
        }
        line += static_cast<char>(c);
        c = in.sbumpc();
    }
    return true;
}

// The number of frames of a stretch, at most `room`; 0 when the field is no such number.
int frame_count(const std::string &field, size_t room)
{
    size_t count = 0;
    for (char c : field) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return 0;
        }
        count = count * 10 + static_cast<size_t>(c - '0');
        // Tested after each digit, so count is at most room when it is next multiplied and cannot
        // overflow. With room 120, "125" goes 1, 12, 125 and gives 0.
        if (count > room) {
            return 0;
        }
    }
    return static_cast<int>(count);
}

// One line without its comment: true with a stretch, true with frames 0 for a blank line, false
// with a message for a malformed one. `room` is how many more frames the recording may hold.
bool parse_line(const std::string &text, size_t room, Stretch &stretch, std::string &error)
{
    std::istringstream fields(text.substr(0, text.find('#')));
    std::string count_field;
    std::string keys;
    std::string extra;
    stretch = {0, Frame(0, 0)};
    if (!(fields >> count_field)) {
        return true;
    }
    if (!(fields >> keys) || (fields >> extra)) {
        error = "expected \"<frames> <keys>\"";
        return false;
    }
    // Digits are checked first, so that a 0 from frame_count below can only mean a count of zero
    // or one larger than room.
    for (char c : count_field) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            error = "\"" + count_field + "\" is not a number of frames";
            return false;
        }
    }
    stretch.frames = frame_count(count_field, room);
    if (stretch.frames == 0) {
        error = count_field.find_first_not_of('0') == std::string::npos
                    ? "a stretch needs at least one frame"
                    : "the recording runs past " + std::to_string(MAX_FRAMES) + " frames";
        return false;
    }
    if (keys == "-") {
        return true;
    }
    // The bits are joined by OR, so order and repeats do not matter. '-' counts only on its own:
    // among letters, key_bit refuses it.
    for (char key : keys) {
        int player = 0;
        int bit = 0;
        if (!key_bit(key, player, bit)) {
            error = "'" + std::string(1, key) + "' is not a key (L R J F l r j f)";
            return false;
        }
        (player == 0 ? stretch.keys.first : stretch.keys.second) |= bit;
    }
    return true;
}

bool read(std::streambuf &in, std::vector<Stretch> &stretches, std::string &error)
{
    std::string line;
    bool too_long = false;
    size_t total = 0;
    for (int number = 1; next_line(in, line, too_long); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        if (too_long) {
            error = where + "longer than " + std::to_string(MAX_LINE) + " characters";
            return false;
        }
        Stretch stretch;
        // The room shrinks by the frames already read, so the limit holds for the recording as a
        // whole: after 999990 frames, "11 R" is refused.
        if (!parse_line(line, MAX_FRAMES - total, stretch, error)) {
            error = where + error;
            return false;
        }
        if (stretch.frames > 0) {
            total += static_cast<size_t>(stretch.frames);
            stretches.push_back(stretch);
        }
    }
    return true;
}

// Callers pass the reading call itself as ok. stretches comes by reference, so it is filled before
// the body runs, whichever argument is evaluated first. After a failure the frames read before the
// error are still appended.
bool as_frames(bool ok, const std::vector<Stretch> &stretches, std::vector<Frame> &frames)
{
    const std::vector<Frame> more = frames_of(stretches);
    frames.insert(frames.end(), more.begin(), more.end());
    return ok;
}

}  // namespace

bool key_bit(char key, int &player, int &bit)
{
    const char *letter = strchr(LETTERS, std::toupper(static_cast<unsigned char>(key)));
    // strchr also finds the terminating null, at index 4 and past the end of BITS, so '\0' is
    // refused separately. player and bit stay untouched on false.
    if (key == '\0' || letter == nullptr) {
        return false;
    }
    bit = BITS[letter - LETTERS];
    player = std::islower(static_cast<unsigned char>(key)) ? 1 : 0;
    return true;
}

std::string keys_of(const Frame &frame)
{
    std::string keys;
    for (int i = 0; i < 4; ++i) {
        if (frame.first & BITS[i]) {
            keys += LETTERS[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (frame.second & BITS[i]) {
            keys += static_cast<char>(std::tolower(LETTERS[i]));
        }
    }
    return keys.empty() ? "-" : keys;
}

bool parse(const std::string &text, std::vector<Stretch> &stretches, std::string &error)
{
    std::stringbuf in(text);
    return read(in, stretches, error);
}

bool parse(const std::string &text, std::vector<Frame> &frames, std::string &error)
{
    std::vector<Stretch> stretches;
    return as_frames(parse(text, stretches, error), stretches, frames);
}

bool load(const std::string &path, std::vector<Stretch> &stretches, std::string &error)
{
    // The file is opened once and read through that descriptor, so the file read is the one
    // checked: a name swapped for a FIFO in between cannot make the read wait.
    const RegularFile opened(path);
    // The stream buffer closes its descriptor when it is destroyed, so it gets a duplicate and the
    // one held by opened is left alone.
    const int fd = opened.fd() < 0 ? -1 : dup(opened.fd());
    if (fd < 0) {
        error = "cannot read " + path;
        return false;
    }
    __gnu_cxx::stdio_filebuf<char> file(fd, std::ios::in | std::ios::binary);
    if (!read(file, stretches, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool load(const std::string &path, std::vector<Frame> &frames, std::string &error)
{
    std::vector<Stretch> stretches;
    return as_frames(load(path, stretches, error), stretches, frames);
}

std::vector<Frame> frames_of(const std::vector<Stretch> &stretches)
{
    std::vector<Frame> frames;
    for (const Stretch &stretch : stretches) {
        // The count must not be negative, as the cast would make it huge; parse_line lets only
        // counts of 1 or more through.
        frames.insert(frames.end(), static_cast<size_t>(stretch.frames), stretch.keys);
    }
    return frames;
}

std::vector<Stretch> stretches_of(const std::vector<Frame> &frames)
{
    std::vector<Stretch> stretches;
    size_t i = 0;
    while (i < frames.size()) {
        size_t end = i + 1;
        // Three frames of R and two without keys become {3, R} and {2, none}. Neighbouring lines
        // with equal keys are merged on the way: "2 R" and "3 R" are saved as "5 R".
        while (end < frames.size() && frames[end] == frames[i]) {
            ++end;
        }
        stretches.push_back({static_cast<int>(end - i), frames[i]});
        i = end;
    }
    return stretches;
}

std::string format(const std::vector<Frame> &frames)
{
    std::string text;
    for (const Stretch &stretch : stretches_of(frames)) {
        text += std::to_string(stretch.frames) + " " + keys_of(stretch.keys) + "\n";
    }
    return text;
}

bool save(const std::string &path, const std::vector<Frame> &frames,
          const std::vector<std::string> &comments, std::string &error)
{
    std::string text;
    // A comment must be a single line, because only its start gets the '#', and with its "# " no
    // longer than MAX_LINE, or load refuses the file.
    for (const std::string &comment : comments) {
        text += "# " + comment + "\n";
    }
    text += format(frames);

    if (!write_file_atomically(path, {text}, error)) {
        error = "cannot write " + error;
        return false;
    }
    return true;
}

}  // namespace recording
