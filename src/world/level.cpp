#include "world/level.h"

#include <allegro.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "actors/enemy_kinds.h"
#include "core/ticks.h"
#include "files/regular_file.h"
#include "world/marker_search.h"

namespace {

const unsigned PICKUP_POINTS = 100;
const unsigned KILL_POINTS = 500;
const unsigned DEATH_PENALTY = 1000;

// Sprite codes have entries in tile_image too, but those index the sprites: a marker that the
// companion file does not list stays in its row and has no tile to draw.
bool has_tile(char code)
{
    static const std::array<bool, IMAGE_CODE_COUNT> tile_codes = [] {
        std::array<bool, IMAGE_CODE_COUNT> codes{};
        for (const MediaFile &file : MEDIA_TABLE) {
            if (file.kind == MediaKind::TILE) {
                codes[file.code] = true;
            }
        }
        return codes;
    }();
    return tile_codes[static_cast<unsigned char>(code)];
}

int cell_centre(size_t cell)
{
    return static_cast<int>(cell) * TILE_SIZE + TILE_SIZE / 2;
}

}  // namespace

// ---------------------------------------------------------------- construction

Level::Level() : Level(Clock()) {}

Level::Level(const Clock &clock) : players{Player(clock), Player(clock)}, clock(clock)
{
    for (int &image : tile_image) {
        image = NO_IMAGE;
    }
    for (int &id : sound_id) {
        id = -1;
    }
    load_media();
    players[0].alive = true;
    players[1].alive = false;
    score = 0;
    thrown_banana.img = IMG_THROWN_BANANA;
    thrown_banana.thrown = true;
}

Level::~Level()
{
    enemies.clear();
}

// The table's order is the load order: the indices the store hands out depend on it.
void Level::load_media()
{
    for (const MediaFile &file : MEDIA_TABLE) {
        switch (file.kind) {
        case MediaKind::SOUND:
            sound_id[file.code] = store.get_sound(file.path);
            break;
        case MediaKind::TILE:
            tile_image[file.code] = store.get_tile(file.path);
            break;
        case MediaKind::SPRITE:
            tile_image[file.code] = store.get_sprite(file.path);
            break;
        }
    }
}

// ---------------------------------------------------------------- neighbourhood

void Level::get_env(char (*env)[3], int x, int y) const
{
    const int cx = x / TILE_SIZE;
    const int cy = y / TILE_SIZE;
    for (int i = 0; i < 3; ++i) {
        const int r = cy - 1 + i;
        for (int j = 0; j < 3; ++j) {
            const int c = cx - 1 + j;
            const bool inside = static_cast<unsigned>(r) < MAP_ROWS && c >= 0 &&
                                static_cast<size_t>(c) < rows[r].size();
            env[j][i] = inside ? rows[r][c] : TILE_OUTSIDE;
        }
    }
}

// ---------------------------------------------------------------- loading

void Level::load_level(const char *file)
{
    enemies.clear();
    bananas.clear();

    // A read that fails (no file, or past its end) leaves its row as it was.
    const level_reader::LevelData data = level_reader::read_level_into(file, rows);
    tell_unread(file, data);
    place_markers(data.listed, file);

    time_left = LEVEL_SECONDS;
    last_tick = clock.now();
}

void Level::load_rows(std::vector<std::string> map_rows, const std::string &marker_set,
                      const std::string &name)
{
    enemies.clear();
    bananas.clear();
    map_rows.resize(MAP_ROWS);
    for (int k = 0; k < MAP_ROWS; ++k) {
        rows[k] = std::move(map_rows[k]);
        if (rows[k].size() > MAX_ROW_CELLS) {
            rows[k].resize(MAX_ROW_CELLS);
        }
    }
    place_markers(marker_set, name);

    time_left = LEVEL_SECONDS;
    last_tick = clock.now();
}

