#ifndef EDIT_PLAY_WATCH_H
#define EDIT_PLAY_WATCH_H

#include <string>

class Level;

// Watches a play-test frame by frame to say how it ended and where: "player 0 touched a bouncer
// at column 17 after 4 frames", "player 0 fell into water at column 61 after 40 frames", "the
// time ran out", "player 0 reached the exit at column 80 after 230 frames: score 150". What
// happened is found by comparing the players before a frame with the level after it; the game's
// rules are its own.
class PlayWatch {
public:
    // Around every frame: before it and after it.
    void before(const Level &level);
    void after(const Level &level);

    int frames() const { return frames_; }

    // How the play-test ended: with the status of its last frame, or by Escape.
    std::string ending(const Level &level, int status, bool escaped) const;

private:
    // The last death of each player: how, where and after how many frames.
    struct Death {
        bool seen = false;
        std::string how;
        long column = 0;
        int frame = 0;
    };

    static std::string cause(const Level &level, int player);
    std::string deaths() const;

    bool alive_before_[2] = {false, false};
    Death deaths_[2];
    int frames_ = 0;
};

#endif
