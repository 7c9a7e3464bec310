#include "edit/play_watch.h"

#include <memory>

#include "actors/enemy_kinds.h"
#include "edit/palette.h"
#include "world/level.h"

namespace {

std::string after_frames(int frames)
{
    return " after " + std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

long column_of(const Player &player)
{
    return player.get_x() / TILE_SIZE;
}

std::string player_name(int player)
{
    return "player " + std::to_string(player);
}

}  // namespace

void PlayWatch::before(const Level &level)
{
    for (int p = 0; p < 2; ++p) {
        alive_before_[p] = level.players[p].alive;
    }
}

void PlayWatch::after(const Level &level)
{
    ++frames_;
    for (int p = 0; p < 2; ++p) {
        const Player &player = level.players[p];
        if (player.alive) {
            // Back in play from a revive tile: an earlier death no longer ends anything.
            if (!alive_before_[p]) {
                deaths_[p] = Death();
            }
            continue;
        }
        if (!alive_before_[p]) {
            continue;
        }
        deaths_[p] = {true, cause(level, p), column_of(player), frames_};
    }
}

// Enemies kill in their pass, before the players move, and the dead player moves no more: an
// enemy that touches it after the frame is the one that killed it. A player that died in its own
// move landed on the water's surface or on what lies outside the map.
std::string PlayWatch::cause(const Level &level, int player)
{
    const Player &dead = level.players[player];
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        if (touching(enemy->get_x(), enemy->get_y(), dead.get_x(), dead.get_y())) {
            const Brush *brush = find_brush(kind_of(*enemy).marker);
            return std::string("touched a ") + (brush ? brush->name : "enemy");
        }
    }
    char env[3][3];
    level.get_env(env, dead.get_x(), dead.get_y());
    const char below = env[1][2];
    if (below == TILE_WATER_TOP) {
        return "fell into water";
    }
    if (below == TILE_OUTSIDE) {
        return "fell out of the map";
    }
    return "died";
}

// The deaths in the order they came.
std::string PlayWatch::deaths() const
{
    const bool second_first = deaths_[1].seen && deaths_[1].frame < deaths_[0].frame;
    std::string text;
    for (int p : {second_first ? 1 : 0, second_first ? 0 : 1}) {
        const Death &death = deaths_[p];
        if (death.seen) {
            text += (text.empty() ? "" : "; ") + player_name(p) + " " + death.how + " at column " +
                    std::to_string(death.column) + after_frames(death.frame);
        }
    }
    return text;
}

std::string PlayWatch::ending(const Level &level, int status, bool escaped) const
{
    const std::string score = "score " + std::to_string(level.get_score());
    if (status == LEVEL_COMPLETE) {
        // The first player in play on the exit ends the level, and stays there.
        for (int p = 0; p < 2; ++p) {
            const Player &player = level.players[p];
            char env[3][3];
            level.get_env(env, player.get_x(), player.get_y());
            if (player.alive && env[1][1] == TILE_EXIT) {
                return "play-test: " + player_name(p) + " reached the exit at column " +
                       std::to_string(column_of(player)) + after_frames(frames_) + ": " + score;
            }
        }
        return "play-test: the level was completed" + after_frames(frames_) + ": " + score;
    }
    if (escaped) {
        return "play-test: ended with Escape" + after_frames(frames_) + ", " + score;
    }
    const bool anyone_alive = level.players[0].alive || level.players[1].alive;
    if (status == GAME_OVER && anyone_alive && level.time_left <= 0) {
        return "play-test: the time ran out" + after_frames(frames_) + ": " + score;
    }
    const std::string how = deaths();
    return "play-test: " + (how.empty() ? "no player was left" + after_frames(frames_) : how);
}
