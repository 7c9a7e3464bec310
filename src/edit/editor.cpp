#include "edit/editor.h"

#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "analysis/level_check.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "edit/palette.h"
#include "edit/solve_job.h"
#include "world/level.h"

namespace {

const int TILE = TILE_SIZE;
const int TEXT_HEIGHT = 8;
const int PANEL_LEFT = 8;

// The palette: one box a brush, its image with its key below.
const int PALETTE_TOP = 486;
const int PALETTE_SPACING = 46;
const int KEY_LABEL_Y = PALETTE_TOP + TILE + 4;
// Beside it, the brush, the cell under the pointer and the width.
const int SIDE_LEFT = 620;

// The lines of text below the palette.
const int FILE_LINE = 534;
const int CHECK_LINE = 546;
const int MESSAGE_LINE = 558;
const int PROGRESS_LINE = 570;
const int HELP_LINE = 582;

const int PROGRESS_WIDTH = 300;

const std::chrono::milliseconds CHECK_SPACING_IN_STROKE(200);

// A problem jumped to is brought this many columns from the left edge.
const int JUMP_MARGIN = 8;

int colour(int r, int g, int b)
{
    return makecol(r, g, b);
}

int tone_colour(Editor::Tone tone)
{
    switch (tone) {
    case Editor::GOOD:
        return colour(80, 255, 80);
    case Editor::BAD:
        return colour(255, 80, 80);
    default:
        return colour(255, 255, 255);
    }
}

// A line of text cut to the width of the window.
std::string fitted(const std::string &text)
{
    const size_t room = Editor::WIDTH / TEXT_HEIGHT - 2;
    return text.size() <= room ? text : text.substr(0, room - 3) + "...";
}

void print(BITMAP *buffer, int x, int y, int text_colour, const std::string &text)
{
    textout_ex(buffer, font, fitted(text).c_str(), x, y, text_colour, -1);
}

std::string recording_path(const std::string &level_path)
{
    return level_path.size() < 3 ? level_path + ".rec"
                                 : level_path.substr(0, level_path.size() - 3) + "rec";
}

}  // namespace

Editor::Editor(LevelEdit &edit, const Level &media)
    : edit_(edit), media_(media), brush_(TILE_GROUND_TOP)
{
    std::string notes;
    for (const std::string &note : edit_.notes()) {
        notes += (notes.empty() ? "" : "; ") + note;
    }
    if (!notes.empty()) {
        // A new level is no trouble; anything else opening found is.
        say(notes, edit_.is_new() && edit_.notes().size() == 1 ? INFO : BAD);
    }
}

Editor::~Editor()
{
    if (panel_) {
        destroy_bitmap(panel_);
    }
}