void Level::tell_unread(const std::string &level_path, const level_reader::LevelData &data) const
{
    if (!unread_listener) {
        return;
    }
    for (const level_reader::Problem &problem : data.problems) {
        const std::string path =
            problem.file == level_reader::File::LEVEL ? level_path : companion_path(level_path);
        switch (problem.what) {
        case level_reader::What::MISSING:
            unread_listener(path, "no such file");
            break;
        case level_reader::What::NOT_REGULAR:
            unread_listener(path, "not a regular file");
            break;
        case level_reader::What::UNREADABLE:
            unread_listener(path, system_reason(static_cast<int>(problem.count)));
            break;
        case level_reader::What::READ_FAILED:
            unread_listener(path,
                            "reading it failed: " + system_reason(static_cast<int>(problem.count)));
            break;
        default:
            break;
        }
    }
}

// Every marker becomes what it stands for and leaves a plain tile behind, row by row from the
// top, each row from the left. The search resumes at the cell just rewritten, since the new tile
// may itself be listed (a fish leaves 'V'). 'A' is never a marker: the rewritten cell would be
// found again for ever.
void Level::place_markers(const std::string &marker_set, const std::string &name)
{
    const MarkerSet markers(marker_set);
    size_t left_out = 0;
    for (int k = 0; k < MAP_ROWS; ++k) {
        std::string &row = rows[k];
        size_t p = markers.find(row, 0);
        while (p < row.size()) {
            const char left_behind = place_marker(row[p], cell_centre(p), cell_centre(k), left_out);
            row[p] = left_behind;
            p = markers.find(row, markers.contains(left_behind) ? p : p + 1);
        }
    }
    if (left_out > 0) {
        fprintf(stderr,
                "%s: %s makes more than %zu enemies and bananas: the %zu more are left out\n",
                program_invocation_short_name, name.c_str(), MAX_LEVEL_ACTORS, left_out);
    }
}

char Level::place_marker(char marker, int x, int y, size_t &left_out)
{
    const EnemyKind *kind = find_enemy_kind(marker);
    if ((kind || marker == IMG_BANANA) && enemies.size() + bananas.size() >= MAX_LEVEL_ACTORS) {
        ++left_out;
        return kind ? kind->left_behind : TILE_AIR;
    }
    if (kind) {
        std::unique_ptr<Enemy> enemy = kind->make();
        enemy->set_position(x, y);
        enemies.push_back(std::move(enemy));
        return kind->left_behind;
    }
    if (marker == IMG_BANANA) {
        Banana banana;
        banana.set_position(x, y);
        bananas.push_back(banana);
    } else if (marker == TILE_START) {
        players[0].set_position(x, y);
        players[1].set_position(x, y);
    }
    return TILE_AIR;
}

// ---------------------------------------------------------------- one frame

int Level::update(int *inputs)
{
    banana_pass();
    enemy_pass();
    const int status = player_pass(inputs);
    if (status == LEVEL_COMPLETE) {
        return status;
    }
    return clock_step();
}

void Level::play(int sound_code) const
{
    if (sound_listener) {
        sound_listener(sound_code);
    }
    // A code without a sound in the media table plays nothing.
    if (sound_code > 0 && sound_code <= SND_COUNT) {
        store.play_sound(sound_id[sound_code]);
    }
}

// A pass that removes the element it looks at goes on with the one that moved into its place.
void Level::banana_pass()
{
    size_t i = 0;
    while (i < bananas.size()) {
        Banana &banana = bananas[i];
        if (banana.thrown && !banana.landed) {
            // A banana that lands in this frame hits nothing before the next one.
            get_env(env, banana.get_x(), banana.get_y());
            if (banana.update(env) == 1) {
                play(SND_BANANA);
            }
            ++i;
            continue;
        }
        const bool used = banana.thrown ? spring_trap(banana) : pick_up(banana);
        if (used) {
            bananas.erase(bananas.begin() + i);
        } else {
            ++i;
        }
    }
}

