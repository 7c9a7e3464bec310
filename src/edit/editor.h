#ifndef EDIT_EDITOR_H
#define EDIT_EDITOR_H

#include <cstddef>
#include <string>
#include <vector>

#include "edit/file_commands.h"
#include "edit/live_checks.h"
#include "edit/map_view.h"
#include "edit/message.h"
#include "edit/painter.h"
#include "edit/panel.h"
#include "edit/problems.h"
#include "edit/region_tool.h"
#include "edit/screen_layout.h"
#include "edit/search.h"

struct BITMAP;
class Level;
class EditedCampaign;
class LevelEdit;

// What the editor asks of the program that runs it, in answer to a key.
enum class Command {
    NONE,
    QUIT,
    PLAY,           // play the level from its start
    PLAY_HERE,      // play it from the column under the pointer (play_column)
    SCREENSHOT,     // save the screen as editor.tga
    PLAY_CAMPAIGN,  // play the campaign (campaign()) in the game, through the launcher
};

// The editor's screen and what the keys and the mouse mean on it: the map at the top, scrolled
// by whole columns, with the panel below it. The keys and the mouse are read here; the strokes
// are the Painter's, the rectangles the RegionTool's, the files the FileCommands', the checks
// the LiveChecks', the search the Search's and the panel the Panel's. It draws into a buffer of the
// window's size; the program that runs it hands over every key and mouse event, plays the level
// when asked, and shows the buffer.
class Editor {
public:
    static constexpr int WIDTH = layout::WIDTH;
    static constexpr int HEIGHT = layout::HEIGHT;
    static constexpr int MAP_HEIGHT = layout::MAP_HEIGHT;
    static constexpr int VIEW_COLUMNS = layout::VIEW_COLUMNS;

    enum Button { LEFT, RIGHT, MIDDLE };
    using Tone = Message::Tone;
    static constexpr Tone INFO = Message::INFO;
    static constexpr Tone GOOD = Message::GOOD;
    static constexpr Tone BAD = Message::BAD;

    // media: the game's media, in a Level that the map loads the level being edited into. With
    // a campaign, the editor works on its levels: campaign->open has opened one into edit.
    Editor(LevelEdit &edit, Level &media, EditedCampaign *campaign = nullptr);
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;

    // A key press: an Allegro scancode, the shift flags held (KB_CTRL_FLAG, KB_ALT_FLAG,
    // KB_SHIFT_FLAG) and the character it types, for a prompt.
    Command key(int scancode, int shifts, int character = 0);
    // The window's close button: quits, or asks first when there are unsaved changes.
    Command close_requested();

    void mouse_move(int x, int y);
    // With Shift a drag paints a rectangle, with Ctrl it selects one.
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
    // The question over the map that the keys answer, if any.
    using Question = FileCommands::Question;
    Question question() const { return files_.question(); }
    // A question is up: unsaved changes, a file to replace, one changed on disk, a recovery copy.
    bool asking_to_quit() const { return files_.asking(); }
    // A prompt for a path is up.
    const TextPrompt *prompt() const { return files_.prompt(); }
    bool showing_keys() const { return showing_keys_; }
    const std::string &message() const { return message_.text; }
    // The search's answer for the level as it is; empty when there is none.
    Message verdict() const { return search_.verdict(); }
    const RegionTool &regions() const { return regions_; }
    // The campaign the editor works on, or null.
    const EditedCampaign *campaign() const { return campaign_; }
    // The column under the pointer, for Command::PLAY_HERE.
    size_t play_column() const { return play_column_; }
    const std::vector<FoundProblem> &problems();
    bool searching() const { return search_.running(); }

private:
    bool over_map(int x, int y) const { return x >= 0 && x < WIDTH && y >= 0 && y < MAP_HEIGHT; }
    size_t column_at(int x) const { return scroll_ + static_cast<size_t>(x / TILE_SIZE); }
    size_t max_scroll() const;

    // The cell under a point, the point first brought inside the map: where a rectangle's
    // corner goes when the pointer leaves the map during its drag.
    int row_within(int y) const;
    size_t column_within(int x) const;

    Command control_key(int scancode, int shifts);
    Command plain_key(int scancode);
    Command escape();
    Command carry_out(FileCommands::Outcome outcome);
    void paint_to(int x, int y);
    void pick(int x, int y);
    void next_problem();
    void say(const Message &message);
    void draw_map_marks(BITMAP *buffer);
    // What the file line calls the level: its path, or its place in the campaign.
    std::string level_label() const;

    LevelEdit &edit_;
    EditedCampaign *campaign_;
    MapView map_;
    Painter painter_;
    LiveChecks checks_;
    Search search_;
    Panel panel_;
    FileCommands files_;
    RegionTool regions_;

    size_t scroll_ = 0;
    char brush_;
    bool grid_ = false;
    bool showing_keys_ = false;

    int pointer_x_ = -1;
    int pointer_y_ = -1;
    // The button that paints while it is held.
    Button paint_button_ = LEFT;
    size_t play_column_ = 0;

    Message message_;
    // The message is the search's answer, taken back once the level changes.
    bool message_is_answer_ = false;
};

#endif
