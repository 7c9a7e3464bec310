#include "edit/editor.h"

#include <allegro.h>

#include <algorithm>

#include "analysis/level_check.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "edit/palette.h"
#include "world/level.h"

namespace {

// A problem jumped to is brought this many columns from the left edge.
const int JUMP_MARGIN = 8;

}  // namespace

Editor::Editor(LevelEdit &edit, Level &media)
    : edit_(edit),
      map_(media),
      painter_(edit),
      checks_(edit),
      search_(edit),
      panel_(edit, media, checks_, search_),
      brush_(TILE_GROUND_TOP)
{
    std::string notes;
    for (const std::string &note : edit_.notes()) {
        notes += (notes.empty() ? "" : "; ") + note;
    }
    if (!notes.empty()) {
        // A new level is no trouble; anything else opening found is.
        say(notes, edit_.is_new() && edit_.notes().size() == 1 ? INFO : BAD);
    }
    recovery_ = edit_.recovery_found();
    if (!recovery_.empty()) {
        question_ = Question::RECOVER;
    }
}

void Editor::say(const std::string &text, Tone tone)
{
    message_ = {text, tone};
}

size_t Editor::max_scroll() const
{
    // One column past the end of the widest row stays in view, to paint the level wider.
    const size_t shown = edit_.width() + 1;
    return shown > VIEW_COLUMNS ? shown - VIEW_COLUMNS : 0;
}

void Editor::set_scroll(size_t column)
{
    scroll_ = std::min(column, max_scroll());
}

// ---------------------------------------------------------------- keys

Command Editor::key(int scancode, int shifts)
{
    if (question_ != Question::NONE) {
        return answer(scancode);
    }
    if (shifts & KB_CTRL_FLAG) {
        return control_key(scancode);
    }
    return plain_key(scancode);
}

Command Editor::close_requested()
{
    if (question_ == Question::RECOVER) {
        // The copy stays for the next time the level is opened.
        return Command::QUIT;
    }
    if (question_ != Question::NONE) {
        return Command::NONE;
    }
    return ask_or_quit();
}

Command Editor::ask_or_quit()
{
    release_buttons();
    if (!edit_.modified()) {
        return Command::QUIT;
    }
    question_ = Question::QUIT;
    return Command::NONE;
}

Command Editor::answer(int scancode)
{
    if (scancode == KEY_F10) {
        return Command::SCREENSHOT;
    }
    switch (question_) {
    case Question::QUIT:
        return quit_answer(scancode);
    case Question::OVERWRITE:
        return overwrite_answer(scancode);
    case Question::RECOVER:
        recover_answer(scancode);
        return Command::NONE;
    case Question::NONE:
        break;
    }
    return Command::NONE;
}

Command Editor::quit_answer(int scancode)
{
    switch (scancode) {
    case KEY_Y:
        question_ = Question::NONE;
        quit_after_save_ = true;
        return save_then_quit();
    case KEY_N:
        question_ = Question::NONE;
        return Command::QUIT;
    case KEY_ESC:
        question_ = Question::NONE;
        return Command::NONE;
    default:
        return Command::NONE;
    }
}

// A save that the file's change on disk holds back asks first; the quit waits for that answer.
Command Editor::save_then_quit()
{
    const bool saved = save();
    if (question_ == Question::OVERWRITE) {
        return Command::NONE;
    }
    quit_after_save_ = false;
    return saved ? Command::QUIT : Command::NONE;
}

Command Editor::overwrite_answer(int scancode)
{
    switch (scancode) {
    case KEY_Y: {
        question_ = Question::NONE;
        const bool saved = save(true);
        const bool quit = quit_after_save_ && saved;
        quit_after_save_ = false;
        return quit ? Command::QUIT : Command::NONE;
    }
    case KEY_N:
    case KEY_ESC:
        question_ = Question::NONE;
        quit_after_save_ = false;
        say("not saved: the file on disk is kept, and the level here", INFO);
        return Command::NONE;
    default:
        return Command::NONE;
    }
}

void Editor::recover_answer(int scancode)
{
    std::string error;
    if (scancode == KEY_R) {
        question_ = Question::NONE;
        if (edit_.recover(error)) {
            say("the unsaved work of " + recovery_ + " is back: Ctrl+S saves it", GOOD);
        } else {
            say(error, BAD);
        }
    } else if (scancode == KEY_D) {
        question_ = Question::NONE;
        if (edit_.discard_recovery(error)) {
            say("the recovery copy " + recovery_ + " is discarded", INFO);
        } else {
            say(error, BAD);
        }
    }
}

