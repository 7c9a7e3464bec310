#ifndef WORLD_LEVEL_H
#define WORLD_LEVEL_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/banana.h"
#include "actors/enemy.h"
#include "actors/player.h"
#include "media/img_stor.h"
#include "media/media_table.h"
#include "world/clock.h"
#include "world/mov_help.h"

struct BITMAP;

// Status of a frame.
const int GAME_OVER = 1;
const int LEVEL_COMPLETE = 2;
const int PLAY_ON = 4;

// tile_image holds this for a code that has no image; such a cell is not drawn.
const int NO_IMAGE = -1;

// Positions are ints: a cell further right than this has a centre that an int cannot hold, so
// nothing could ever stand in it or see it, and a row keeps no more cells than this.
const size_t MAX_ROW_CELLS = (INT_MAX - TILE_SIZE / 2) / TILE_SIZE + 1;

// The companion file of a level file: the path with "inf" for its last three characters; empty
// when the path is too short to have them, and then the level has no markers.
std::string companion_path(const std::string &level_path);

// Seconds on the clock when a level file starts, and what a picked-up banana adds to them.
const double LEVEL_SECONDS = 120.0;
const double BANANA_SECONDS = 20.0;

// Ticks that must pass after a player's throw before its next one (strictly more).
const int THROW_SPACING = 50;

// One game's world: the map of the level file being played, its enemies and bananas, the two
// players, all media, the clock and the score. One Level serves every level file of a game, so
// the players, the score and the media carry over from file to file.
//
// The members are the level's data model; the game loop, the tests and the tools read them.
class Level {
public:
    // Loads every image and sample of the game; player 0 starts in play, player 1 does not.
    Level();
    // The same on the given clock instead of the global ticks, from the players' making on.
    explicit Level(const Clock &clock);
    ~Level();
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

    // Replaces the map, the enemies, the bananas and the clock with those of a level file and
    // its companion marker file (the path with "inf" for its last three characters).
    void load_level(const char *file);
    // Plays one frame with both players' input words; returns GAME_OVER, LEVEL_COMPLETE or
    // PLAY_ON.
    int update(int *inputs);
    // Draws the view around the first living player and the head-up display.
    void draw(BITMAP *buffer);
    // Fills the neighbourhood around the pixel (x, y); cells outside the map read 'X'.
    void get_env(char (*env)[3], int x, int y) const;
    unsigned int get_score() const { return score; }

    // Both are filled from MEDIA_TABLE: tile_image by code character, sound_id by sound code.
    int tile_image[IMAGE_CODE_COUNT];
    int sound_id[SOUND_ID_SIZE];
    std::string rows[MAP_ROWS];
    std::vector<std::unique_ptr<Enemy>> enemies;
    std::vector<Banana> bananas;
    Player players[2];
    ImageStore store;
    double time_left = 0.0;
    int last_tick = 0;
    uint32_t score = 0;
    bool game_ended = false;
    Env env = {};
    Banana thrown_banana;
    // When set, hears the code of every sound the level plays, as it plays it.
    std::function<void(int)> sound_listener;
    // What the level and its players read the time from: the global ticks unless a caller gives
    // another (step_frame, world/frame_step.h). Loading sets last_tick from it.
    Clock clock;

private:
    void load_media();
    std::string read_marker_set(const char *file) const;
    void place_markers(const std::string &marker_set);
    // Places what the marker stands for at (x, y); returns the tile it leaves in its cell.
    char place_marker(char marker, int x, int y);

    void banana_pass();
    bool spring_trap(const Banana &trap);
    bool pick_up(const Banana &banana);
    void enemy_pass();
    void kill_touched_players(const Enemy &enemy);
    int player_pass(int *inputs);
    void revive_from(const Player &reviver);
    void throw_banana(Player &thrower);
    int clock_step();
    void play(int sound_code) const;

    const Player &followed_player() const;
    void draw_tiles(BITMAP *buffer, int scroll) const;
    void draw_hud(BITMAP *buffer, int scroll) const;
};

#endif
