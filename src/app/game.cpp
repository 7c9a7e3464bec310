#include "app/game.h"

#include <allegro.h>

#include "core/level_order.h"
#include "core/ticks.h"
#include "shell/key_bindings.h"
#include "world/level.h"

int game_loop(BITMAP *buffer)
{
    GameSession session(buffer);
    while (session.pass()) {
    }
    return session.finish();
}

// The last-frame tick is read before the level is built and loaded, which take time, so the
// first frame is normally due on the first pass.
GameSession::GameSession(BITMAP *buffer)
    : buffer_(buffer), last_frame_tick_(ticks), status_(PLAY_ON)
{
    clear_keybuf();
    level_ = std::make_unique<Level>();
    level_->load_level(LEVEL_FILES[0]);
}

GameSession::~GameSession() = default;

bool GameSession::pass()
{
    // The loop never reads the keyboard buffer: once the game's first key press is in it, the
    // keys are sampled on every pass; before that, held keys do nothing.
    if (keypressed() && sample_keys(inputs_)) {
        status_ = GAME_OVER;
    }
    if (last_frame_tick_ + FRAME_SPACING < ticks) {
        run_frame();
    }
    rest(0);
    return status_ != GAME_OVER;
}

int GameSession::finish()
{
    clear_keybuf();
    const int score = static_cast<int>(level_->get_score());
    level_.reset();
    return score;
}

// The frame that completes a level or ends the game is drawn and shown too. Its status replaces
// a GAME_OVER that Escape set on the same pass.
void GameSession::run_frame()
{
    last_frame_tick_ = ticks;
    status_ = level_->update(inputs_);
    level_->draw(buffer_);
    if (buffer_ != screen) {
        blit(buffer_, screen, 0, 0, 0, 0, buffer_->w, buffer_->h);
    }
    ++frames_;

    if (status_ == LEVEL_COMPLETE) {
        if (level_index_ < LEVEL_COUNT - 1) {
            ++level_index_;
            level_->load_level(LEVEL_FILES[level_index_]);
        } else {
            status_ = GAME_OVER;
        }
    }
}
