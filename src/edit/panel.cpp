/*
 * Paints the editor's panel and its boxes of text with Allegro, reading the level, the checks and
 * the search through const references. On each draw, text_of turns their state into strings, and
 * the joined key tells whether the cached picture is out of date; draw_palette and draw_status
 * then repaint it before it is copied into the buffer. The question, the prompt and the key list
 * bypass that cache and go straight into the buffer, so a box that covers part of the panel calls
 * for forget_drawn afterwards. brush_at reverses the layout of draw_palette, and both use the same
 * constants.
 */
#include "edit/panel.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "edit/key_list.h"
#include "edit/level_edit.h"
#include "edit/live_checks.h"
#include "edit/map_view.h"
#include "edit/palette.h"
#include "edit/screen_layout.h"
#include "edit/search.h"
#include "edit/solve_job.h"
#include "edit/text_prompt.h"
#include "world/level.h"

namespace {

using layout::HEIGHT;
using layout::MAP_HEIGHT;
using layout::WIDTH;

const int TILE = TILE_SIZE;
// Serves as the width of a character too, since Allegro's built-in font is 8 by 8 pixels; line
// lengths and the prompt's cursor depend on that.
const int TEXT_HEIGHT = 8;
const int PANEL_LEFT = 8;

// The palette: one box a brush, its image with its key below.
const int PALETTE_TOP = 486;
// With 13 brushes the last box starts at x = 8 + 12 * 46 = 560. A fourteenth would start at 606,
// just 14 pixels short of SIDE_LEFT.
const int PALETTE_SPACING = 46;
const int KEY_LABEL_Y = PALETTE_TOP + TILE + 4;
// Beside it, the brush, the cell under the pointer and the width.
const int SIDE_LEFT = 620;

// The lines of text below the palette.
const int FILE_LINE = 534;
const int CHECK_LINE = 546;
const int MESSAGE_LINE = 558;
// The search's progress, or its verdict and what follows from it.
const int PROGRESS_LINE = 570;
const int VERDICT_NOTE_LINE = 581;
const int HELP_LINE = 592;

const int PROGRESS_WIDTH = 300;

// The prompt's box over the map, and the lines of names it lists at most.
const int PROMPT_TOP = 150;
const size_t PROMPT_MATCH_LINES = 8;

int colour(int r, int g, int b)
{
    // makecol packs for the pixel format in use, so colours are worked out while drawing and not
    // kept as constants.
    return makecol(r, g, b);
}

int tone_colour(Message::Tone tone)
{
    switch (tone) {
    case Message::GOOD:
        return colour(80, 255, 80);
    case Message::BAD:
        return colour(255, 80, 80);
    default:
        return colour(255, 255, 255);
    }
}

// The characters a line of text holds from the panel's left edge to the window's right edge:
// enough for the longest verdict of the search (four digits of frames, two shares of 100 %).
const size_t LINE_ROOM = (WIDTH - PANEL_LEFT) / TEXT_HEIGHT;

// A line of text cut to the width of the window.
std::string fitted(const std::string &text)
{
    // The three dots count towards the room, so a cut line is exactly LINE_ROOM characters long.
    return text.size() <= LINE_ROOM ? text : text.substr(0, LINE_ROOM - 3) + "...";
}

// Where a line too long for the window breaks: at its last space that leaves the first part
// whole; the text's length when it fits or has no such space.
size_t split_point(const std::string &text)
{
    if (text.size() <= LINE_ROOM) {
        return text.size();
    }
    // The search may find a space at index LINE_ROOM itself, as the part before it then fills the
    // line exactly. A space at 0 is refused because it would leave the first line empty.
    const size_t space = text.rfind(' ', LINE_ROOM);
    return space == std::string::npos || space == 0 ? text.size() : space;
}

void print(BITMAP *buffer, int x, int y, int text_colour, const std::string &text)
{
    // A background of -1 makes Allegro draw the text transparently, over whatever is there.
    textout_ex(buffer, font, fitted(text).c_str(), x, y, text_colour, -1);
}

}  // namespace

