/*
 * Turns keys and mouse events into calls on the tool objects, and their results into a Command for
 * the caller, a message or a new scroll position. A key goes first to an open question or prompt,
 * then to the list of keys, and only then to the editing commands. File commands pass through
 * carry_out(), which shows what they said and resets the view after another level is opened. The
 * tools share one LevelEdit; scroll_ links screen positions to level columns, and paint_button_
 * ties a stroke or drag to the button that began it.
 */
#include "edit/editor.h"

#include <allegro.h>

#include <algorithm>

#include "analysis/level_check.h"
#include "campaign/folder.h"
#include "core/level_order.h"
#include "edit/edited_campaign.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "edit/palette.h"
#include "world/level.h"

namespace {

// A problem jumped to is brought this many columns from the left edge.
const int JUMP_MARGIN = 8;

}  // namespace

// Members are built in the order the class declares them, which puts checks_ and search_ before
// the panel that is given references to them.
Editor::Editor(LevelEdit &edit, Level &media, EditedCampaign *campaign)
    : edit_(edit),
      campaign_(campaign),
      map_(media),
      painter_(edit),
      checks_(edit),
      search_(edit),
      panel_(edit, media, checks_, search_),
      files_(edit),
      regions_(edit),
      brush_(TILE_GROUND_TOP)
{
    files_.set_campaign(campaign);
    say(FileCommands::opened_message(edit_));
    files_.check_recovery();
}

void Editor::say(const std::string &text, Tone tone)
{
    say(Message{text, tone});
}

void Editor::say(const Message &message)
{
    message_ = message;
    // Any new message clears the mark, so poll() has to set it after calling say().
    message_is_answer_ = false;
}

size_t Editor::max_scroll() const
{
    // One column past the end of the widest row stays in view, to paint the level wider.
    const size_t shown = edit_.width() + 1;
    // With a view of 20 columns, a width of 50 gives 51 - 20 = 31, which shows columns 31 to 50.
    // The comparison comes first because the unsigned subtraction would wrap for a narrow level.
    return shown > VIEW_COLUMNS ? shown - VIEW_COLUMNS : 0;
}

void Editor::set_scroll(size_t column)
{
    scroll_ = std::min(column, max_scroll());
}

// ---------------------------------------------------------------- keys

Command Editor::key(int scancode, int shifts, int character)
{
    // F10 shows what a question or a prompt looks like too.
    if (scancode == KEY_F10) {
        return Command::SCREENSHOT;
    }
    if (files_.busy()) {
        return carry_out(files_.key(scancode, shifts, character));
    }
    if (showing_keys_) {
        // The key that closes the list does nothing else.
        showing_keys_ = false;
        return Command::NONE;
    }
    if (shifts & KB_CTRL_FLAG) {
        return control_key(scancode, shifts);
    }
    return plain_key(scancode);
}

Command Editor::close_requested()
{
    // Mouse moves are not held back while a question is up, so a stroke left running would go on
    // painting beneath it.
    release_buttons();
    return carry_out(files_.quit());
}

// What the file commands said, and what follows from them.
Command Editor::carry_out(FileCommands::Outcome outcome)
{
    Message said;
    // Taken before the outcome is acted on, so the message shows whatever the outcome is.
    if (files_.take_message(said)) {
        say(said);
    }
    switch (outcome) {
    case FileCommands::Outcome::QUIT:
        return Command::QUIT;
    case FileCommands::Outcome::PLAY:
        return Command::PLAY_CAMPAIGN;
    case FileCommands::Outcome::OPENED:
        // The search, the selection and the scroll position belong to the level that was just
        // left.
        search_.cancel();
        regions_.forget_level();
        scroll_ = 0;
        return Command::NONE;
    default:
        return Command::NONE;
    }
}

Command Editor::escape()
{
    // Each press undoes one thing, the most immediate first: a paste, then a selection, then a
    // search. Only when none of these is left does Escape ask to quit.
    if (regions_.pasting()) {
        regions_.cancel_paste();
        say("no paste", INFO);
    } else if (regions_.has_selection()) {
        regions_.clear_selection();
    } else if (searching()) {
        search_.cancel();
        say("cancelling the search...", INFO);
    } else {
        release_buttons();
        return carry_out(files_.quit());
    }
    return Command::NONE;
}