void Editor::say(const std::string &text, Tone tone)
{
    message_ = text;
    tone_ = tone;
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

bool Editor::searching() const
{
    return search_ && !search_->done();
}

// ---------------------------------------------------------------- keys

Command Editor::key(int scancode, int shifts)
{
    if (asking_) {
        return quit_answer(scancode);
    }
    if (shifts & KB_CTRL_FLAG) {
        return control_key(scancode);
    }
    return plain_key(scancode);
}

Command Editor::close_requested()
{
    if (asking_) {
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
    asking_ = true;
    return Command::NONE;
}

Command Editor::quit_answer(int scancode)
{
    switch (scancode) {
    case KEY_Y:
        asking_ = false;
        save();
        return edit_.modified() ? Command::NONE : Command::QUIT;
    case KEY_N:
        asking_ = false;
        return Command::QUIT;
    case KEY_ESC:
        asking_ = false;
        return Command::NONE;
    case KEY_F10:
        return Command::SCREENSHOT;
    default:
        return Command::NONE;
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
        save_recording();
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
            search_->cancel();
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
        start_search();
        break;
    case KEY_F10:
        return Command::SCREENSHOT;
    default:
        break;
    }
    return Command::NONE;
}

void Editor::save()
{
    std::string error;
    if (edit_.save(error)) {
        say("saved " + edit_.path() + " and its companion", GOOD);
    } else {
        say(error + "; the level is kept here, unsaved", BAD);
    }
}

void Editor::save_recording()
{
    if (!answer_current() || !search_->result().found) {
        say("no run to save for the level as it is: F7 looks for one", BAD);
        return;
    }
    const std::string path = recording_path(edit_.path());
    std::string error;
    const std::vector<std::string> comments = {"A run through " + edit_.path() +
                                               ", found by the editor's finishability check"};
    if (recording::save(path, search_->result().frames, comments, error)) {
        say("the run is saved as " + path, GOOD);
    } else {
        say(error, BAD);
    }
}

// ---------------------------------------------------------------- the mouse

void Editor::mouse_move(int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (painting_) {
        paint_to(x, y);
    }
}

void Editor::mouse_down(Button button, int x, int y, int shifts)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (asking_) {
        return;
    }
    if (y >= PALETTE_TOP && y < PALETTE_TOP + TILE && x >= PANEL_LEFT) {
        const size_t index = static_cast<size_t>((x - PANEL_LEFT) / PALETTE_SPACING);
        if (index < BRUSH_COUNT && (x - PANEL_LEFT) % PALETTE_SPACING < TILE) {
            brush_ = BRUSHES[index].code;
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
    release_buttons();
    painting_ = true;
    paint_button_ = button;
    has_last_cell_ = false;
    edit_.begin_stroke();
    paint_to(x, y);
}

void Editor::mouse_up(Button button, int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    if (painting_ && button == paint_button_) {
        paint_to(x, y);
        release_buttons();
    }
}

void Editor::release_buttons()
{
    painting_ = false;
    edit_.end_stroke();
}

void Editor::wheel(int notches)
{
    const long target = static_cast<long>(scroll_) - notches;
    set_scroll(target < 0 ? 0 : static_cast<size_t>(target));
}

// Paints every cell on the way from the last one painted, so that a quick drag leaves no gaps.
// Outside the map the pointer is over no cell: nothing is painted, and the way back in starts
// afresh where the pointer comes in.
void Editor::paint_to(int x, int y)
{
    if (!over_map(x, y)) {
        has_last_cell_ = false;
        return;
    }
    const int row = y / TILE;
    const size_t column = column_at(x);
    const char code = paint_button_ == LEFT ? brush_ : TILE_AIR;
    if (!has_last_cell_) {
        last_row_ = row;
        last_column_ = column;
        has_last_cell_ = true;
        edit_.paint(row, column, code);
        return;
    }
    const double d_col = static_cast<double>(column) - static_cast<double>(last_column_);
    const double d_row = row - last_row_;
    const long steps = std::lround(std::max(std::fabs(d_col), std::fabs(d_row)));
    for (long i = 1; i <= steps; ++i) {
        const double along = static_cast<double>(i) / static_cast<double>(steps);
        edit_.paint(static_cast<int>(std::lround(last_row_ + d_row * along)),
                    static_cast<size_t>(std::lround(last_column_ + d_col * along)), code);
    }
    last_row_ = row;
    last_column_ = column;
}

void Editor::pick(int x, int y)
{
    const int row = y / TILE;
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

// ---------------------------------------------------------------- the checks

const std::vector<FoundProblem> &Editor::problems()
{
    check_if_changed();
    return problems_;
}

// The checks read the whole level: on a wide one, a drag is checked now and then while it goes
// on, and once more when it ends.
void Editor::check_if_changed()
{
    if (checked_once_ && checked_revision_ == edit_.revision()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (checked_once_ && edit_.in_stroke() && now - checked_at_ < CHECK_SPACING_IN_STROKE) {
        return;
    }
    problems_ = find_problems(edit_);
    checked_revision_ = edit_.revision();
    checked_once_ = true;
    checked_at_ = now;
    focused_problem_ = -1;
}

void Editor::next_problem()
{
    check_if_changed();
    const int count = static_cast<int>(problems_.size());
    for (int step = 1; step <= count; ++step) {
        const int index = (focused_problem_ + step) % count;
        const FoundProblem &problem = problems_[index];
        if (problem.has_cell) {
            focused_problem_ = index;
            const size_t column = problem.column;
            if (column < scroll_ || column >= scroll_ + VIEW_COLUMNS) {
                set_scroll(column > JUMP_MARGIN ? column - JUMP_MARGIN : 0);
            }
            return;
        }
    }
    say(count == 0 ? "no problems to go to" : "no problem has a cell in the map", INFO);
}

// ---------------------------------------------------------------- the search

void Editor::start_search()
{
    if (searching()) {
        say("the search is already running: Escape cancels it", INFO);
        return;
    }
    release_buttons();
    search_.reset();
    std::string error;
    search_ = SolveJob::start(edit_, error);
    searched_revision_ = edit_.revision();
    answer_said_ = false;
    if (!search_) {
        say("cannot search: " + error, BAD);
        return;
    }
    say("searching for a run that finishes the level... Escape cancels", INFO);
}

void Editor::poll()
{
    if (!search_ || !search_->done() || answer_said_) {
        return;
    }
    answer_said_ = true;
    const solver::Result &result = search_->result();
    if (result.found) {
        say("finishable: " + result.message + "; Ctrl+R saves it as " +
                recording_path(edit_.path()),
            GOOD);
    } else {
        say(result.message, BAD);
    }
}

// The search's answer holds for the level it searched: once the level changes, it is not shown.
bool Editor::answer_current() const
{
    return search_ && search_->done() && searched_revision_ == edit_.revision();
}

// ---------------------------------------------------------------- drawing

void Editor::draw(BITMAP *buffer)
{
    check_if_changed();
    acquire_bitmap(buffer);
    draw_map(buffer, media_, edit_, static_cast<int>(scroll_) * TILE, WIDTH);
    draw_map_marks(buffer);
    draw_path(buffer);
    draw_panel(buffer);
    if (asking_) {
        draw_quit_question(buffer);
    }
    release_bitmap(buffer);
}

void Editor::draw_map_marks(BITMAP *buffer)
{
    set_clip_rect(buffer, 0, 0, WIDTH - 1, MAP_HEIGHT - 1);
    if (grid_) {
        const int line = colour(0, 0, 0);
        for (int x = TILE - 1; x < WIDTH; x += TILE) {
            vline(buffer, x, 0, MAP_HEIGHT - 1, line);
        }
        for (int y = TILE - 1; y < MAP_HEIGHT; y += TILE) {
            hline(buffer, 0, y, WIDTH - 1, line);
        }
    }
    const int red = colour(255, 0, 0);
    for (size_t i = 0; i < problems_.size(); ++i) {
        const FoundProblem &problem = problems_[i];
        if (!problem.has_cell || problem.column < scroll_ ||
            problem.column >= scroll_ + VIEW_COLUMNS + 1) {
            continue;
        }
        const int x = static_cast<int>(problem.column - scroll_) * TILE;
        const int y = problem.row * TILE;
        rect(buffer, x, y, x + TILE - 1, y + TILE - 1, red);
        if (static_cast<int>(i) == focused_problem_) {
            rect(buffer, x + 1, y + 1, x + TILE - 2, y + TILE - 2, red);
            rect(buffer, x + 2, y + 2, x + TILE - 3, y + TILE - 3, colour(255, 255, 255));
        }
    }
    if (over_map(pointer_x_, pointer_y_) && !asking_) {
        const int x = pointer_x_ / TILE * TILE;
        const int y = pointer_y_ / TILE * TILE;
        rect(buffer, x, y, x + TILE - 1, y + TILE - 1, colour(255, 255, 255));
    }
    set_clip_rect(buffer, 0, 0, WIDTH - 1, HEIGHT - 1);
}

// Player 0's way through the level, frame by frame: white for a run that finishes, orange for
// the most promising try of a search that found none.
void Editor::draw_path(BITMAP *buffer)
{
    if (!answer_current()) {
        return;
    }
    const std::vector<solver::Position> &path = search_->result().path;
    const int path_colour = search_->result().found ? colour(255, 255, 255) : colour(255, 160, 0);
    const long shift = static_cast<long>(scroll_) * TILE;
    set_clip_rect(buffer, 0, 0, WIDTH - 1, MAP_HEIGHT - 1);
    for (size_t i = 1; i < path.size(); ++i) {
        const long x0 = path[i - 1].x - shift;
        const long x1 = path[i].x - shift;
        if ((x0 < 0 && x1 < 0) || (x0 >= WIDTH && x1 >= WIDTH)) {
            continue;
        }
        line(buffer, static_cast<int>(x0), path[i - 1].y, static_cast<int>(x1), path[i].y,
             path_colour);
    }
    set_clip_rect(buffer, 0, 0, WIDTH - 1, HEIGHT - 1);
}

Editor::PanelText Editor::panel_text() const
{
    PanelText text;
    const Brush *brush = find_brush(brush_);
    text.brush = std::string("brush: ") + (brush ? brush->name : "?") + " (" + brush_ + ")";
    text.cell = "cell: -";
    if (over_map(pointer_x_, pointer_y_)) {
        text.cell = "cell: " + std::to_string(column_at(pointer_x_)) + ", " +
                    std::to_string(pointer_y_ / TILE);
    }
    text.width = "width: " + std::to_string(edit_.width());
    text.file = edit_.path() + (edit_.modified() ? " (modified)" : "") + "   columns " +
                std::to_string(scroll_) + "-" + std::to_string(scroll_ + VIEW_COLUMNS - 1);
    if (problems_.empty()) {
        text.check = "checks: no problems";
        text.check_tone = GOOD;
    } else {
        const size_t shown = focused_problem_ >= 0 ? static_cast<size_t>(focused_problem_) : 0;
        text.check = "checks: " + std::to_string(problems_.size()) +
                     (problems_.size() == 1 ? " problem; " : " problems; ") +
                     (focused_problem_ >= 0 ? "#" + std::to_string(shown + 1) : "first") + ": " +
                     problems_[shown].text;
        text.check_tone = BAD;
    }
    if (searching()) {
        text.search_frames = search_->frames_searched();
        text.search = "frame " + std::to_string(text.search_frames) + ", column " +
                      std::to_string(search_->best_column()) + "; Escape cancels";
    }
    return text;
}

std::string Editor::PanelText::key() const
{
    return brush + '\n' + cell + '\n' + width + '\n' + file + '\n' + check + '\n' + search;
}

// The panel changes far less often than the map: it is drawn into a picture of its own when
// what it shows changes, and copied under the map when the buffer does not show it already.
void Editor::draw_panel(BITMAP *buffer)
{
    const PanelText text = panel_text();
    const std::string key = text.key() + '\n' + message_ + static_cast<char>('0' + tone_);
    if (buffer == panel_shown_in_ && key == panel_key_) {
        return;
    }
    if (!panel_) {
        panel_ = create_bitmap_ex(bitmap_color_depth(buffer), WIDTH, HEIGHT - MAP_HEIGHT);
    }
    BITMAP *target =
        panel_ ? panel_ : create_sub_bitmap(buffer, 0, MAP_HEIGHT, WIDTH, HEIGHT - MAP_HEIGHT);
    if (!target) {
        return;
    }
    if (!panel_ || key != panel_key_) {
        clear_bitmap(target);
        draw_palette(target, text);
        draw_status(target, text);
    }
    if (panel_) {
        blit(panel_, buffer, 0, 0, 0, MAP_HEIGHT, panel_->w, panel_->h);
        panel_key_ = key;
        panel_shown_in_ = buffer;
    } else {
        destroy_bitmap(target);
    }
}

void Editor::forget_drawn()
{
    panel_shown_in_ = nullptr;
}

// The panel's pictures are drawn with their top at the map's foot.
void Editor::draw_palette(BITMAP *panel, const PanelText &text)
{
    const int top = PALETTE_TOP - MAP_HEIGHT;
    const int white = colour(255, 255, 255);
    const int yellow = colour(255, 255, 0);
    for (size_t i = 0; i < BRUSH_COUNT; ++i) {
        const Brush &brush = BRUSHES[i];
        const int x = PANEL_LEFT + static_cast<int>(i) * PALETTE_SPACING;
        const int tile = media_.tile_image[static_cast<unsigned char>(tile_shown(brush.code))];
        media_.store.draw_tile(tile, x, top, panel);
        if (const char sprite = sprite_shown(brush.code)) {
            media_.store.draw_sprite(media_.tile_image[static_cast<unsigned char>(sprite)],
                                     x + TILE / 2, top + TILE / 2, panel);
        }
        const char label[2] = {brush.code, '\0'};
        textout_centre_ex(panel, font, label, x + TILE / 2, KEY_LABEL_Y - MAP_HEIGHT,
                          brush.code == brush_ ? yellow : white, -1);
        if (brush.code == brush_) {
            rect(panel, x - 2, top - 2, x + TILE + 1, top + TILE + 1, yellow);
            rect(panel, x - 3, top - 3, x + TILE + 2, top + TILE + 2, yellow);
        }
    }
    print(panel, SIDE_LEFT, top, white, text.brush);
    print(panel, SIDE_LEFT, top + 12, white, text.cell);
    print(panel, SIDE_LEFT, top + 24, white, text.width);
}

void Editor::draw_status(BITMAP *panel, const PanelText &text)
{
    const int white = colour(255, 255, 255);
    const int grey = colour(170, 170, 170);
    print(panel, PANEL_LEFT, FILE_LINE - MAP_HEIGHT, white, text.file);
    print(panel, PANEL_LEFT, CHECK_LINE - MAP_HEIGHT, tone_colour(text.check_tone), text.check);
    print(panel, PANEL_LEFT, MESSAGE_LINE - MAP_HEIGHT, tone_colour(tone_), message_);
    if (text.search_frames >= 0) {
        const int y = PROGRESS_LINE - MAP_HEIGHT;
        const int done = std::min(text.search_frames, SolveJob::FRAME_LIMIT);
        rect(panel, PANEL_LEFT, y, PANEL_LEFT + PROGRESS_WIDTH + 1, y + TEXT_HEIGHT, white);
        rectfill(panel, PANEL_LEFT + 1, y + 1,
                 PANEL_LEFT + 1 + PROGRESS_WIDTH * done / SolveJob::FRAME_LIMIT,
                 y + TEXT_HEIGHT - 1, colour(80, 160, 255));
        print(panel, PANEL_LEFT + PROGRESS_WIDTH + 12, y, white, text.search);
    }
    print(panel, PANEL_LEFT, HELP_LINE - MAP_HEIGHT, grey,
          "left paints, right air, middle/Alt+left picks; wheel, arrows, PgUp/PgDn, Home/End "
          "scroll");
    print(panel, PANEL_LEFT, HELP_LINE + 10 - MAP_HEIGHT, grey,
          "^Z/^Y undo/redo ^S save ^Left/^Right column G grid F3 problem F5/F6 play F7 finish? "
          "Esc");
}

void Editor::draw_quit_question(BITMAP *buffer)
{
    const int left = 120;
    const int top = 200;
    const int right = WIDTH - 120;
    const int bottom = 264;
    rectfill(buffer, left, top, right, bottom, colour(0, 0, 0));
    rect(buffer, left, top, right, bottom, colour(255, 255, 0));
    textout_centre_ex(buffer, font, "The level has unsaved changes.", WIDTH / 2, top + 16,
                      colour(255, 255, 0), -1);
    textout_centre_ex(buffer, font, "Y: save and quit   N: quit without saving   Escape: go back",
                      WIDTH / 2, top + 40, colour(255, 255, 0), -1);
}