Panel::Panel(const LevelEdit &edit, const Level &media, const LiveChecks &checks,
             const Search &search)
    : edit_(edit), media_(media), checks_(checks), search_(search)
{
}

Panel::~Panel()
{
    if (picture_) {
        destroy_bitmap(picture_);
    }
}

bool Panel::in_palette(int x, int y)
{
    // The row runs on to the right without an end, gaps between boxes included; the key labels
    // below the images are outside it.
    return y >= PALETTE_TOP && y < PALETTE_TOP + TILE && x >= PANEL_LEFT;
}

const Brush *Panel::brush_at(int x, int y)
{
    if (!in_palette(x, y)) {
        return nullptr;
    }
    // in_palette has ruled out an x left of PANEL_LEFT, so the cast can't wrap. An x of 60 gives
    // index 52 / 46 = 1 and an offset of 6 into that box; offsets from TILE up are the gap before
    // the next box.
    const size_t index = static_cast<size_t>((x - PANEL_LEFT) / PALETTE_SPACING);
    if (index < BRUSH_COUNT && (x - PANEL_LEFT) % PALETTE_SPACING < TILE) {
        return &BRUSHES[index];
    }
    return nullptr;
}

Panel::Text Panel::text_of(const Shown &shown) const
{
    Text text;
    const Brush *brush = find_brush(shown.brush);
    text.brush = std::string("brush: ") + (brush ? brush->name : "?") + " (" + shown.brush + ")";
    text.cell = "cell: -";
    if (shown.on_map) {
        text.cell = "cell: " + std::to_string(shown.column) + ", " + std::to_string(shown.row);
    }
    text.width = "width: " + std::to_string(edit_.width());
    // The range ends at the level's last column, short of the one past it that stays in view.
    const size_t width = std::max(edit_.width(), size_t(1));
    // The width was raised to at least 1 so that width - 1 can't wrap round on an empty level.
    // With 10 columns and a scroll of 12, last is 9, and the larger of the two makes the line read
    // 12-12 and not run backwards.
    const size_t last = std::min(shown.scroll + layout::VIEW_COLUMNS - 1, width - 1);
    text.file = (shown.level.empty() ? "a new level without a name" : shown.level) +
                (edit_.modified() ? " (modified)" : "") + "   columns " +
                std::to_string(shown.scroll) + "-" + std::to_string(std::max(last, shown.scroll));
    const std::vector<FoundProblem> &problems = checks_.found();
    const int focused = checks_.focused();
    if (problems.empty()) {
        text.check = "checks: no problems";
        text.check_tone = Message::GOOD;
    } else {
        // A negative focus means that no problem is focused, and the first is shown. The number is
        // counted from 1: focus 2 among 5 problems reads "5 problems; #3".
        const size_t first = focused >= 0 ? static_cast<size_t>(focused) : 0;
        text.check = "checks: " + std::to_string(problems.size()) +
                     (problems.size() == 1 ? " problem; " : " problems; ") +
                     (focused >= 0 ? "#" + std::to_string(first + 1) : "first") + ": " +
                     problems[first].text;
        text.check_tone = Message::BAD;
    }
    // Either the search fields or the verdict fields are filled, not both. draw_status tells the
    // cases apart by search_frames, which keeps its -1 when no search runs.
    if (search_.running()) {
        text.search_frames = search_.frames_searched();
        text.search = search_.measuring()
                          ? "a run found: measuring how forgiving it is; Escape cancels"
                          : "frame " + std::to_string(text.search_frames) + ", column " +
                                std::to_string(search_.best_column()) + "; Escape cancels";
    } else {
        text.verdict = search_.verdict();
        text.verdict_note = search_.verdict_note();
    }
    return text;
}

std::string Panel::Text::key() const
{
    // Newlines keep neighbouring fields from running together, and the verdict's tone goes in as a
    // digit because a change of colour alone needs a repaint. check_tone can stay out, as it
    // follows from the check text. Anything new that the panel draws has to enter the key, or its
    // changes won't show.
    return brush + '\n' + cell + '\n' + width + '\n' + file + '\n' + check + '\n' + search + '\n' +
           verdict.text + static_cast<char>('0' + verdict.tone) + '\n' + verdict_note;
}

