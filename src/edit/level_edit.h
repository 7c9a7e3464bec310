#ifndef EDIT_LEVEL_EDIT_H
#define EDIT_LEVEL_EDIT_H

#include <cstddef>
#include <string>
#include <vector>

#include "edit/level_file.h"
#include "edit/level_save.h"

// The rectangle of cells between two corner cells, given either way round.
struct CellRect {
    int top = 0;
    int bottom = 0;
    size_t left = 0;
    size_t right = 0;

    static CellRect between(int row0, size_t column0, int row1, size_t column1);
    int rows() const { return bottom - top + 1; }
    size_t columns() const { return right - left + 1; }
};

// Cells copied out of a level, the top row first: rows of one length.
struct CellBlock {
    std::vector<std::string> rows;

    bool empty() const { return rows.empty(); }
    size_t width() const { return rows.empty() ? 0 : rows[0].size(); }
};

// The level being edited: its two files, the changes made to them and the way back. Every
// change is kept as the cells it changed, so undo reaches back to the opening of the level in
// memory that grows with what was changed, not with the size of the level.
//
// A level has exactly one start at most once a start is painted: painting 'S' turns every
// other 'S' into air, in the same step.
class LevelEdit {
public:
    // The level a file that does not exist yet starts as.
    static constexpr size_t NEW_WIDTH = 100;
    static constexpr int NEW_GROUND_TOP_ROW = 13;
    static constexpr int NEW_GROUND_ROW = 14;

    // A level with no file name: the new level, saved only under a name given (Save As).
    LevelEdit();

    // Opens the level file and its companion. A file that does not exist starts a new level
    // under its name. One that exists but cannot be read (no permission, not a regular file, a
    // read error) opens nothing under its name: the level is a new one with no file name, the
    // first note says why, and open returns false. Clears the history.
    bool open(const std::string &path);
    // Starts a new level of air over ground with no file name (Ctrl+N). Clears the history.
    void start_new();
    // Opens the level file source as the level to be saved at path, a file that is not there
    // yet: a campaign's copy of a shipped level. The first save writes it to path. False, as
    // open, when source is there but cannot be read.
    bool open_copy(const std::string &source, const std::string &path);

    // The level file's path; empty for a level with no file name.
    const std::string &path() const { return path_; }
    bool named() const { return !path_.empty(); }
    // The file did not exist: the level is a new one, and nothing went wrong.
    bool is_new() const { return is_new_; }
    // What opening found, one sentence each: a new level, a file that could not be read, rows
    // that the game would read differently, a file that a save will not write through.
    const std::vector<std::string> &notes() const { return notes_; }
    // Why the file that open was given could not be read ("cannot read F: ..."); empty when it
    // could, or did not exist.
    const std::string &unreadable() const { return unreadable_; }

    const std::string &row(int r) const { return file_.rows[r]; }
    // The length of the longest row.
    size_t width() const;
    bool inside(int r, size_t column) const;

    // A stroke is every cell painted between begin and end: one step of the history.
    void begin_stroke();
    // Paints one cell. A cell past the end of its row first grows every row shorter than that
    // with air up to and including the cell's column.
    void paint(int r, size_t column, char code);
    void end_stroke();
    bool in_stroke() const { return stroke_open_; }

    // The region tools, a step each. Cells are painted as paint() paints them: past the end of
    // a row they grow the shorter rows first, and rows beyond the map or cells beyond the
    // longest row allowed are left out.
    //
    // Fills the rectangle between two corner cells with a code. The start, of which a level
    // keeps one, goes to the second corner alone (where a drag ended), and the rest of the
    // rectangle stays as it was.
    void fill(int row0, size_t column0, int row1, size_t column1, char code);
    // The cells of a rectangle; a cell past the end of its row is copied as air.
    CellBlock copy(const CellRect &rect) const;
    // Turns the cells of a rectangle to air; past the end of a row there is nothing to cut.
    void cut(const CellRect &rect);
    // Paints a block with its top left cell at a cell. A start in it moves the level's start.
    void paste(const CellBlock &block, int r, size_t column);

    // One cell of air more, or one cell less, at the end of every row: a step each.
    void add_column();
    void remove_column();

    bool can_undo() const { return !done_.empty(); }
    bool can_redo() const { return !undone_.empty(); }
    // Each takes back, or makes again, one whole step; false when there is none.
    bool undo();
    bool redo();
    // The cells that the steps of the history hold, for the memory they take.
    size_t history_changes() const;

    // Goes up with every change to the cells, undo and redo included, and with every opening:
    // what was worked out from the level holds while it stays the same.
    unsigned long revision() const { return revision_; }

    // Changed since it was opened or last saved (undoing back to that point counts as unchanged).
    bool modified() const;

