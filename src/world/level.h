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
#include "levelfile/level_reader.h"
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

// The row limit and the companion path are the level reader's.
using level_reader::companion_path;
using level_reader::MAX_ROW_CELLS;

// The most enemies and bananas that one load makes, together: thousands of times what a real
// level holds, and few enough that a level file of millions of markers plays at its pace. Past it,
// each further marker of an enemy or a banana leaves its tile behind as if the actor had been
// made and had gone ('V' for a fish, 'A' for the others), and the load says so once on stderr.
const size_t MAX_LEVEL_ACTORS = 100000;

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
    // The same from rows and a marker set held in memory, for the editor's play-tests and the
    // solver: the first MAP_ROWS rows (a missing one is empty), each cut to MAX_ROW_CELLS cells.
    // name stands for the level in the line that a load past MAX_LEVEL_ACTORS prints. The rows
    // are taken by value: a caller that has no more use for them moves them in.
    void load_rows(std::vector<std::string> map_rows, const std::string &marker_set,
                   const std::string &name = "the level");
    // Plays one frame with both players' input words; returns GAME_OVER, LEVEL_COMPLETE or
    // PLAY_ON.
    int update(int *inputs);
    // Draws the view around the first living player and the head-up display.
    void draw(BITMAP *buffer);
    // The same with a view of the given width instead of the screen's: the editor, whose
    // window is wider than the game's, shows a play-test in a 640-pixel view with the game's
    // camera.
    void draw(BITMAP *buffer, int view_width);
    // The map alone, as draw draws it at a given scroll, into the view_width pixels from the
    // left edge: the tiles, the bananas, the enemies, then the living players; no clearing and
    // no head-up display. The level editor's map.
    void draw_map(BITMAP *buffer, int scroll, int view_width) const;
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
    // When set, hears each level or companion file that load_level could not read, and why
    // ("no such file", "not a regular file" or the system's reason).
    std::function<void(const std::string &path, const std::string &why)> unread_listener;
    // What the level and its players read the time from: the global ticks unless a caller gives
    // another (step_frame, world/frame_step.h). Loading sets last_tick from it.
    Clock clock;

private:
    void load_media();
    void tell_unread(const std::string &level_path, const level_reader::LevelData &data) const;
    void place_markers(const std::string &marker_set, const std::string &name);
    // Places what the marker stands for at (x, y); returns the tile it leaves in its cell. An
    // enemy or a banana past MAX_LEVEL_ACTORS is not made, and is counted in left_out.
    char place_marker(char marker, int x, int y, size_t &left_out);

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
    void draw_tiles(BITMAP *buffer, int scroll, int view_width) const;
    void draw_hud(BITMAP *buffer, int scroll) const;
    void draw_things(BITMAP *buffer, int scroll) const;
    void draw_player(BITMAP *buffer, const Player &player, int scroll) const;
};

#endif