// The panel changes far less often than the map: it is drawn into a picture of its own when
// what it shows changes, and copied under the map when the buffer does not show it already.
void Panel::draw(BITMAP *buffer, const Shown &shown)
{
    const Text text = text_of(shown);
    // The message isn't part of Text, so its words and tone are added here.
    const std::string key =
        text.key() + '\n' + shown.message.text + static_cast<char>('0' + shown.message.tone);
    // Both must match: another buffer, or the null that forget_drawn leaves, still needs the copy
    // even when the picture itself is up to date.
    if (buffer == shown_in_ && key == key_) {
        return;
    }
    if (!picture_) {
        // Made at the first draw, in the buffer's own colour depth so that copying needs no
        // conversion. After a failure, picture_ stays null and the next draw tries again.
        picture_ = create_bitmap_ex(bitmap_color_depth(buffer), WIDTH, HEIGHT - MAP_HEIGHT);
    }
    // Without a picture, a sub-bitmap stands in: it shares the buffer's pixels and has the same
    // origin, so the drawing code below works unchanged.
    BITMAP *target =
        picture_ ? picture_ : create_sub_bitmap(buffer, 0, MAP_HEIGHT, WIDTH, HEIGHT - MAP_HEIGHT);
    if (!target) {
        return;
    }
    // A kept picture is repainted just when the key differs. In the fallback key_ and shown_in_
    // are not updated, so the panel is painted afresh at every draw.
    if (!picture_ || key != key_) {
        clear_bitmap(target);
        draw_palette(target, shown.brush, text);
        draw_status(target, shown.message, text);
    }
    if (picture_) {
        blit(picture_, buffer, 0, 0, 0, MAP_HEIGHT, picture_->w, picture_->h);
        key_ = key;
        shown_in_ = buffer;
    } else {
        // This frees the sub-bitmap alone; the pixels belong to the buffer and stay.
        destroy_bitmap(target);
    }
}

// The panel's pictures are drawn with their top at the map's foot.
void Panel::draw_palette(BITMAP *panel, char brush_code, const Text &text) const
{
    const int top = PALETTE_TOP - MAP_HEIGHT;
    const int white = colour(255, 255, 255);
    const int yellow = colour(255, 255, 0);
    for (size_t i = 0; i < BRUSH_COUNT; ++i) {
        const Brush &brush = BRUSHES[i];
        const int x = PANEL_LEFT + static_cast<int>(i) * PALETTE_SPACING;
        // The box shows what a placed marker leaves in its cell, with its sprite on top. The cast
        // keeps a code above 127 from becoming a negative index where char is signed.
        const int tile = media_.tile_image[static_cast<unsigned char>(tile_shown(brush.code))];
        media_.store.draw_tile(tile, x, top, panel);
        if (const char sprite = sprite_shown(brush.code)) {
            media_.store.draw_sprite(media_.tile_image[static_cast<unsigned char>(sprite)],
                                     x + TILE / 2, top + TILE / 2, panel);
        }
        const char label[2] = {brush.code, '\0'};
        textout_centre_ex(panel, font, label, x + TILE / 2, KEY_LABEL_Y - MAP_HEIGHT,
                          brush.code == brush_code ? yellow : white, -1);
        if (brush.code == brush_code) {
            // Two nested outlines make a frame two pixels thick, with one pixel left free around
            // the image.
            rect(panel, x - 2, top - 2, x + TILE + 1, top + TILE + 1, yellow);
            rect(panel, x - 3, top - 3, x + TILE + 2, top + TILE + 2, yellow);
        }
    }
    print(panel, SIDE_LEFT, top, white, text.brush);
    print(panel, SIDE_LEFT, top + 12, white, text.cell);
    print(panel, SIDE_LEFT, top + 24, white, text.width);
}

