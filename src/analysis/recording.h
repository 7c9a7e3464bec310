#ifndef ANALYSIS_RECORDING_H
#define ANALYSIS_RECORDING_H

// Input recordings: the keys both players hold, frame by frame, written as stretches of frames.
// One stretch a line, "<frames> <keys>": L R J F are player 0's left, right, jump and fire,
// l r j f player 1's, '-' is no key at all. A '#' starts a comment that runs to the end of the
// line; blank lines are skipped. tests/recordings/README.md describes the format for players.
//
// In the library, so that the replay tests, the tools and the editor read and write recordings
// with one piece of code.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace recording {

// The two input words of one frame: player 0's first.
typedef std::pair<int, int> Frame;

// One line of a recording: the same keys held for a number of frames.
struct Stretch {
    int frames;
    Frame keys;
};

// The longest recording read: about 30 hours of play at the game's pace (110 ms a frame), far
// more than a whole game of four levels, and 8 MB of frames in memory.
const size_t MAX_FRAMES = 1000000;
// The longest line read, comment included.
const size_t MAX_LINE = 4096;

// Turns one key letter into its player and input bit; false for a letter that is no key.
bool key_bit(char key, int &player, int &bit);

// The keys of one frame in the written form: player 0's letters, then player 1's, or "-".
std::string keys_of(const Frame &frame);

// Reads the stretches of a recording from text. On a malformed line, or when the recording runs
// past MAX_FRAMES, returns false with a message that names the line; stretches then holds the
// lines read before it.
bool parse(const std::string &text, std::vector<Stretch> &stretches, std::string &error);
// The same, frame by frame.
bool parse(const std::string &text, std::vector<Frame> &frames, std::string &error);

// Reads a recording file line by line. A path that is not a regular file (a directory, a FIFO, a
// device) is "cannot read"; a line longer than MAX_LINE is refused.
bool load(const std::string &path, std::vector<Stretch> &stretches, std::string &error);
bool load(const std::string &path, std::vector<Frame> &frames, std::string &error);

// The frames of stretches, one after the other.
std::vector<Frame> frames_of(const std::vector<Stretch> &stretches);

// The stretches of frames: one for every run of equal input words, the lines a saved recording
// of them holds.
std::vector<Stretch> stretches_of(const std::vector<Frame> &frames);

// Writes frames as stretches, one line each.
std::string format(const std::vector<Frame> &frames);

// Writes a recording file: the comment lines (each given without its "# "), then the frames.
// The text goes to a temporary file beside the path, renamed over it when complete, so the file
// is either the old one or the whole new one. False with a message when it cannot be written.
bool save(const std::string &path, const std::vector<Frame> &frames,
          const std::vector<std::string> &comments, std::string &error);

}  // namespace recording

#endif
