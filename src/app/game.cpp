#include "app/game.h"

#include <allegro.h>

#include "core/level_order.h"
#include "files/regular_file.h"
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
GameSession::GameSession(BITMAP *buffer) : buffer_(buffer), play_()
{
    clear_keybuf();
    level_ = std::make_unique<Level>();
    // Like an image or a sound, a level file that cannot be read is said on stderr.
    level_->unread_listener = report_unloaded;
    level_->load_level(LEVEL_FILES[0]);
}

GameSession::~GameSession() = default;

bool GameSession::pass()
{
    return play_.pass([this](int *inputs) { return run_frame(inputs); }) != GAME_OVER;
}

int GameSession::finish()
{
    clear_keybuf();
    const int score = static_cast<int>(level_->get_score());
    level_.reset();
    return score;
}

// The frame that completes a level or ends the game is drawn and shown too.
int GameSession::run_frame(int *inputs)
{
    int status = level_->update(inputs);
    level_->draw(buffer_);
    if (buffer_ != screen) {
        blit(buffer_, screen, 0, 0, 0, 0, buffer_->w, buffer_->h);
    }
    ++frames_;

    if (status == LEVEL_COMPLETE) {
        if (level_index_ < LEVEL_COUNT - 1) {
            ++level_index_;
            level_->load_level(LEVEL_FILES[level_index_]);
        } else {
            status = GAME_OVER;
        }
    }
    return status;
}