Command Editor::control_key(int scancode)
{
    release_buttons();
    switch (scancode) {
    case KEY_Z:
        say(edit_.undo() ? "undone" : "nothing to undo", INFO);
        break;
    case KEY_Y:
        say(edit_.redo() ? "redone" : "nothing to redo", INFO);
        break;
    case KEY_S:
        save();
        break;
    case KEY_R:
        say(search_.save_recording());
        break;
    case KEY_RIGHT:
        edit_.add_column();
        say("a column of air added at the end of every row", INFO);
        break;
    case KEY_LEFT:
        edit_.remove_column();
        set_scroll(scroll_);
        say("the last column of every row removed", INFO);
        break;
    default:
        break;
    }
    return Command::NONE;
}

Command Editor::plain_key(int scancode)
{
    if (const Brush *brush = brush_for_key(scancode)) {
        brush_ = brush->code;
        return Command::NONE;
    }
    switch (scancode) {
    case KEY_ESC:
        if (searching()) {
            search_.cancel();
            say("cancelling the search...", INFO);
            return Command::NONE;
        }
        return ask_or_quit();
    case KEY_G:
        grid_ = !grid_;
        break;
    case KEY_LEFT:
        set_scroll(scroll_ > 0 ? scroll_ - 1 : 0);
        break;
    case KEY_RIGHT:
        set_scroll(scroll_ + 1);
        break;
    case KEY_PGUP:
        set_scroll(scroll_ > VIEW_COLUMNS ? scroll_ - VIEW_COLUMNS : 0);
        break;
    case KEY_PGDN:
        set_scroll(scroll_ + VIEW_COLUMNS);
        break;
    case KEY_HOME:
        set_scroll(0);
        break;
    case KEY_END:
        set_scroll(max_scroll());
        break;
    case KEY_F3:
        next_problem();
        break;
    case KEY_F5:
    case KEY_F6:
        // Not for safety (a search shares nothing with a play-test), but because a play-test
        // holds the window: the search's progress would not show, and Escape could not cancel it.
        if (searching()) {
            say("the search is still running: Escape cancels it", BAD);
            return Command::NONE;
        }
        release_buttons();
        if (scancode == KEY_F5) {
            return Command::PLAY;
        }
        if (!over_map(pointer_x_, pointer_y_)) {
            say("F6 plays from the column under the pointer: point at the map", BAD);
            return Command::NONE;
        }
        play_column_ = column_at(pointer_x_);
        return Command::PLAY_HERE;
    case KEY_F7:
        if (!searching()) {
            release_buttons();
        }
        say(search_.start());
        break;
    case KEY_F10:
        return Command::SCREENSHOT;
    default:
        break;
    }
    return Command::NONE;
}

bool Editor::save(bool overwrite_changed)
{
    if (!overwrite_changed && !edit_.changed_on_disk().empty()) {
        question_ = Question::OVERWRITE;
        return false;
    }
    std::string error;
    if (edit_.save(error, overwrite_changed)) {
        say("saved " + edit_.path() + " and its companion", GOOD);
        return true;
    }
    say(error + "; the level is kept here, unsaved", BAD);
    return false;
}

// ---------------------------------------------------------------- the mouse

void Editor::mouse_move(int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (painter_.painting()) {
        paint_to(x, y);
    }
}

void Editor::mouse_down(Button button, int x, int y, int shifts)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (question_ != Question::NONE) {
        return;
    }
    if (Panel::in_palette(x, y)) {
        if (const Brush *brush = Panel::brush_at(x, y)) {
            brush_ = brush->code;
        }
        return;
    }
    if (!over_map(x, y)) {
        return;
    }
    if (button == MIDDLE || (button == LEFT && (shifts & KB_ALT_FLAG))) {
        pick(x, y);
        return;
    }
    paint_button_ = button;
    painter_.start();
    paint_to(x, y);
}

void Editor::mouse_up(Button button, int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (painter_.painting() && button == paint_button_) {
        paint_to(x, y);
        release_buttons();
    }
}

void Editor::release_buttons()
{
    painter_.stop();
}