void Panel::draw_status(BITMAP *panel, const Message &message, const Text &text) const
{
    const int white = colour(255, 255, 255);
    const int grey = colour(170, 170, 170);
    print(panel, PANEL_LEFT, FILE_LINE - MAP_HEIGHT, white, text.file);
    print(panel, PANEL_LEFT, CHECK_LINE - MAP_HEIGHT, tone_colour(text.check_tone), text.check);
    // A long message goes on in the line below it while no search or verdict holds that line.
    const bool line_free = text.search_frames < 0 && text.verdict.text.empty();
    // When the line below is taken, the message stays in one piece and print cuts it with dots.
    const size_t split = line_free ? split_point(message.text) : message.text.size();
    print(panel, PANEL_LEFT, MESSAGE_LINE - MAP_HEIGHT, tone_colour(message.tone),
          message.text.substr(0, split));
    if (split < message.text.size()) {
        // The space at the split is dropped. This part isn't split again: print cuts it if it is
        // still too long.
        print(panel, PANEL_LEFT, PROGRESS_LINE - MAP_HEIGHT, tone_colour(message.tone),
              message.text.substr(split + 1));
    }
    if (text.search_frames >= 0) {
        const int y = PROGRESS_LINE - MAP_HEIGHT;
        // Capped so that the bar can't grow past its frame. Multiplying before dividing keeps the
        // whole-number result from falling to 0: half the limit gives 300 / 2 = 150 pixels.
        const int done = std::min(text.search_frames, SolveJob::FRAME_LIMIT);
        rect(panel, PANEL_LEFT, y, PANEL_LEFT + PROGRESS_WIDTH + 1, y + TEXT_HEIGHT, white);
        rectfill(panel, PANEL_LEFT + 1, y + 1,
                 PANEL_LEFT + 1 + PROGRESS_WIDTH * done / SolveJob::FRAME_LIMIT,
                 y + TEXT_HEIGHT - 1, colour(80, 160, 255));
        print(panel, PANEL_LEFT + PROGRESS_WIDTH + 12, y, white, text.search);
    } else {
        print(panel, PANEL_LEFT, PROGRESS_LINE - MAP_HEIGHT, tone_colour(text.verdict.tone),
              text.verdict.text);
        print(panel, PANEL_LEFT, VERDICT_NOTE_LINE - MAP_HEIGHT, tone_colour(Message::BAD),
              text.verdict_note);
    }
    print(panel, PANEL_LEFT, HELP_LINE - MAP_HEIGHT, grey,
          "F1 every key  ^O open ^S save ^Z undo  Shift/Ctrl+drag rectangle  F5 play F7 finish?  "
          "Esc");
}

void Panel::draw_question(BITMAP *buffer, const std::vector<std::string> &lines)
{
    // The box grows to hold a long line, up to the window's width.
    int half_width = WIDTH / 2 - 120;
    for (const std::string &line : lines) {
        // Half the text's width plus a margin of 16: 60 characters need 240 + 16 = 256 pixels on
        // each side of the middle. Measuring the fitted line matches what is drawn below.
        const int half = static_cast<int>(fitted(line).size()) * TEXT_HEIGHT / 2 + 16;
        half_width = std::min(std::max(half_width, half), WIDTH / 2 - 4);
    }
    const int top = 200;
    // Two lines give a bottom of 200 + 16 + 48 = 264, with the text at 216 and 240.
    const int bottom = top + 16 + 24 * static_cast<int>(lines.size());
    const int yellow = colour(255, 255, 0);
    rectfill(buffer, WIDTH / 2 - half_width, top, WIDTH / 2 + half_width, bottom, colour(0, 0, 0));
    rect(buffer, WIDTH / 2 - half_width, top, WIDTH / 2 + half_width, bottom, yellow);
    for (size_t i = 0; i < lines.size(); ++i) {
        textout_centre_ex(buffer, font, fitted(lines[i]).c_str(), WIDTH / 2,
                          top + 16 + 24 * static_cast<int>(i), yellow, -1);
    }
}