Command Editor::control_key(int scancode, int shifts)
{
    // Ends a stroke or drag first, so that undo, a cut or a change of level does not happen in the
    // middle of one.
    release_buttons();
    switch (scancode) {
    case KEY_Z:
        say(edit_.undo() ? "undone" : "nothing to undo", INFO);
        break;
    case KEY_Y:
        say(edit_.redo() ? "redone" : "nothing to redo", INFO);
        break;
    case KEY_S:
        if (shifts & KB_SHIFT_FLAG) {
            files_.save_as();
        } else {
            files_.save();
        }
        // Saving has no outcome to act on here; the call is made to show the message it left.
        return carry_out(FileCommands::Outcome::NONE);
    case KEY_O:
        files_.open();
        break;
    case KEY_N:
        return carry_out(files_.start_new());
    case KEY_R:
        say(search_.save_recording());
        break;
    case KEY_PGUP:
        return carry_out(files_.step(-1));
    case KEY_PGDN:
        return carry_out(files_.step(1));
    case KEY_C:
        say(regions_.copy());
        break;
    case KEY_X:
        say(regions_.cut());
        break;
    case KEY_V:
        say(regions_.start_paste());
        break;
    case KEY_RIGHT:
        edit_.add_column();
        say("a column of air added at the end of every row", INFO);
        break;
    case KEY_LEFT:
        edit_.remove_column();
        // The level is narrower now, so the old position may lie past the new limit; setting it
        // again clamps it.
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
    // Brush keys are looked up first, so a key given to a brush never reaches the switch below.
    if (const Brush *brush = brush_for_key(scancode)) {
        brush_ = brush->code;
        return Command::NONE;
    }
    switch (scancode) {
    case KEY_ESC:
        return escape();
    case KEY_F1:
        showing_keys_ = true;
        break;
    case KEY_G:
        grid_ = !grid_;
        break;
    case KEY_LEFT:
        // scroll_ is unsigned: 0 - 1 would wrap to a huge number, which set_scroll() would clamp
        // to the far right end.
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
        // The pointer starts at -1, -1, so this also refuses F6 before the mouse has been reported
        // at all.
        if (!over_map(pointer_x_, pointer_y_)) {
            say("F6 plays from the column under the pointer: point at the map", BAD);
            return Command::NONE;
        }
        // Kept because the caller asks for play_column() only after this key has returned.
        play_column_ = column_at(pointer_x_);
        return Command::PLAY_HERE;
    case KEY_F8:
        if (searching()) {
            say("the search is still running: Escape cancels it", BAD);
            return Command::NONE;
        }
        release_buttons();
        return carry_out(files_.play());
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

// ---------------------------------------------------------------- the mouse

int Editor::row_within(int y) const
{
    // Clamping comes before the division: a y of -5 gives row 0, and a y of 70 gives 70 / 32 = 2.
    return std::clamp(y, 0, MAP_HEIGHT - 1) / TILE_SIZE;
}

size_t Editor::column_within(int x) const
{
    return column_at(std::clamp(x, 0, WIDTH - 1));
}

void Editor::mouse_move(int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    // The button is not passed with a move; the painter and the region tool know whether a stroke
    // or drag is under way.
    if (painter_.painting()) {
        paint_to(x, y);
    }
    if (regions_.dragging()) {
        regions_.drag_to(row_within(y), column_within(x));
    }
}

void Editor::mouse_down(Button button, int x, int y, int shifts)
{
    pointer_x_ = x;
    pointer_y_ = y;
    // The position is recorded even so, but the press itself is ignored while something covers the
    // map.
    if (files_.busy() || showing_keys_) {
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
    // A pending paste takes the next press on the map whatever modifier is held: the left button
    // places it and another one drops it.
    if (regions_.pasting()) {
        if (button == LEFT) {
            say(regions_.paste_at(y / TILE_SIZE, column_at(x)));
        } else {
            regions_.cancel_paste();
            say("no paste", INFO);
        }
        return;
    }
    if (button == MIDDLE || (button == LEFT && (shifts & KB_ALT_FLAG))) {
        pick(x, y);
        return;
    }
    // A second button pressed during a stroke or drag ends it and takes over, so paint_button_
    // names the latest one.
    release_buttons();
    paint_button_ = button;
    const int row = y / TILE_SIZE;
    // Shift is tested before Ctrl, so with both held the drag fills.
    if (shifts & KB_SHIFT_FLAG) {
        regions_.start_fill(row, column_at(x), button == LEFT ? brush_ : TILE_AIR);
        return;
    }
    if (shifts & KB_CTRL_FLAG) {
        regions_.start_select(row, column_at(x));
        return;
    }
    regions_.clear_selection();
    painter_.start();
    paint_to(x, y);
}

void Editor::mouse_up(Button button, int x, int y)
{
    pointer_x_ = x;
    pointer_y_ = y;
    // If the right button took over from the left, letting go of the left must not end the right
    // button's stroke.
    if (button != paint_button_) {
        return;
    }
    if (painter_.painting()) {
        // The stroke is carried to the point of release first, since the last reported move may
        // have stopped short of it.
        paint_to(x, y);
        release_buttons();
    }
    if (regions_.dragging()) {
        regions_.drag_to(row_within(y), column_within(x));
        say(regions_.finish());
    }
}

void Editor::release_buttons()
{
    // Unlike mouse_up(), this never calls finish(), so a rectangle still being dragged is dropped
    // and not applied.
    painter_.stop();
    regions_.cancel_drag();
}

void Editor::wheel(int notches)
{
    // Signed, so the result can fall below zero before it is clamped: column 1 and 3 notches give
    // -2, which becomes 0.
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
    // Checked before the row is indexed, since the view can show cells past the end of a row.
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
    // Updated first, so the list returned matches the level as it is now.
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
    // A problem already in view leaves the scroll alone. Otherwise column 50 scrolls to 50 - 8 =
    // 42, and column 5 scrolls to 0, as the subtraction would wrap; set_scroll() still applies the
    // right-hand limit.
    if (column < scroll_ || column >= scroll_ + VIEW_COLUMNS) {
        set_scroll(column > JUMP_MARGIN ? column - JUMP_MARGIN : 0);
    }
}

bool Editor::poll()
{
    Message answer;
    if (search_.take_answer(answer)) {
        say(answer);
        // Must follow say(), which clears the flag.
        message_is_answer_ = true;
        return true;
    }
    // What the message said about the search's run goes with the run once the level changes.
    if (message_is_answer_ && search_.verdict().text.empty()) {
        say(Message());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- drawing

void Editor::draw(BITMAP *buffer)
{
    // Brings the checks up to date before their marks and the panel are drawn from them.
    checks_.update();
    acquire_bitmap(buffer);
    map_.update(edit_);
    // The map scrolls in pixels: column 3 is 3 * 32 = 96.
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
    shown.level = level_label();
    shown.message = message_;
    panel_.draw(buffer, shown);
    // Drawn after the map and the panel so that a question or prompt lies over them; the list of
    // keys comes last, on top of everything.
    files_.draw(buffer);
    if (showing_keys_) {
        Panel::draw_keys(buffer);
    }
    release_bitmap(buffer);
}

// Over the map: the grid, the problems' cells, the cell under the pointer and the search's way.
void Editor::draw_map_marks(BITMAP *buffer)
{
    // Keeps the marks out of the panel below the map. The full area is restored at the end,
    // because the panel is drawn next into the same buffer.
    set_clip_rect(buffer, 0, 0, WIDTH - 1, MAP_HEIGHT - 1);
    if (grid_) {
        const int line = makecol(0, 0, 0);
        // Lines fall on the last pixel of each cell: 31, 63 and so on. Scrolling goes by whole
        // columns, so the grid needs no offset.
        for (int x = TILE_SIZE - 1; x < WIDTH; x += TILE_SIZE) {
            vline(buffer, x, 0, MAP_HEIGHT - 1, line);
        }
        for (int y = TILE_SIZE - 1; y < MAP_HEIGHT; y += TILE_SIZE) {
            hline(buffer, 0, y, WIDTH - 1, line);
        }
    }
    checks_.draw_marks(buffer, scroll_);
    const bool on_map = over_map(pointer_x_, pointer_y_) && !files_.busy();
    if (on_map && !regions_.pasting()) {
        // Integer division rounds down to the cell's corner: 70 / 32 * 32 = 64, so the outline
        // runs from 64 to 95.
        const int x = pointer_x_ / TILE_SIZE * TILE_SIZE;
        const int y = pointer_y_ / TILE_SIZE * TILE_SIZE;
        rect(buffer, x, y, x + TILE_SIZE - 1, y + TILE_SIZE - 1, makecol(255, 255, 255));
    }
    // A rectangle's outline goes over the pointer's cell, where a drag ends.
    regions_.draw(buffer, scroll_, on_map, pointer_y_ / TILE_SIZE,
                  on_map ? column_at(pointer_x_) : 0);
    search_.draw_path(buffer, scroll_);
    set_clip_rect(buffer, 0, 0, WIDTH - 1, HEIGHT - 1);
}

std::string Editor::level_label() const
{
    // A level saved or opened outside the campaign is shown by its plain path, even while a
    // campaign is set.
    if (!campaign_ || !campaign_->holds(edit_.path())) {
        return edit_.path();
    }
    const int level = campaign_->level();
    // Levels count from 0 in the code and from 1 on the screen.
    std::string label = "campaign " + campaign_->name() + ", level " + std::to_string(level + 1) +
                        " of " + std::to_string(LEVEL_COUNT) + ": " + level_name(level);
    if (!stands_at(edit_.path())) {
        label += " (the shipped one until saved)";
    }
    return label;
}
