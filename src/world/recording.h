#ifndef WORLD_RECORDING_H
#define WORLD_RECORDING_H

// Input recordings: the keys both players hold, frame by frame, written as stretches of frames.
// One stretch a line, "<frames> <keys>": L R J F are player 0's left, right, jump and fire,
// l r j f player 1's, '-' is no key at all. A '#' starts a comment that runs to the end of the
// line; blank lines are skipped. tests/recordings/README.md describes the format for players.
//
// In the library, so that the replay tests read recordings with the code the tools write them
// with.

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actors/player.h"

namespace recording {

// The two input words of one frame: player 0's first.
typedef std::pair<int, int> Frame;

// Turns one key letter into its player and input bit; false for a letter that is no key.
inline bool key_bit(char key, int &player, int &bit)
{
    switch (key) {
    case 'L':
    case 'l':
        bit = INPUT_LEFT;
        break;
    case 'R':
    case 'r':
        bit = INPUT_RIGHT;
        break;
    case 'J':
    case 'j':
        bit = INPUT_JUMP;
        break;
    case 'F':
    case 'f':
        bit = INPUT_FIRE;
        break;
    default:
        return false;
    }
    player = std::islower(static_cast<unsigned char>(key)) ? 1 : 0;
    return true;
}

// The keys of one frame in the written form: player 0's letters, then player 1's, or "-".
inline std::string keys_of(const Frame &frame)
{
    static const char LETTERS[] = "LRJF";
    static const int BITS[] = {INPUT_LEFT, INPUT_RIGHT, INPUT_JUMP, INPUT_FIRE};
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

// Reads a recording from text. On a malformed line, returns false with a message that names the
// line; frames then holds the stretches read before it.
inline bool parse(const std::string &text, std::vector<Frame> &frames, std::string &error)
{
    std::istringstream in(text);
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        const size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream fields(line);
        std::string count_field;
        std::string keys;
        std::string extra;
        if (!(fields >> count_field)) {
            continue;
        }
        const std::string where = "line " + std::to_string(line_number) + ": ";
        if (!(fields >> keys) || (fields >> extra)) {
            error = where + "expected \"<frames> <keys>\"";
            return false;
        }
        int count = 0;
        for (char c : count_field) {
            if (!std::isdigit(static_cast<unsigned char>(c)) || count > 100000) {
                error = where + "\"" + count_field + "\" is not a number of frames";
                return false;
            }
            count = count * 10 + (c - '0');
        }
        if (count == 0) {
            error = where + "a stretch needs at least one frame";
            return false;
        }
        Frame frame(0, 0);
        if (keys != "-") {
            for (char key : keys) {
                int player = 0;
                int bit = 0;
                if (!key_bit(key, player, bit)) {
                    error = where + "'" + std::string(1, key) + "' is not a key (L R J F l r j f)";
                    return false;
                }
                (player == 0 ? frame.first : frame.second) |= bit;
            }
        }
        frames.insert(frames.end(), count, frame);
    }
    return true;
}

inline bool load(const std::string &path, std::vector<Frame> &frames, std::string &error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!parse(text.str(), frames, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Writes frames as stretches, one line for every run of equal input words.
inline std::string format(const std::vector<Frame> &frames)
{
    std::string text;
    size_t i = 0;
    while (i < frames.size()) {
        size_t end = i + 1;
        while (end < frames.size() && frames[end] == frames[i]) {
            ++end;
        }
        text += std::to_string(end - i) + " " + keys_of(frames[i]) + "\n";
        i = end;
    }
    return text;
}

}  // namespace recording

#endif
