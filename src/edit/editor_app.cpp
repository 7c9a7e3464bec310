#include "edit/editor_app.h"

#include <allegro.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "edit/campaign_play.h"
#include "edit/edited_campaign.h"
#include "edit/editor.h"
#include "edit/key_events.h"
#include "edit/level_edit.h"
#include "edit/mouse_events.h"
#include "edit/play_test.h"
#include "shell/screenshot.h"
#include "shell/shutdown.h"
#include "world/level.h"

namespace {

const char SCREENSHOT[] = "editor.tga";
// Key repeat in the editor, so that a held arrow goes on scrolling; play-tests have none, as in
// the game.
const int REPEAT_DELAY = 250;
const int REPEAT_RATE = 33;
// A pass of the loop every 10 ms at most: quick enough for a drag, gentle on the processor. A
// pass draws and copies the window only when something changed.
const int PASS_MS = 10;

// Set by the window's close button and by a stop signal: whatever runs (the editor's loop, a
// play-test) comes back to the editor's loop, which sees which it was.
std::atomic<bool> stop_asked{false};

void on_close_button()
{
    stop_asked = true;
}
END_OF_FUNCTION(on_close_button)

// Held while the level changes, so that the copy written when the X server goes away, on
// whichever thread notices it, is never of a level half changed.
std::recursive_timed_mutex level_lock;
const LevelEdit *kept_level = nullptr;
const std::chrono::seconds LOCK_WAIT(2);

// Writes the recovery copy of unsaved work; the end of the line that says the editor stops.
std::string keep_unsaved_work(const LevelEdit &edit)
{
    if (!edit.modified()) {
        return ", with nothing unsaved";
    }
    std::string path, error;
    if (!edit.write_recovery(path, error)) {
        return "; the unsaved level could not be kept: " + error;
    }
    return "; the unsaved level is kept in " + path;
}

std::string last_words()
{
    std::unique_lock<std::recursive_timed_mutex> lock(level_lock, std::defer_lock);
    if (!kept_level || !lock.try_lock_for(LOCK_WAIT)) {
        return kept_level ? "; the level was changing and could not be kept" : "";
    }
    return keep_unsaved_work(*kept_level);
}

void dispatch_mouse(Editor &editor, const MouseEvent &event, int &wheel_z)
{
    if (event.flags & MOUSE_FLAG_MOVE) {
        editor.mouse_move(event.x, event.y);
    }
    if (event.flags & MOUSE_FLAG_MOVE_Z) {
        editor.wheel(event.z - wheel_z);
        wheel_z = event.z;
    }
    struct Change {
        int flag;
        Editor::Button button;
        bool down;
    };
    static const Change CHANGES[] = {
        {MOUSE_FLAG_LEFT_DOWN, Editor::LEFT, true},
        {MOUSE_FLAG_LEFT_UP, Editor::LEFT, false},
        {MOUSE_FLAG_RIGHT_DOWN, Editor::RIGHT, true},
        {MOUSE_FLAG_RIGHT_UP, Editor::RIGHT, false},
        {MOUSE_FLAG_MIDDLE_DOWN, Editor::MIDDLE, true},
        {MOUSE_FLAG_MIDDLE_UP, Editor::MIDDLE, false},
    };
    for (const Change &change : CHANGES) {
        if (event.flags & change.flag) {
            if (change.down) {
                editor.mouse_down(change.button, event.x, event.y, event.shifts);
            } else {
                editor.mouse_up(change.button, event.x, event.y);
            }
        }
    }
}

// A play-test takes over the window and the keyboard; afterwards the editor goes on where it
// was, and what the keys and the mouse did meanwhile is forgotten.
void play(Editor &editor, LevelEdit &edit, BITMAP *buffer, long column)
{
    PlayTest test(edit, column);
    if (!test.cannot_start().empty()) {
        editor.say(test.cannot_start(), Editor::BAD);
        return;
    }
    const std::string ending = test.run(buffer, stop_asked);
    if (test.ended_by_itself()) {
        PlayTest::hold_last_frame(buffer, ending, stop_asked);
    }
    set_keyboard_rate(REPEAT_DELAY, REPEAT_RATE);
    drop_key_events();
    drop_mouse_events();
    editor.release_buttons();
    editor.forget_drawn();
    editor.say(ending, Editor::INFO);
}

// The launcher that F8 plays the campaign through.
std::string campaign_launcher;

// The game takes the screen and the keyboard until it ends; the editor then goes on where it was.
void play_in_game(Editor &editor, BITMAP *buffer)
{
    const CampaignPlay play =
        play_campaign(campaign_launcher, editor.campaign()->name(), stop_asked);
    drop_key_events();
    drop_mouse_events();
    editor.release_buttons();
    editor.forget_drawn();
    clear_bitmap(buffer);
    if (!play.started) {
        editor.say(play.said, Editor::BAD);
    } else if (play.status == 0) {
        editor.say("the game has ended: back to editing the campaign", Editor::INFO);
    } else {
        editor.say("the game ended with status " + std::to_string(play.status) +
                       (play.said.empty() ? "" : ": " + play.said),
                   Editor::BAD);
    }
}

// Draws the editor's screen and puts it in the window.
void show(Editor &editor, BITMAP *buffer)
{
    editor.draw(buffer);
    blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
}

// Acts on a command; false when the editor is to quit.
bool carry_out(Command command, Editor &editor, LevelEdit &edit, BITMAP *buffer)
{
    std::string error;
    switch (command) {
    case Command::QUIT:
        return false;
    case Command::PLAY:
        play(editor, edit, buffer, PlayTest::FROM_START);
        break;
    case Command::PLAY_HERE:
        play(editor, edit, buffer, static_cast<long>(editor.play_column()));
        break;
    case Command::SCREENSHOT:
        // Events taken earlier in the same pass may not be on the screen yet.
        show(editor, buffer);
        if (save_editor_screenshot(error)) {
            editor.say(std::string("the screen is saved as ") + SCREENSHOT, Editor::GOOD);
        } else {
            editor.say(error, Editor::BAD);
        }
        break;
    case Command::PLAY_CAMPAIGN:
        play_in_game(editor, buffer);
        break;
    case Command::NONE:
        break;
    }
    return true;
}

// Images that did not load leave holes in the map and the palette: say where to run from.
bool media_complete(const Level &media)
{
    for (int i = 0; i < media.store.tile_count(); ++i) {
        if (!media.store.tile(i)) {
            return false;
        }
    }
    for (int i = 0; i < media.store.sprite_count(); ++i) {
        if (!media.store.sprite(i)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string window_title(const std::string &path)
{
    return "Peel Run level editor: " + (path.empty() ? std::string("a new level") : path);
}

bool save_editor_screenshot(std::string &error)
{
    if (!save_screen(SCREENSHOT, error)) {
        error = "cannot save " + error;
        return false;
    }
    return true;
}

int run_editor(LevelEdit &edit, EditedCampaign *campaign, const std::string &launcher)
{
    campaign_launcher = launcher;
    Level media;
    Editor editor(edit, media, campaign);
    if (!media_complete(media)) {
        editor.say("some images of media/ did not load: run the editor where the game's media/ is",
                   Editor::BAD);
    }
    BITMAP *buffer = create_bitmap(Editor::WIDTH, Editor::HEIGHT);
    if (!buffer) {
        fprintf(stderr, "peelrun-edit: cannot make the editor's picture in memory\n");
        return 1;
    }

    set_keyboard_rate(REPEAT_DELAY, REPEAT_RATE);
    LOCK_FUNCTION(on_close_button);
    set_close_button_callback(on_close_button);
    kept_level = &edit;
    note_stop_signals(&stop_asked, last_words);
    start_key_events();
    start_mouse_events();
    int wheel_z = mouse_z;
    // The window's title names the file being edited, which Ctrl+O and Save As change.
    std::string titled = edit.path();

    int status = 0;
    bool running = true;
    bool changed = true;
    while (running) {
        if (const int signal = noted_stop_signal()) {
            std::lock_guard<std::recursive_timed_mutex> hold(level_lock);
            fprintf(stderr, "peelrun-edit: stopped by %s%s\n", stop_signal_name(signal),
                    keep_unsaved_work(edit).c_str());
            status = 128 + signal;
            break;
        }
        if (stop_asked.exchange(false)) {
            running = carry_out(editor.close_requested(), editor, edit, buffer);
            changed = true;
        }
        // The keys and the mouse in the order they were used: a brush key pressed just before
        // a click paints with that brush, however long the last pass took.
        KeyEvent key;
        MouseEvent mouse;
        while (running) {
            const bool has_key = peek_key_event(key);
            const bool has_mouse = peek_mouse_event(mouse);
            if (!has_key && !has_mouse) {
                break;
            }
            changed = true;
            if (has_mouse && (!has_key || mouse.order < key.order)) {
                next_mouse_event(mouse);
                std::lock_guard<std::recursive_timed_mutex> hold(level_lock);
                dispatch_mouse(editor, mouse, wheel_z);
                continue;
            }
            next_key_event(key);
            Command command;
            {
                std::lock_guard<std::recursive_timed_mutex> hold(level_lock);
                command = editor.key(key.scancode, key.shifts, key.character);
            }
            running = carry_out(command, editor, edit, buffer);
        }
        if (edit.path() != titled) {
            titled = edit.path();
            set_window_title(window_title(titled).c_str());
        }
        // The editor reads its keys from its own queue; the buffer is only for play-tests.
        clear_keybuf();
        changed = editor.poll() || changed;
        if (changed || editor.busy()) {
            show(editor, buffer);
            changed = false;
        }
        rest(PASS_MS);
    }

    {
        // A lost X server from here on has no level to keep.
        std::lock_guard<std::recursive_timed_mutex> hold(level_lock);
        kept_level = nullptr;
    }
    stop_mouse_events();
    stop_key_events();
    set_close_button_callback(nullptr);
    destroy_bitmap(buffer);
    return status;
}
