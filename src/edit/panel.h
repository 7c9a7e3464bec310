#ifndef EDIT_PANEL_H
#define EDIT_PANEL_H

#include <cstddef>
#include <string>
#include <vector>

#include "edit/message.h"

struct BITMAP;
struct Brush;
class Level;
class LevelEdit;
class LiveChecks;
class Search;
class TextPrompt;

// The panel below the map: the palette, the brush, the cell under the pointer and the width,
// the file, the checks' verdict, the message, the search's progress and the keys; and the
// question asked before quitting with unsaved changes.
class Panel {
public:
    // What the panel shows that the editor's input decides.
    struct Shown {
        char brush = 0;
        bool on_map = false;  // the pointer is over the map, at cell (column, row)
        size_t column = 0;
        int row = 0;
        size_t scroll = 0;
        std::string level;  // what the file line calls the level
        Message message;
    };

    Panel(const LevelEdit &edit, const Level &media, const LiveChecks &checks,
          const Search &search);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    // The palette's row, where a click picks a brush or nothing; the brush whose box is at the
    // point, or null.
    static bool in_palette(int x, int y);
    static const Brush *brush_at(int x, int y);

    // Draws the panel under the map, unless buffer shows it as it is already.
    void draw(BITMAP *buffer, const Shown &shown);
    // Something else drew into the buffer: the next draw copies the panel whole.
    void forget_drawn() { shown_in_ = nullptr; }

    // A question over the map: its first line, then its answers' keys, in a box.
    static void draw_question(BITMAP *buffer, const std::vector<std::string> &lines);
    // A prompt over the map: its question, the line typed with its cursor, and the names Tab
    // listed or what it said. enter_does says what Enter does with the line.
    static void draw_prompt(BITMAP *buffer, const TextPrompt &prompt,
                            const std::string &enter_does);
    // Every key of the editor, over the map (F1).
    static void draw_keys(BITMAP *buffer);

private:
    struct Text {
        std::string brush, cell, width, file, check, search;
        Message::Tone check_tone = Message::GOOD;
        // The search's answer for the level as it is, and what follows from it.
        Message verdict;
        std::string verdict_note;
        int search_frames = -1;  // frames searched, or -1 with no search running
        std::string key() const;
    };
    Text text_of(const Shown &shown) const;
    void draw_palette(BITMAP *panel, char brush, const Text &text) const;
    void draw_status(BITMAP *panel, const Message &message, const Text &text) const;

    const LevelEdit &edit_;
    const Level &media_;
    const LiveChecks &checks_;
    const Search &search_;
    // The panel as last drawn, what it showed, and the buffer it was last copied into.
    BITMAP *picture_ = nullptr;
    std::string key_;
    const BITMAP *shown_in_ = nullptr;
};

#endif
