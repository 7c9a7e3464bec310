#ifndef EDIT_PLAY_TEST_H
#define EDIT_PLAY_TEST_H

#include <atomic>
#include <memory>
#include <string>

#include "edit/play_watch.h"

struct BITMAP;
class Level;
class LevelEdit;

// Plays the level being edited in the editor's window with the game's own Level, frame pacing
// and keys: a copy of the level is loaded as the game loads a level file, then frames run as the
// game loop runs them until Escape, the end of the level or the end of the game. The tick
// counter runs only while a play-test does.
class PlayTest {
public:
    // From the level's start, or, with a column, from that column (start_in_column).
    static constexpr long FROM_START = -1;

    explicit PlayTest(const LevelEdit &edit, long column = FROM_START);
    ~PlayTest();
    PlayTest(const PlayTest &) = delete;
    PlayTest &operator=(const PlayTest &) = delete;

    // Why the play-test cannot start, or "" when it can.
    const std::string &cannot_start() const { return cannot_start_; }

    // Plays until the end, drawing into buffer and copying it to the screen; a set stop flag
    // (the window's close button) ends it too. The level is drawn as the game draws it, with
    // the game's camera, into a 640 x 480 view centred in the buffer's width, the rest black.
    // Returns a sentence on how it ended and where (PlayWatch).
    std::string run(BITMAP *buffer, const std::atomic<bool> &stop);
    // The play-test ended by itself: the level was completed, or the game was over without
    // Escape (no player left, the time ran out).
    bool ended_by_itself() const { return ended_by_itself_; }
    // Keeps the last frame on the screen with the ending below it until a key is pressed after
    // the end (a key still held from play does not count), or stop is set. The key is for
    // this alone: the caller drops it.
    static void hold_last_frame(BITMAP *buffer, const std::string &ending,
                                const std::atomic<bool> &stop);

    // Puts both players in the column where they land when dropped in at its first free cell
    // from the top (a cell of air with no enemy in it). False when the column has none.
    static bool start_in_column(Level &level, long column);

private:
    static bool free_cell(const Level &level, long column, int r);

    std::string cannot_start_;
    std::unique_ptr<Level> level_;
    PlayWatch watch_;
    bool ended_by_itself_ = false;
};

#endif
