#include "edit/play_test.h"

#include <allegro.h>

#include "core/ticks.h"
#include "edit/fresh_key_press.h"
#include "edit/level_copy.h"
#include "edit/level_edit.h"
#include "shell/play_pass.h"
#include "world/level.h"

namespace {

const int NOTE_Y = 490;
// The game's screen: the play-test shows no more of the level than a player sees.
const int VIEW_WIDTH = 640;
const int VIEW_HEIGHT = 480;
// The ending of a play-test that ended by itself, where the editor shows its messages.
const int ENDING_Y = 558;
const int PASS_MS = 10;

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
    load_edited_level(edit, *level_);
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
    // The game's view, centred in the window; the rest stays black.
    clear_bitmap(buffer);
    const int view_left = buffer->w > VIEW_WIDTH ? (buffer->w - VIEW_WIDTH) / 2 : 0;
    BITMAP *view = create_sub_bitmap(buffer, view_left, 0, VIEW_WIDTH, VIEW_HEIGHT);
    if (!view) {
        return "cannot play: no memory for the game's view";
    }

    set_keyboard_rate(0, 0);
    clear_keybuf();
    LOCK_VARIABLE(ticks);
    LOCK_FUNCTION(ticker);
    install_int(ticker, 10);

    const int note = makecol(255, 255, 255);
    PlayPass play;
    const PlayPass::Frame frame = [&](int *inputs) {
        watch_.before(*level_);
        const int status = level_->update(inputs);
        watch_.after(*level_);
        level_->draw(view, VIEW_WIDTH);
        textout_ex(buffer, font,
                   "Play-test: arrows and Enter, A D W and left Ctrl; Escape returns to the "
                   "editor",
                   8, NOTE_Y, note, -1);
        blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
        return status;
    };
    int status = PLAY_ON;
    while (!stop && status != LEVEL_COMPLETE && status != GAME_OVER) {
        status = play.pass(frame);
    }

    destroy_bitmap(view);
    remove_int(ticker);
    clear_keybuf();
    ended_by_itself_ = !stop && !play.escaped();
    return stop ? "the play-test ended with the window's close button"
                : watch_.ending(*level_, status, play.escaped());
}

void PlayTest::hold_last_frame(BITMAP *buffer, const std::string &ending,
                               const std::atomic<bool> &stop)
{
    FreshKeyPress press(key);
    rectfill(buffer, 0, ENDING_Y - 4, buffer->w - 1, buffer->h - 1, makecol(0, 0, 0));
    textout_ex(buffer, font, ending.c_str(), 8, ENDING_Y, makecol(255, 255, 255), -1);
    textout_ex(buffer, font, "press a key to go back to the editor", 8, ENDING_Y + 12,
               makecol(170, 170, 170), -1);
    blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
    while (!stop && !press.seen(key)) {
        rest(PASS_MS);
    }
    clear_keybuf();
}
