#ifndef EDIT_EDITOR_H
#define EDIT_EDITOR_H

#include <cstddef>
#include <string>
#include <vector>

#include "edit/live_checks.h"
#include "edit/map_view.h"
#include "edit/message.h"
#include "edit/painter.h"
#include "edit/panel.h"
#include "edit/problems.h"
#include "edit/screen_layout.h"
#include "edit/search.h"

struct BITMAP;
class Level;
class LevelEdit;

// What the editor asks of the program that runs it, in answer to a key.
enum class Command {
    NONE,
    QUIT,
    PLAY,        // play the level from its start
    PLAY_HERE,   // play it from the column under the pointer (play_column)
    SCREENSHOT,  // save the screen as editor.tga
};

// The editor's screen and what the keys and the mouse mean on it: the map at the top, scrolled
// by whole columns, with the panel below it. The keys and the mouse are read here; the strokes
// are the Painter's, the checks the LiveChecks', the search the Search's and the panel the
// Panel's. It draws into a buffer of the window's size; the program that runs it hands over
// every key and mouse event, plays the level when asked, and shows the buffer.
class Editor {
public:
    static constexpr int WIDTH = layout::WIDTH;
    static constexpr int HEIGHT = layout::HEIGHT;
    static constexpr int MAP_HEIGHT = layout::MAP_HEIGHT;
    static constexpr int VIEW_COLUMNS = layout::VIEW_COLUMNS;

    enum Button { LEFT, RIGHT, MIDDLE };
    // The question the editor waits on an answer to, over the map; other keys wait.
    enum class Question {
        NONE,
        QUIT,       // unsaved changes: Y saves and quits, N quits, Escape goes back
        OVERWRITE,  // the file changed on disk: Y overwrites it, N or Escape keeps it
        RECOVER,    // a recovery copy of unsaved work: R takes it, D discards it
    };
    using Tone = Message::Tone;
    static constexpr Tone INFO = Message::INFO;
    static constexpr Tone GOOD = Message::GOOD;
    static constexpr Tone BAD = Message::BAD;

    // media: the game's media, in a Level that the map loads the level being edited into.
    Editor(LevelEdit &edit, Level &media);
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;

    // A key press: an Allegro scancode, and the shift flags (KB_CTRL_FLAG, KB_ALT_FLAG) held.
    Command key(int scancode, int shifts);
    // The window's close button: quits, or asks first when there are unsaved changes.
    Command close_requested();

    void mouse_move(int x, int y);
    void mouse_down(Button button, int x, int y, int shifts);
    void mouse_up(Button button, int x, int y);
    // Turns of the wheel: positive away from the user, which scrolls left.
    void wheel(int notches);
    // Ends a stroke that a play-test or the like interrupted, as if every button were let go.
    void release_buttons();

    // Takes in what a background search has found since the last call; true when that changed
    // what the screen shows.
    bool poll();
    // The screen changes without any input: a search runs, or the checks are behind the level.
    // Otherwise it needs drawing again only after input, or after a play-test.
    bool busy() const { return searching() || checks_.behind() || map_.behind(edit_); }
    // Draws the editor's screen into buffer. What is the same as in the last frame drawn into
    // the same buffer may be left as it is there: after anything else has drawn into it (a
    // play-test), forget_drawn() makes the next frame whole.
    void draw(BITMAP *buffer);
    void forget_drawn() { panel_.forget_drawn(); }

    void say(const std::string &text, Tone tone);

    size_t scroll() const { return scroll_; }
    void set_scroll(size_t column);
    char brush() const { return brush_; }
    bool grid() const { return grid_; }
    Question question() const { return question_; }
    bool asking_to_quit() const { return question_ == Question::QUIT; }
    const std::string &message() const { return message_.text; }
    // The column under the pointer, for Command::PLAY_HERE.
    size_t play_column() const { return play_column_; }
    const std::vector<FoundProblem> &problems();
    bool searching() const { return search_.running(); }

private:
    bool over_map(int x, int y) const { return x >= 0 && x < WIDTH && y >= 0 && y < MAP_HEIGHT; }
    size_t column_at(int x) const { return scroll_ + static_cast<size_t>(x / TILE_SIZE); }
    size_t max_scroll() const;

    Command control_key(int scancode);
    Command plain_key(int scancode);
    Command answer(int scancode);
    Command quit_answer(int scancode);
    Command overwrite_answer(int scancode);
    void recover_answer(int scancode);
    Command ask_or_quit();
    Command save_then_quit();
    void paint_to(int x, int y);
    void pick(int x, int y);
    void next_problem();
    // Saves, asking first when the file changed on disk; true once the level is saved.
    bool save(bool overwrite_changed = false);
    std::vector<std::string> question_lines() const;
    void say(const Message &message) { message_ = message; }
    void draw_map_marks(BITMAP *buffer);

    LevelEdit &edit_;
    MapView map_;
    Painter painter_;
    LiveChecks checks_;
    Search search_;
    Panel panel_;

    size_t scroll_ = 0;
    char brush_;
    bool grid_ = false;
    Question question_ = Question::NONE;
    // The overwrite question came from the quit question's Y: once saved, the editor quits.
    bool quit_after_save_ = false;
    std::string recovery_;

    int pointer_x_ = -1;
    int pointer_y_ = -1;
    // The button that paints while it is held.
    Button paint_button_ = LEFT;
    size_t play_column_ = 0;

    Message message_;
};

#endif