void Editor::wheel(int notches)
{
    const long target = static_cast<long>(scroll_) - notches;
    set_scroll(target < 0 ? 0 : static_cast<size_t>(target));
}

// Outside the map the pointer is over no cell: nothing is painted.
void Editor::paint_to(int x, int y)
{
    if (!over_map(x, y)) {
        painter_.leave_map();
        return;
    }
    painter_.paint_to(y / TILE_SIZE, column_at(x), paint_button_ == LEFT ? brush_ : TILE_AIR);
}

void Editor::pick(int x, int y)
{
    const int row = y / TILE_SIZE;
    const size_t column = column_at(x);
    if (!edit_.inside(row, column)) {
        say("nothing to pick past the end of the row", INFO);
        return;
    }
    const char code = edit_.row(row)[column];
    if (!find_brush(code)) {
        say("that cell holds a character no brush paints", BAD);
        return;
    }
    brush_ = code;
}

// ---------------------------------------------------------------- the checks and the search

const std::vector<FoundProblem> &Editor::problems()
{
    checks_.update();
    return checks_.found();
}

void Editor::next_problem()
{
    std::string why;
    const FoundProblem *problem = checks_.next(why);
    if (!problem) {
        say(why, INFO);
        return;
    }
    const size_t column = problem->column;
    if (column < scroll_ || column >= scroll_ + VIEW_COLUMNS) {
        set_scroll(column > JUMP_MARGIN ? column - JUMP_MARGIN : 0);
    }
}

bool Editor::poll()
{
    Message answer;
    if (!search_.take_answer(answer)) {
        return false;
    }
    say(answer);
    return true;
}

// ---------------------------------------------------------------- drawing

void Editor::draw(BITMAP *buffer)
{
    checks_.update();
    acquire_bitmap(buffer);
    map_.update(edit_);
    map_.draw(buffer, static_cast<int>(scroll_) * TILE_SIZE, WIDTH);
    draw_map_marks(buffer);
    Panel::Shown shown;
    shown.brush = brush_;
    shown.on_map = over_map(pointer_x_, pointer_y_);
    if (shown.on_map) {
        shown.column = column_at(pointer_x_);
        shown.row = pointer_y_ / TILE_SIZE;
    }
    shown.scroll = scroll_;
    shown.message = message_;
    panel_.draw(buffer, shown);
    if (question_ != Question::NONE) {
        Panel::draw_question(buffer, question_lines());
    }
    release_bitmap(buffer);
}

// Over the map: the grid, the problems' cells, the cell under the pointer and the search's way.
void Editor::draw_map_marks(BITMAP *buffer)
{
    set_clip_rect(buffer, 0, 0, WIDTH - 1, MAP_HEIGHT - 1);
    if (grid_) {
        const int line = makecol(0, 0, 0);
        for (int x = TILE_SIZE - 1; x < WIDTH; x += TILE_SIZE) {
            vline(buffer, x, 0, MAP_HEIGHT - 1, line);
        }
        for (int y = TILE_SIZE - 1; y < MAP_HEIGHT; y += TILE_SIZE) {
            hline(buffer, 0, y, WIDTH - 1, line);
        }
    }
    checks_.draw_marks(buffer, scroll_);
    if (over_map(pointer_x_, pointer_y_) && question_ == Question::NONE) {
        const int x = pointer_x_ / TILE_SIZE * TILE_SIZE;
        const int y = pointer_y_ / TILE_SIZE * TILE_SIZE;
        rect(buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, makecol(255, 255, 255));
    }
    search_.draw_path(buffer, scroll_);
    set_clip_rect(buffer, 0, 0, WIDTH - 1, HEIGHT - 1);
}

std::vector<std::string> Editor::question_lines() const
{
    switch (question_) {
    case Question::QUIT:
        return {"The level has unsaved changes.",
                "Y: save and quit   N: quit without saving   Escape: go back"};
    case Question::OVERWRITE:
        return {edit_.changed_on_disk() + ".",
                "Y: save over it   N or Escape: keep it, and the level here unsaved"};
    case Question::RECOVER:
        return {"Unsaved work of this level was kept in " + recovery_ + ".",
                "R: recover it (unsaved until Ctrl+S)   D: discard the copy"};
    case Question::NONE:
        break;
    }
    return {};
}
