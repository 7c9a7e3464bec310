#ifndef EDIT_EDITOR_H
#define EDIT_EDITOR_H

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "edit/problems.h"

struct BITMAP;
class Level;
class LevelEdit;
class SolveJob;

// What the editor asks of the program that runs it, in answer to a key.
enum class Command {
    NONE,
    QUIT,
    PLAY,        // play the level from its start
    PLAY_HERE,   // play it from the column under the pointer (play_column)
    SCREENSHOT,  // save the screen as editor.tga
};

// The editor's screen and what the keys and the mouse do to it: the map at the top, scrolled by
// whole columns, with the palette, the brush, the cell under the pointer, the checks' verdict
// and a line of messages below it. It draws into a buffer of the window's size and changes the
// level through its LevelEdit; the program that runs it hands over every key and mouse event,
// plays the level when asked, and shows the buffer.
class Editor {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;
    static constexpr int MAP_HEIGHT = 480;
    // Whole columns in the map's 800 pixels.
    static constexpr int VIEW_COLUMNS = WIDTH / 32;

    enum Button { LEFT, RIGHT, MIDDLE };
    enum Tone { INFO, GOOD, BAD };

    Editor(LevelEdit &edit, const Level &media);
    ~Editor();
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

    // Takes in what a background search has found since the last call.
    void poll();
    // Draws the editor's screen into buffer. What is the same as in the last frame drawn into
    // the same buffer may be left as it is there: after anything else has drawn into it (a
    // play-test), forget_drawn() makes the next frame whole.
    void draw(BITMAP *buffer);
    void forget_drawn();

    void say(const std::string &text, Tone tone);

    size_t scroll() const { return scroll_; }
    void set_scroll(size_t column);
    char brush() const { return brush_; }
    bool grid() const { return grid_; }
    bool asking_to_quit() const { return asking_; }
    const std::string &message() const { return message_; }
    // The column under the pointer, for Command::PLAY_HERE.
    size_t play_column() const { return play_column_; }
    const std::vector<FoundProblem> &problems();
    bool searching() const;

private:
    bool over_map(int x, int y) const { return x >= 0 && x < WIDTH && y >= 0 && y < MAP_HEIGHT; }
    size_t column_at(int x) const { return scroll_ + static_cast<size_t>(x / 32); }
    size_t max_scroll() const;

    Command control_key(int scancode);
    Command plain_key(int scancode);
    Command quit_answer(int scancode);
    Command ask_or_quit();
    void paint_to(int x, int y);
    void pick(int x, int y);
    void next_problem();
    void start_search();
    void save();
    void save_recording();
    void check_if_changed();
    bool answer_current() const;

    void draw_map_marks(BITMAP *buffer);
    void draw_path(BITMAP *buffer);
    // What the panel below the map shows, apart from the message and the palette's pictures.
    struct PanelText {
        std::string brush, cell, width, file, check, search;
        Tone check_tone = GOOD;
        int search_frames = -1;  // frames searched, or -1 with no search running
        std::string key() const;
    };
    PanelText panel_text() const;
    void draw_panel(BITMAP *buffer);
    void draw_palette(BITMAP *panel, const PanelText &text);
    void draw_status(BITMAP *panel, const PanelText &text);
    void draw_quit_question(BITMAP *buffer);

    LevelEdit &edit_;
    const Level &media_;
    size_t scroll_ = 0;
    char brush_;
    bool grid_ = false;
    bool asking_ = false;

    int pointer_x_ = -1;
    int pointer_y_ = -1;
    // The button that paints while it is held, and the cell it painted last (when it has
    // painted one since the pointer came over the map).
    bool painting_ = false;
    Button paint_button_ = LEFT;
    bool has_last_cell_ = false;
    int last_row_ = 0;
    size_t last_column_ = 0;
    size_t play_column_ = 0;

    std::string message_;
    Tone tone_ = INFO;

    unsigned long checked_revision_ = 0;
    bool checked_once_ = false;
    std::chrono::steady_clock::time_point checked_at_;
    std::vector<FoundProblem> problems_;
    int focused_problem_ = -1;

    std::unique_ptr<SolveJob> search_;
    // The panel as last drawn, what it showed, and the buffer it was last copied into.
    BITMAP *panel_ = nullptr;
    std::string panel_key_;
    const BITMAP *panel_shown_in_ = nullptr;
    unsigned long searched_revision_ = 0;
    bool answer_said_ = false;
};

#endif