void Panel::draw_prompt(BITMAP *buffer, const TextPrompt &prompt, const std::string &enter_does)
{
    const int left = 40;
    const int top = PROMPT_TOP;
    const int right = WIDTH - 40;
    const int yellow = colour(255, 255, 0);
    const int white = colour(255, 255, 255);
    const int black = colour(0, 0, 0);
    const int field_left = left + 12;
    const int field_right = right - 12;
    // The 8 pixels taken off are a margin of 4 at either end of the field.
    const size_t room = static_cast<size_t>(field_right - field_left - 8) / TEXT_HEIGHT;

    // The names Tab listed, as many lines of them as the box holds.
    std::vector<std::string> lines;
    std::string line;
    size_t listed = 0;
    for (const std::string &name : prompt.matches()) {
        // Names are packed until the next one, with its two spaces, would not fit. A name longer
        // than the room still gets a line to itself, since an empty line takes any name.
        if (!line.empty() && line.size() + 2 + name.size() > room) {
            if (lines.size() + 1 == PROMPT_MATCH_LINES) {
                // Seven lines are finished and the eighth is still in line, so it can take the
                // count of names left out: 24 listed of 30 ends in "... 6 more".
                break;
            }
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + name;
        ++listed;
    }
    if (listed < prompt.matches().size()) {
        line += "  ... " + std::to_string(prompt.matches().size() - listed) + " more";
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    if (!prompt.note().empty()) {
        // The note has to go in last: the loop that prints the lines colours the last one red when
        // there is a note.
        lines.push_back(prompt.note());
    }

    const int bottom = top + 60 + static_cast<int>(lines.size()) * 12;
    rectfill(buffer, left, top, right, bottom, black);
    rect(buffer, left, top, right, bottom, yellow);
    print(buffer, field_left, top + 10, yellow, prompt.question());
    print(buffer, field_left, top + 22, colour(170, 170, 170),
          "Tab completes a file name, " + enter_does + ", Escape cancels");
    const int field_top = top + 36;
    rect(buffer, field_left, field_top, field_right, field_top + TEXT_HEIGHT + 5, white);
    size_t cursor = 0;
    // After the call, cursor is used as a column within the returned text, both to place the block
    // and to index the character under it.
    const std::string shown = prompt.shown(room, cursor);
    const int text_x = field_left + 4;
    const int text_y = field_top + 3;
    textout_ex(buffer, font, shown.c_str(), text_x, text_y, white, -1);
    // The cursor is a block with the character under it in black.
    const int cursor_x = text_x + static_cast<int>(cursor) * TEXT_HEIGHT;
    rectfill(buffer, cursor_x, text_y - 1, cursor_x + TEXT_HEIGHT - 1, text_y + TEXT_HEIGHT, white);
    // At the end of the text there is no character to draw again, and the block stands alone.
    if (cursor < shown.size()) {
        const char under[2] = {shown[cursor], '\0'};
        textout_ex(buffer, font, under, cursor_x, text_y, black, -1);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool is_note = !prompt.note().empty() && i + 1 == lines.size();
        print(buffer, field_left, field_top + 22 + static_cast<int>(i) * 12,
              is_note ? colour(255, 80, 80) : white, lines[i]);
    }
}

void Panel::draw_keys(BITMAP *buffer)
{
    const int left = 24;
    const int top = 12;
    const int keys_x = left + 16;
    // The keys get 34 characters; a longer entry would run into its description.
    const int does_x = keys_x + 34 * TEXT_HEIGHT;
    const int line = 12;
    // The box grows by 12 pixels a key: 30 keys would put its bottom at 12 + 36 + 360 = 408, so a
    // longer list reaches further down the window.
    const int bottom = top + 36 + static_cast<int>(EDITOR_KEY_COUNT) * line;
    const int yellow = colour(255, 255, 0);
    const int white = colour(255, 255, 255);
    rectfill(buffer, left, top, WIDTH - left, bottom, colour(0, 0, 0));
    rect(buffer, left, top, WIDTH - left, bottom, yellow);
    print(buffer, keys_x, top + 10, yellow, "The editor's keys (any key goes back)");
    for (size_t i = 0; i < EDITOR_KEY_COUNT; ++i) {
        const int y = top + 30 + static_cast<int>(i) * line;
        print(buffer, keys_x, y, yellow, EDITOR_KEYS[i].keys);
        print(buffer, does_x, y, white, EDITOR_KEYS[i].does);
    }
}