// The first enemy that touches the trap is bananized; failing that, the first living player.
bool Level::spring_trap(const Banana &trap)
{
    for (const std::unique_ptr<Enemy> &enemy : enemies) {
        if (touching(trap.get_x(), trap.get_y(), enemy->get_x(), enemy->get_y())) {
            enemy->bananize();
            return true;
        }
    }
    for (Player &player : players) {
        if (player.alive && touching(trap.get_x(), trap.get_y(), player.get_x(), player.get_y())) {
            player.bananize(clock);
            return true;
        }
    }
    return false;
}

bool Level::pick_up(const Banana &banana)
{
    for (Player &player : players) {
        if (player.alive &&
            touching(banana.get_x(), banana.get_y(), player.get_x(), player.get_y())) {
            ++player.banana_count;
            play(SND_PICKUP);
            time_left += BANANA_SECONDS;
            score += PICKUP_POINTS;
            return true;
        }
    }
    return false;
}

void Level::enemy_pass()
{
    size_t i = 0;
    while (i < enemies.size()) {
        Enemy &enemy = *enemies[i];
        get_env(env, enemy.get_x(), enemy.get_y());
        const int result = enemy.update(env, players);
        if (result < 0) {
            // The parity of the dead enemy's place in the list decides who takes over its
            // traits, alive or not.
            play(SND_DEATH);
            score += KILL_POINTS;
            players[i % 2].schizo(enemy.get_speed(), enemy.get_jump(), enemy.img);
            enemies.erase(enemies.begin() + i);
            continue;
        }
        if (result > 0) {
            play(result);
        } else {
            kill_touched_players(enemy);
        }
        ++i;
    }
}

void Level::kill_touched_players(const Enemy &enemy)
{
    for (Player &player : players) {
        if (player.alive &&
            touching(enemy.get_x(), enemy.get_y(), player.get_x(), player.get_y())) {
            play(SND_DEATH);
            player.alive = false;
            score = score >= DEATH_PENALTY ? score - DEATH_PENALTY : 0;
        }
    }
}

// game_ended stays set only when nobody was in play at the start of their turn.
int Level::player_pass(int *inputs)
{
    game_ended = true;
    for (int p = 0; p < 2; ++p) {
        Player &player = players[p];
        if (!player.alive) {
            continue;
        }
        get_env(env, player.get_x(), player.get_y());
        const char own_cell = env[1][1];
        if (own_cell == TILE_EXIT) {
            score += score / 2;
            return LEVEL_COMPLETE;
        }
        const int result = player.update(env, inputs[p], clock);
        if (result > 0) {
            play(result);
        }
        // Fire acts on the cell the player stood on before its move, even if the move killed it.
        if (inputs[p] & INPUT_FIRE) {
            if (own_cell == TILE_REVIVE) {
                player.cure_schizo();
                revive_from(player);
            } else {
                throw_banana(player);
            }
        }
        game_ended = false;
    }
    return PLAY_ON;
}

// Every player out of play, player 0 first, comes back with its defaults on the reviver.
void Level::revive_from(const Player &reviver)
{
    for (Player &player : players) {
        if (!player.alive) {
            player.reset(clock);
            player.set_position(reviver.get_x(), reviver.get_y());
            player.alive = true;
        }
    }
}

void Level::throw_banana(Player &thrower)
{
    const int now = clock.now();
    if (thrower.banana_count <= 0 || thrower.last_throw + THROW_SPACING >= now) {
        return;
    }
    play(SND_BANANA);
    --thrower.banana_count;
    thrower.last_throw = now;
    thrown_banana.set_position(thrower.get_x(), thrower.get_y());
    bananas.push_back(thrown_banana);
}

int Level::clock_step()
{
    const int now = clock.now();
    time_left -= (now - last_tick) / 100.0;
    last_tick = now;
    if (time_left <= 0) {
        game_ended = true;
    }
    return game_ended ? GAME_OVER : PLAY_ON;
}

