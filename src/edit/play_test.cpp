#include "edit/play_test.h"

#include <allegro.h>

#include "core/ticks.h"
#include "edit/level_copy.h"
#include "edit/level_edit.h"
#include "shell/play_pass.h"
#include "world/level.h"

namespace {

const int NOTE_Y = 490;

}  // namespace

PlayTest::PlayTest(const LevelEdit &edit, long column)
{
    int start_row = 0;
    size_t start_column = 0;
    if (column == FROM_START && !edit.find_start(start_row, start_column)) {
        cannot_start_ = "the level has no start 'S': paint one, or F6 plays from a column";
        return;
    }
    level_ = std::make_unique<Level>();
    std::string error;
    if (!load_edited_level(edit, *level_, error)) {
        cannot_start_ = "cannot play: " + error;
        return;
    }
    if (column != FROM_START && !start_in_column(*level_, column)) {
        cannot_start_ = "column " + std::to_string(column) + " has no free cell to start on";
    }
}

PlayTest::~PlayTest() = default;

// A player stands on whatever is below it and falls only once it moves: dropped in at the first
// free cell from the top, it is put where it would land, so that it stands as on a start.
bool PlayTest::start_in_column(Level &level, long column)
{
    int r = 0;
    while (r < MAP_ROWS && !free_cell(level, column, r)) {
        ++r;
    }
    if (r == MAP_ROWS) {
        return false;
    }
    while (r + 1 < MAP_ROWS && free_cell(level, column, r + 1)) {
        ++r;
    }
    const int x = static_cast<int>(column) * TILE_SIZE + TILE_SIZE / 2;
    const int y = r * TILE_SIZE + TILE_SIZE / 2;
    level.players[0].set_position(x, y);
    level.players[1].set_position(x, y);
    return true;
}

// A cell of air with no enemy in it.
bool PlayTest::free_cell(const Level &level, long column, int r)
{
    const std::string &row = level.rows[r];
    if (column < 0 || static_cast<size_t>(column) >= row.size() || !is_air(row[column])) {
        return false;
    }
    for (const std::unique_ptr<Enemy> &enemy : level.enemies) {
        if (enemy->get_x() / TILE_SIZE == column && enemy->get_y() / TILE_SIZE == r) {
            return false;
        }
    }
    return true;
}

// The game loop's pass (PlayPass), until the level or the game ends.
std::string PlayTest::run(BITMAP *buffer, const std::atomic<bool> &stop)
{
    if (!cannot_start_.empty()) {
        return cannot_start_;
    }
    set_keyboard_rate(0, 0);
    clear_keybuf();
    LOCK_VARIABLE(ticks);
    LOCK_FUNCTION(ticker);
    install_int(ticker, 10);

    const int note = makecol(255, 255, 255);
    PlayPass play;
    const PlayPass::Frame frame = [&](int *inputs) {
        const int status = level_->update(inputs);
        level_->draw(buffer);
        textout_ex(buffer, font,
                   "Play-test: arrows and Enter, A D W and left Ctrl; Escape returns to the "
                   "editor",
                   8, NOTE_Y, note, -1);
        blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
        ++frames_;
        return status;
    };
    int status = PLAY_ON;
    while (!stop && status != LEVEL_COMPLETE && status != GAME_OVER) {
        status = play.pass(frame);
    }

    remove_int(ticker);
    clear_keybuf();
    return stop ? "the play-test ended with the window's close button"
                : ending(status, play.escaped());
}

std::string PlayTest::ending(int status, bool escaped) const
{
    const std::string after = " after " + std::to_string(frames_) + " frames, score " +
                              std::to_string(level_->get_score());
    if (status == LEVEL_COMPLETE) {
        return "play-test: the level was completed" + after;
    }
    if (escaped) {
        return "play-test: ended with Escape" + after;
    }
    if (level_->time_left <= 0) {
        return "play-test: the time ran out" + after;
    }
    return "play-test: no player was left" + after;
}
