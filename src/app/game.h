#ifndef APP_GAME_H
#define APP_GAME_H

#include <memory>

#include "shell/play_pass.h"

struct BITMAP;
class Level;

// Plays one game, from the first level file to the end, and returns its score.
int game_loop(BITMAP *buffer);

// The game loop taken apart so that it can be driven one pass at a time: game_loop is a
// GameSession run until pass() says the game is over.
class GameSession {
public:
    // Sets up a game: empties the keyboard buffer, builds the Level and loads the first file.
    explicit GameSession(BITMAP *buffer);
    ~GameSession();

    // One pass of the loop (PlayPass, shell/play_pass.h): samples the keys while the keyboard
    // buffer holds a key press, runs a frame when more than FRAME_SPACING ticks have passed since
    // the last one began, gives up the time slice. Returns false once the game is over.
    bool pass();

    // Ends the game: empties the keyboard buffer, destroys the Level, returns the score.
    int finish();

    Level &level() { return *level_; }
    int level_index() const { return level_index_; }
    int frames() const { return frames_; }
    const int *inputs() const { return play_.inputs(); }

private:
    int run_frame(int *inputs);

    BITMAP *buffer_;
    PlayPass play_;
    int level_index_ = 0;
    int frames_ = 0;
    std::unique_ptr<Level> level_;
};

#endif