// ---------------------------------------------------------------- drawing

// The first living player; when nobody is alive (the last frame of a game), player 0.
const Player &Level::followed_player() const
{
    return !players[0].alive && players[1].alive ? players[1] : players[0];
}

void Level::draw(BITMAP *buffer)
{
    draw(buffer, SCREEN_W);
}

void Level::draw(BITMAP *buffer, int view_width)
{
    const int left_edge = followed_player().get_x() - view_width / 2;
    const int scroll = left_edge < 0 ? 0 : left_edge;

    acquire_bitmap(buffer);
    clear_bitmap(buffer);
    draw_tiles(buffer, scroll, view_width);
    draw_things(buffer, scroll);
    draw_hud(buffer, scroll);
    release_bitmap(buffer);
}

void Level::draw_map(BITMAP *buffer, int scroll, int view_width) const
{
    draw_tiles(buffer, scroll, view_width);
    draw_things(buffer, scroll);
    for (const Player &player : players) {
        if (player.alive) {
            draw_player(buffer, player, scroll);
        }
    }
}

// The bananas, then the enemies, each in the order of its sequence.
void Level::draw_things(BITMAP *buffer, int scroll) const
{
    for (const Banana &banana : bananas) {
        store.draw_sprite(tile_image[static_cast<unsigned char>(banana.img)],
                          banana.get_x() - scroll, banana.get_y(), buffer);
    }
    for (const std::unique_ptr<Enemy> &enemy : enemies) {
        store.draw_sprite(tile_image[static_cast<unsigned char>(enemy->img)],
                          enemy->get_x() - scroll, enemy->get_y(), buffer);
    }
}

void Level::draw_player(BITMAP *buffer, const Player &player, int scroll) const
{
    store.draw_sprite(tile_image[static_cast<unsigned char>(player.get_img())],
                      player.get_x() - scroll, player.get_y(), buffer);
}

// Only the columns that can be seen, one more than fit so that the partly visible one at the
// right edge is drawn too. Each row stops at its own end.
void Level::draw_tiles(BITMAP *buffer, int scroll, int view_width) const
{
    const size_t first = static_cast<size_t>(scroll / TILE_SIZE);
    const size_t limit = first + static_cast<size_t>(view_width / TILE_SIZE) + 1;
    for (int r = 0; r < MAP_ROWS; ++r) {
        const std::string &row = rows[r];
        for (size_t c = first; c < row.size() && c < limit; ++c) {
            if (has_tile(row[c])) {
                store.draw_tile(tile_image[static_cast<unsigned char>(row[c])],
                                static_cast<int>(c) * TILE_SIZE - scroll, r * TILE_SIZE, buffer);
            }
        }
    }
}

// The score and the time, then each living player with its banana count, so that the players
// pass in front of the display.
void Level::draw_hud(BITMAP *buffer, int scroll) const
{
    const int yellow = makecol(255, 255, 0);
    textprintf_ex(buffer, font, 16, 16, yellow, -1, "SCORE: %d", static_cast<int>(score));
    // The frame in which the clock runs out may be a little below zero: it shows 0:00.
    int seconds = static_cast<int>(time_left);
    if (seconds < 0) {
        seconds = 0;
    }
    textprintf_ex(buffer, font, 16, 32, yellow, -1, "TIME LEFT: %d:%02d", seconds / 60,
                  seconds % 60);

    for (int k = 0; k < 2; ++k) {
        const Player &player = players[k];
        if (!player.alive) {
            continue;
        }
        const int line = 64 + 32 * k;
        draw_player(buffer, player, scroll);
        store.draw_sprite(tile_image[static_cast<unsigned char>(IMG_BANANA)], 32, line, buffer);
        textprintf_ex(buffer, font, 64, line, yellow, -1, "x %d", player.bananas_left());
    }
}
