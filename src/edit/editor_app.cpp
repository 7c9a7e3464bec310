#include "edit/editor_app.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>

#include "edit/editor.h"
#include "edit/key_events.h"
#include "edit/level_edit.h"
#include "edit/mouse_events.h"
#include "edit/play_test.h"
#include "shell/screenshot.h"
#include "world/level.h"

namespace {

const char SCREENSHOT[] = "editor.tga";
// Key repeat in the editor, so that a held arrow goes on scrolling; play-tests have none, as in
// the game.
const int REPEAT_DELAY = 250;
const int REPEAT_RATE = 33;
// A pass of the loop every 10 ms at most: quick enough for a drag, gentle on the processor.
const int PASS_MS = 10;

std::atomic<bool> close_pressed{false};

void on_close_button()
{
    close_pressed = true;
}
END_OF_FUNCTION(on_close_button)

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
    const std::string ending = test.run(buffer, close_pressed);
    set_keyboard_rate(REPEAT_DELAY, REPEAT_RATE);
    drop_key_events();
    drop_mouse_events();
    editor.release_buttons();
    editor.forget_drawn();
    editor.say(ending, Editor::INFO);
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
        if (save_editor_screenshot(error)) {
            editor.say(std::string("the screen is saved as ") + SCREENSHOT, Editor::GOOD);
        } else {
            editor.say(error, Editor::BAD);
        }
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

bool save_editor_screenshot(std::string &error)
{
    if (!save_screen(SCREENSHOT, error)) {
        error = "cannot save " + error;
        return false;
    }
    return true;
}

int run_editor(const std::string &path)
{
    LevelEdit edit;
    edit.open(path);
    const Level media;
    Editor editor(edit, media);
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
    start_key_events();
    start_mouse_events();
    int wheel_z = mouse_z;

    bool running = true;
    while (running) {
        if (close_pressed.exchange(false)) {
            running = carry_out(editor.close_requested(), editor, edit, buffer);
        }
        MouseEvent mouse;
        while (running && next_mouse_event(mouse)) {
            dispatch_mouse(editor, mouse, wheel_z);
        }
        KeyEvent key;
        while (running && next_key_event(key)) {
            running = carry_out(editor.key(key.scancode, key.shifts), editor, edit, buffer);
        }
        // The editor reads its keys from its own queue; the buffer is only for play-tests.
        clear_keybuf();
        editor.poll();
        editor.draw(buffer);
        blit(buffer, screen, 0, 0, 0, 0, buffer->w, buffer->h);
        rest(PASS_MS);
    }

    stop_mouse_events();
    stop_key_events();
    set_close_button_callback(nullptr);
    destroy_bitmap(buffer);
    return 0;
}