    // Writes the level file and its companion, each through a temporary file renamed over it,
    // in the order of save_level_pair, so that a save killed at any moment leaves the old level
    // or the new one. Refused when the level has no file name, when either file is a link out
    // of the level's folder, and, unless overwrite_changed, when either file changed on disk
    // since it was opened or last saved (changed_on_disk). On failure the level stays as it is
    // in memory and error says why.
    bool save(std::string &error, bool overwrite_changed = false);
    // Why a save would overwrite what someone else wrote: the file that changed on disk since
    // the level was opened or saved, in a sentence; empty when neither did.
    std::string changed_on_disk() const;
    // Saves the two files under another name, in the same order and with the same refusals but
    // the change on disk (a file at the new name is the caller's to ask about), and goes on
    // editing that file. On failure the level keeps its name and its changes.
    bool save_as(const std::string &path, std::string &error);
    // Writes the same two files under another name, as a save would write them; the level stays
    // modified.
    bool write_copy(const std::string &path, std::string &error) const;
    // Told of every step of the saves that follow, for tests.
    void watch_saves(SaveWatcher watch) { save_watch_ = std::move(watch); }

    // The unsaved work of a level, kept when the editor is stopped: "media/a.lvl" has the level
    // "media/a.recover.lvl" with its companion "media/a.recover.inf" beside it; a level with no
    // file name has "untitled.recover.lvl" in the working directory.
    static std::string recovery_path(const std::string &level_path);
    // Writes the level as it is into its recovery copy; where in path.
    bool write_recovery(std::string &path, std::string &error) const;
    // The recovery copy of this level's file, when there is one on disk; empty otherwise.
    std::string recovery_found() const;
    // Takes the recovery copy's rows and marker set as the level, unsaved, and clears the
    // history; the copy stays on disk until the level is saved.
    bool recover(std::string &error);
    // Removes the recovery copy.
    bool discard_recovery(std::string &error);

    // The marker set as the level has it now, which the map, the checks and the play-tests go
    // by, as the game goes by the companion's: the companion's as opened or last saved, and each
    // marker painted since. A marker that the companion missed when the level was opened stays
    // unlisted, as the game leaves it, until the level is saved.
    const std::string &marker_set() const { return listed_; }
    // The marker set without 'A', which the game's loader would go on replacing without end:
    // what the map, the play-tests and the searches place markers with.
    std::string marker_set_in_play() const;
    // The companion file's first field as the next save writes it: the markers the level uses.
    // A companion that already lists exactly those keeps its own text.
    std::string marker_set_to_save() const;
    // What follows that field: the companion's own '|' and the rest, or "|\n" for a new one.
    std::string companion_end_to_save() const;

    // The start cell, the first 'S' from the top; false when there is none.
    bool find_start(int &r, size_t &column) const;

private:
    struct Change {
        // LIST: a marker painted that the marker set did not list is listed from then on.
        enum Kind : unsigned char { CELL, GROW, SHRINK, LIST };
        Kind kind;
        // CELL: the code before and after. SHRINK: before is the code of the removed cell.
        // LIST: after is the marker.
        char before;
        char after;
        int row;
        // CELL: the cell. GROW: the row's length before. SHRINK: its length after.
        size_t column;
        // GROW: the row's length after.
        size_t length;
    };
    struct Step {
        unsigned long id;
        std::vector<Change> changes;
    };

    void start_new_level();
    void forget_history();
    void note_companion();
    void note_links();
    void record(const Change &change);
    void apply(const Change &change, bool forward);
    void set_cell(int r, size_t column, char code);
    void grow_to(size_t length);
    void clear_other_starts(int r, size_t column);
    bool refuse_save(const std::string &path, std::string &error) const;
    bool write_pair(const std::string &path, const std::string &old_markers, std::string &error);
    void restamp(const std::string &path, SaveStep step);
    // After a save that holds the recovery copy's work: the copy is no longer needed.
    void drop_saved_recovery();
    unsigned long current_id() const { return done_.empty() ? 0 : done_.back().id; }

    std::string path_;
    bool is_new_ = false;
    // The files as opened or last saved, to tell whether anyone else wrote them since.
    FileStamp level_stamp_;
    FileStamp companion_stamp_;
    SaveWatcher save_watch_;
    // The level holds the recovery copy's work: a save replaces the copy.
    bool recovered_ = false;
    std::vector<std::string> notes_;
    std::string unreadable_;
    std::string listed_;
    LevelFile file_;

    std::vector<Step> done_;
    std::vector<Step> undone_;
    Step stroke_;
    bool stroke_open_ = false;
    unsigned long next_id_ = 1;
    unsigned long saved_id_ = 0;
    unsigned long revision_ = 0;

    // Where the one start is, when that is known without looking: set when a start is painted,
    // forgotten when any change touches a start.
    bool start_known_ = false;
    int start_row_ = -1;
    size_t start_column_ = 0;
};

#endif
