/*
 * Holds a level's rows and marker set with their undo history, and saves them to the level file,
 * its companion and a recovery copy. Edits run from the region tools through paint to record,
 * which has apply make the change and then files it in the open stroke or as its own step; undo
 * and redo go through the same apply. Step ids tell whether the level differs from its last save,
 * file stamps whether someone else wrote the files. Opening and recovering replace rows directly,
 * so they must clear the history, whose changes fit only the rows they were made on.
 */
#include "edit/level_edit.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "analysis/level_check.h"
#include "files/atomic_file.h"
#include "files/regular_file.h"

namespace {

// What a companion file written afresh has after its marker set, as the shipped ones do.
const char NEW_COMPANION_END[] = "|\n";
// What a new level file has after its rows.
const char NEW_LEVEL_END[] = "\n";
// The saved step of a recovered level: none of the history's steps.
const unsigned long RECOVERED_ID = ULONG_MAX;

// Compares the two as sets, so order and repeats do not matter: "CBB" lists exactly "BC". The
// second loop catches a marker that is used but missing from the list.
bool lists_exactly(const std::string &listed, const std::string &used)
{
    for (char c : listed) {
        if (used.find(c) == std::string::npos) {
            return false;
        }
    }
    for (char c : used) {
        if (listed.find(c) == std::string::npos) {
            return false;
        }
    }
    return true;
}

// Each character shown for a sentence: printable ones in quotes, the others by their code.
std::string shown_codes(const std::string &codes)
{
    std::string text;
    for (char c : codes) {
        if (!text.empty()) {
            text += ' ';
        }
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            text += std::string("'") + c + "'";
        } else {
            text += "byte " + std::to_string(u);
        }
    }
    return text;
}

}  // namespace

// ---------------------------------------------------------------- opening

LevelEdit::LevelEdit()
{
    start_new_level();
}

bool LevelEdit::open(const std::string &path)
{
    const LevelRead read = read_level_file(path, file_);
    const bool readable = read.found || read.missing;
    is_new_ = read.missing;
    recovered_ = false;
    unreadable_.clear();
    if (readable) {
        path_ = path;
        notes_ = read.notes;
        level_stamp_ = read.level_stamp;
        companion_stamp_ = read.companion_stamp;
        note_companion();
        note_links();
    } else {
        // Only a file that does not exist may become a new level under its name: a save would
        // replace what could not be read.
        path_.clear();
        unreadable_ = read.notes.front();
        notes_ = {unreadable_ + "; the level shown is a new one with no file name"};
        file_ = LevelFile();
        level_stamp_ = FileStamp();
        companion_stamp_ = FileStamp();
    }
    if (!read.found) {
        start_new_level();
    }
    listed_ = file_.marker_set;
    // The history goes first: current_id is 0 once done_ is empty, and that is the id an unchanged
    // level must match.
    forget_history();
    saved_id_ = current_id();
    ++revision_;
    return readable;
}

void LevelEdit::start_new()
{
    path_.clear();
    file_ = LevelFile();
    start_new_level();
    notes_.clear();
    unreadable_.clear();
    listed_.clear();
    is_new_ = true;
    recovered_ = false;
    level_stamp_ = FileStamp();
    companion_stamp_ = FileStamp();
    forget_history();
    saved_id_ = current_id();
    ++revision_;
}

bool LevelEdit::open_copy(const std::string &source, const std::string &path)
{
    if (!open(source)) {
        return false;
    }
    // The file at path is not there: nothing a save would overwrite, no link to follow.
    path_ = path;
    // The stamps must be those of the target, not those of source that open has just taken, or the
    // first save would compare the wrong files.
    level_stamp_ = stamp_of(path);
    companion_stamp_ = stamp_of(companion_path(path));
    notes_ = {"a copy of " + source + ": the first save puts it into " + path};
    is_new_ = true;
    return true;
}

// Needed whenever rows are replaced without record: old changes name rows and columns that may be
// gone, and the start may have moved. next_id_ keeps counting, so ids are not reused within one
// LevelEdit.
void LevelEdit::forget_history()
{
    done_.clear();
    undone_.clear();
    stroke_ = Step();
    stroke_open_ = false;
    start_known_ = false;
}

// A pack of levels may hold links to anything: say at once where a save will not go.
void LevelEdit::note_links()
{
    const std::string companion = companion_path(path_);
    for (const std::string &file : {path_, companion}) {
        std::string why;
        if (!file.empty() && !writes_stay_in_folder(path_, file, why)) {
            notes_.push_back(why + "; saving there is refused");
        }
    }
}

// Sets only the rows and the text after them; a caller that wants the marker set and companion
// text gone must reset file_ first.
void LevelEdit::start_new_level()
{
    for (int r = 0; r < MAP_ROWS; ++r) {
        char code = TILE_AIR;
        if (r == NEW_GROUND_TOP_ROW) {
            code = TILE_GROUND_TOP;
        } else if (r == NEW_GROUND_ROW) {
            code = TILE_GROUND;
        }
        file_.rows[r].assign(NEW_WIDTH, code);
    }
    file_.after_rows = NEW_LEVEL_END;
}

// A companion that lists what is no marker changes the game's map: say that a save lists only
// the markers.
void LevelEdit::note_companion()
{
    std::string strangers;
    for (char c : file_.marker_set) {
        if (!is_marker(c) && strangers.find(c) == std::string::npos) {
            strangers += c;
        }
    }
    if (!strangers.empty()) {
        notes_.push_back("the companion lists " + shown_codes(strangers) +
                         ", no markers: saving lists only the markers the level uses");
    }
    if (!file_.marker_set.empty() && file_.after_markers.empty()) {
        notes_.push_back("the companion's marker list is not ended by '|': saving ends it");
    }
}

// ---------------------------------------------------------------- the map

size_t LevelEdit::width() const
{
    size_t widest = 0;
    for (const std::string &row : file_.rows) {
        widest = row.size() > widest ? row.size() : widest;
    }
    return widest;
}

bool LevelEdit::inside(int r, size_t column) const
{
    return r >= 0 && r < MAP_ROWS && column < file_.rows[r].size();
}

bool LevelEdit::find_start(int &r, size_t &column) const
{
    // The place remembered by paint saves a search. Otherwise the rows are searched from the top,
    // and r and column keep their values when nothing is found.
    if (start_known_) {
        r = start_row_;
        column = start_column_;
        return start_row_ >= 0;
    }
    for (int k = 0; k < MAP_ROWS; ++k) {
        const std::string &row = file_.rows[k];
        const void *found = memchr(row.data(), TILE_START, row.size());
        if (found) {
            r = k;
            column = static_cast<size_t>(static_cast<const char *>(found) - row.data());
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- changes

void LevelEdit::set_cell(int r, size_t column, char code)
{
    char &cell = file_.rows[r][column];
    // Both cases count: overwriting a start and, in undo or redo, bringing one back. find_start
    // then searches again.
    if (cell == TILE_START || code == TILE_START) {
        start_known_ = false;
    }
    cell = code;
}

// Recorded changes reach the rows here, whether made, undone or redone. revision_ goes up per
// change, so a stroke of five changes raises it by five.
void LevelEdit::apply(const Change &change, bool forward)
{
    ++revision_;
    std::string &row = file_.rows[change.row];
    switch (change.kind) {
    case Change::CELL:
        set_cell(change.row, change.column, forward ? change.after : change.before);
        break;
    case Change::GROW:
        // Painting column 104 of a 100-cell row records column 100 and length 105: forward, the
        // row gains five air cells; backward, it is cut to 100. The cut loses no work, because
        // undo has already taken back the later paints there.
        row.resize(forward ? change.length : change.column, TILE_AIR);
        break;
    case Change::LIST:
        if (forward) {
            listed_ += change.after;
        } else {
            listed_.erase(listed_.rfind(change.after), 1);
        }
        break;
    case Change::SHRINK:
        if (change.before == TILE_START) {
            start_known_ = false;
        }
        if (forward) {
            row.resize(change.column);
        } else {
            row.push_back(change.before);
        }
        break;
    }
}

// Applies a change first, then stores it. Outside a stroke each call makes a separate step, so
// callers that need growth, listing and painting undone together open a stroke around them.
void LevelEdit::record(const Change &change)
{
    // A marker painted is meant as one: it is listed in the same step.
    if (change.kind == Change::CELL && is_marker(change.after) &&
        listed_.find(change.after) == std::string::npos) {
        // The nested call goes no deeper, as a LIST change does not pass the test above.
        record({Change::LIST, 0, change.after, 0, 0, 0});
    }
    apply(change, true);
    if (stroke_open_) {
        stroke_.changes.push_back(change);
        return;
    }
    Step step;
    step.id = next_id_++;
    step.changes.push_back(change);
    done_.push_back(std::move(step));
    undone_.clear();
}

void LevelEdit::begin_stroke()
{
    // A stroke left open is finished rather than lost: its cells are already in the rows and need
    // a step to undo them.
    end_stroke();
    stroke_ = Step();
    stroke_open_ = true;
}

void LevelEdit::end_stroke()
{
    if (!stroke_open_) {
        return;
    }
    stroke_open_ = false;
    // A stroke that changed nothing leaves no step and keeps the redo steps.
    if (stroke_.changes.empty()) {
        return;
    }
    stroke_.id = next_id_++;
    // The step may stay in the history as long as the level is open, so spare capacity is given
    // back.
    stroke_.changes.shrink_to_fit();
    done_.push_back(std::move(stroke_));
    stroke_ = Step();
    undone_.clear();
}

// Every shorter row of the map grows, not just the painted one. Of rows 100, 103 and 110 cells
// long, grow_to(105) records changes for the first two.
void LevelEdit::grow_to(size_t length)
{
    for (int r = 0; r < MAP_ROWS; ++r) {
        const size_t old_length = file_.rows[r].size();
        if (old_length < length) {
            record({Change::GROW, 0, 0, r, old_length, length});
        }
    }
}

void LevelEdit::paint(int r, size_t column, char code)
{
    // Cells off the map are dropped silently, so the region tools may pass them. The test must
    // come before grow_to, which sets no limit of its own.
    if (r < 0 || r >= MAP_ROWS || column >= level_check::MAX_ROW_CELLS) {
        return;
    }
    if (column >= file_.rows[r].size()) {
        grow_to(column + 1);
    }
    // Painting a start forgets where the start was: remember it first.
    const bool start_was_known = start_known_;
    const int old_start_row = start_row_;
    const size_t old_start_column = start_column_;
    const char before = file_.rows[r][column];
    if (before != code) {
        record({Change::CELL, before, code, r, column, 0});
    }
    if (code != TILE_START) {
        return;
    }
    // With the old place known, one cell is cleared. Otherwise the level may hold several starts,
    // so all rows are searched.
    if (start_was_known) {
        if (old_start_row >= 0 && (old_start_row != r || old_start_column != column)) {
            record({Change::CELL, TILE_START, TILE_AIR, old_start_row, old_start_column, 0});
        }
    } else {
        clear_other_starts(r, column);
    }
    // Set last, since the records above make set_cell forget it. By now the one start left is at r
    // and column.
    start_known_ = true;
    start_row_ = r;
    start_column_ = column;
}

// The level keeps one start: every other 'S' becomes air.
void LevelEdit::clear_other_starts(int r, size_t column)
{
    for (int k = 0; k < MAP_ROWS; ++k) {
        const std::string &row = file_.rows[k];
        size_t c = 0;
        // record overwrites a cell without resizing the row, so row stays valid during the search.
        // c moves past each hit, the kept one included.
        while (c < row.size()) {
            const void *found = memchr(row.data() + c, TILE_START, row.size() - c);
            if (!found) {
                break;
            }
            c = static_cast<size_t>(static_cast<const char *>(found) - row.data());
            if (k != r || c != column) {
                record({Change::CELL, TILE_START, TILE_AIR, k, c, 0});
            }
            ++c;
        }
    }
}

void LevelEdit::add_column()
{
    end_stroke();
    begin_stroke();
    for (int r = 0; r < MAP_ROWS; ++r) {
        const size_t length = file_.rows[r].size();
        if (length < level_check::MAX_ROW_CELLS) {
            record({Change::GROW, 0, 0, r, length, length + 1});
        }
    }
    end_stroke();
}

void LevelEdit::remove_column()
{
    end_stroke();
    begin_stroke();
    for (int r = 0; r < MAP_ROWS; ++r) {
        const std::string &row = file_.rows[r];
        // An empty row has no last cell, and row.size() - 1 would wrap to a huge number.
        if (!row.empty()) {
            record({Change::SHRINK, row.back(), 0, r, row.size() - 1, 0});
        }
    }
    end_stroke();
}

// ---------------------------------------------------------------- regions

CellRect CellRect::between(int row0, size_t column0, int row1, size_t column1)
{
    CellRect rect;
    rect.top = std::min(row0, row1);
    rect.bottom = std::max(row0, row1);
    rect.left = std::min(column0, column1);
    rect.right = std::max(column0, column1);
    return rect;
}

void LevelEdit::fill(int row0, size_t column0, int row1, size_t column1, char code)
{
    begin_stroke();
    // Painting 'S' over the whole rectangle would turn each earlier cell into air as the start
    // moved on, so only one cell is painted.
    if (code == TILE_START) {
        paint(row1, column1, code);
    } else {
        const CellRect rect = CellRect::between(row0, column0, row1, column1);
        for (int r = std::max(rect.top, 0); r <= rect.bottom && r < MAP_ROWS; ++r) {
            for (size_t c = rect.left; c <= rect.right && c < level_check::MAX_ROW_CELLS; ++c) {
                paint(r, c, code);
            }
        }
    }
    end_stroke();
}

CellBlock LevelEdit::copy(const CellRect &rect) const
{
    CellBlock block;
    for (int r = std::max(rect.top, 0); r <= rect.bottom && r < MAP_ROWS; ++r) {
        const std::string &row = file_.rows[r];
        // Each row starts as air at full width, then takes what the level has. Columns 98 to 103
        // of a 100-cell row give six cells, two copied and four left as air, so the block's rows
        // share one length.
        std::string cells(rect.columns(), TILE_AIR);
        // Past the row's end, row.copy would throw and row.size() - rect.left would wrap.
        if (rect.left < row.size()) {
            row.copy(&cells[0], std::min(cells.size(), row.size() - rect.left), rect.left);
        }
        block.rows.push_back(std::move(cells));
    }
    return block;
}

void LevelEdit::cut(const CellRect &rect)
{
    begin_stroke();
    for (int r = std::max(rect.top, 0); r <= rect.bottom && r < MAP_ROWS; ++r) {
        // Stopping at the row's end keeps paint from growing rows: columns 98 to 103 of a 100-cell
        // row clear only 98 and 99.
        const size_t end = std::min(rect.right + 1, file_.rows[r].size());
        for (size_t c = rect.left; c < end; ++c) {
            paint(r, c, TILE_AIR);
        }
    }
    end_stroke();
}

void LevelEdit::paste(const CellBlock &block, int r, size_t column)
{
    begin_stroke();
    // Rows above the map still reach paint, which drops them, so a block placed at row -1 shows
    // from its second row.
    for (size_t k = 0; k < block.rows.size() && r + static_cast<long>(k) < MAP_ROWS; ++k) {
        const std::string &cells = block.rows[k];
        for (size_t c = 0; c < cells.size() && column + c < level_check::MAX_ROW_CELLS; ++c) {
            // Air in the block overwrites too. If the block holds several starts, the last one
            // painted stays, since each clears the one before.
            paint(r + static_cast<int>(k), column + c, cells[c]);
        }
    }
    end_stroke();
}

bool LevelEdit::undo()
{
    end_stroke();
    if (done_.empty()) {
        return false;
    }
    Step step = std::move(done_.back());
    done_.pop_back();
    // Backwards, because later changes build on earlier ones: a cell painted from B to C to D in
    // one stroke goes back to C, then B. Forwards it would end at C.
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        apply(*change, false);
    }
    undone_.push_back(std::move(step));
    return true;
}

bool LevelEdit::redo()
{
    // Ending a stroke that holds changes clears undone_, so redo then finds nothing.
    end_stroke();
    if (undone_.empty()) {
        return false;
    }
    Step step = std::move(undone_.back());
    undone_.pop_back();
    for (const Change &change : step.changes) {
        apply(change, true);
    }
    done_.push_back(std::move(step));
    return true;
}

size_t LevelEdit::history_changes() const
{
    size_t count = stroke_.changes.size();
    for (const Step &step : done_) {
        count += step.changes.size();
    }
    for (const Step &step : undone_) {
        count += step.changes.size();
    }
    return count;
}

bool LevelEdit::modified() const
{
    // Steps 1 and 2 followed by a save give saved_id_ 2. One undo makes the current id 1, so the
    // level is modified; a redo makes it 2 again. Painting instead of redoing gives step 3, which
    // does not match, though the history is again two steps long. Changes in an open stroke have
    // no id yet and are tested separately.
    return current_id() != saved_id_ || (stroke_open_ && !stroke_.changes.empty());
}

// ---------------------------------------------------------------- saving

std::string LevelEdit::marker_set_to_save() const
{
    std::string used;
    for (char marker : marker_codes()) {
        for (const std::string &row : file_.rows) {
            if (memchr(row.data(), marker, row.size())) {
                used += marker;
                break;
            }
        }
    }
    if (lists_exactly(file_.marker_set, used)) {
        return file_.marker_set;
    }
    // The markers already listed keep their order; new ones follow.
    std::string listed;
    // With "CXB" listed and "BCD" used, this loop keeps "CB", dropping X, and the next appends D,
    // giving "CBD".
    for (char c : file_.marker_set) {
        if (used.find(c) != std::string::npos && listed.find(c) == std::string::npos) {
            listed += c;
        }
    }
    for (char c : used) {
        if (listed.find(c) == std::string::npos) {
            listed += c;
        }
    }
    return listed;
}

std::string LevelEdit::companion_end_to_save() const
{
    return file_.after_markers.empty() ? std::string(NEW_COMPANION_END) : file_.after_markers;
}

bool LevelEdit::write_copy(const std::string &path, std::string &error) const
{
    const std::string markers = marker_set_to_save();
    const LevelPair pair{path, level_pieces(file_), markers, markers, companion_end_to_save()};
    if (!save_level_pair(pair, error)) {
        error = "cannot save " + error;
        return false;
    }
    return true;
}

std::string LevelEdit::marker_set_in_play() const
{
    std::string markers = listed_;
    markers.erase(std::remove(markers.begin(), markers.end(), TILE_AIR), markers.end());
    return markers;
}

bool LevelEdit::refuse_save(const std::string &path, std::string &error) const
{
    if (path.empty()) {
        error = "the level has no file name: Save As (Ctrl+Shift+S) saves it under one";
        return true;
    }
    const std::string companion = companion_path(path);
    std::string why;
    if (!writes_stay_in_folder(path, path, why) ||
        (!companion.empty() && !writes_stay_in_folder(path, companion, why))) {
        error = "cannot save " + why + "; Save As saves the level elsewhere";
        return true;
    }
    return false;
}

std::string LevelEdit::changed_on_disk() const
{
    if (!named()) {
        return std::string();
    }
    const std::string companion = companion_path(path_);
    if (stamp_of(path_) != level_stamp_) {
        return path_ + " was changed on disk since the editor read or saved it";
    }
    if (!companion.empty() && stamp_of(companion) != companion_stamp_) {
        return "the companion " + companion +
               " was changed on disk since the editor read or "
               "saved it";
    }
    return std::string();
}

// A file this save renamed is the editor's own again.
void LevelEdit::restamp(const std::string &path, SaveStep step)
{
    if (step == SaveStep::LEVEL_RENAMED) {
        level_stamp_ = stamp_of(path);
    } else if (step != SaveStep::TEMPORARIES_WRITTEN) {
        companion_stamp_ = stamp_of(companion_path(path));
    }
}

bool LevelEdit::save(std::string &error, bool overwrite_changed)
{
    // The stroke must become a step before write_pair notes current_id, or the level would still
    // count as modified after the save.
    end_stroke();
    if (refuse_save(path_, error)) {
        return false;
    }
    if (!overwrite_changed) {
        const std::string changed = changed_on_disk();
        if (!changed.empty()) {
            error = "not saved: " + changed;
            return false;
        }
    }
    // file_.marker_set is still the list read at opening or written by the last save; the list as
    // painted since is in listed_.
    if (!write_pair(path_, file_.marker_set, error)) {
        return false;
    }
    // Only after a successful save: until then the recovery copy may be the only one on disk with
    // this work.
    drop_saved_recovery();
    return true;
}

bool LevelEdit::save_as(const std::string &path, std::string &error)
{
    end_stroke();
    if (refuse_save(path, error)) {
        return false;
    }
    // The pair on disk at the new name, if any, is the one a killed save must leave loadable.
    LevelFile there;
    read_level_file(path, there);
    if (!write_pair(path, there.marker_set, error)) {
        return false;
    }
    // The work of a recovery copy is saved now, under the new name.
    drop_saved_recovery();
    // Changed only after drop_saved_recovery, which works out the copy's name from path_.
    path_ = path;
    is_new_ = false;
    return true;
}

bool LevelEdit::write_pair(const std::string &path, const std::string &old_markers,
                           std::string &error)
{
    const std::string markers = marker_set_to_save();
    const std::string end = companion_end_to_save();
    const LevelPair pair{path, level_pieces(file_), old_markers, markers, end};
    // restamp runs at each step, not once at the end, so a save under the level's own name that
    // fails halfway does not later take the file it renamed for someone else's change.
    const bool saved = save_level_pair(pair, error, [this, &path](SaveStep step) {
        restamp(path, step);
        if (save_watch_) {
            save_watch_(step);
        }
    });
    if (!saved) {
        error = "cannot save " + error;
        return false;
    }
    // Memory follows the disk only after success. The written list becomes the old one of the next
    // save, and listed_ gains used markers that the companion had missed.
    file_.marker_set = markers;
    file_.after_markers = end;
    listed_ = markers;
    saved_id_ = current_id();
    return true;
}

// ---------------------------------------------------------------- recovery copies

std::string LevelEdit::recovery_path(const std::string &level_path)
{
    static const std::string LEVEL_END = ".lvl";
    static const std::string RECOVERY_END = ".recover.lvl";
    if (level_path.empty()) {
        return "untitled" + RECOVERY_END;
    }
    const size_t size = level_path.size();
    // "media/a.lvl" has 11 characters, so the end is compared from position 7 and "media/a" is
    // kept. A path that is just ".lvl" fails the size test and becomes ".lvl.recover.lvl"; "a.txt"
    // becomes "a.txt.recover.lvl".
    if (size > LEVEL_END.size() &&
        level_path.compare(size - LEVEL_END.size(), std::string::npos, LEVEL_END) == 0) {
        return level_path.substr(0, size - LEVEL_END.size()) + RECOVERY_END;
    }
    return level_path + RECOVERY_END;
}

bool LevelEdit::write_recovery(std::string &path, std::string &error) const
{
    path = recovery_path(path_);
    const std::string markers = marker_set_to_save();
    // A fresh file of the editor's own: a link standing at its name is replaced, never followed.
    LevelPair pair{path, level_pieces(file_), markers, markers, companion_end_to_save()};
    pair.replaces = PendingFile::NAME;
    return save_level_pair(pair, error);
}

std::string LevelEdit::recovery_found() const
{
    if (!named()) {
        return std::string();
    }
    const std::string path = recovery_path(path_);
    return is_regular_file(path) ? path : std::string();
}

bool LevelEdit::recover(std::string &error)
{
    const std::string path = recovery_path(path_);
    LevelFile copy;
    const LevelRead read = read_level_file(path, copy);
    if (!read.found) {
        error = read.notes.empty() ? "cannot read " + path : read.notes.front();
        return false;
    }
    // The rows are the work kept; the marker set stays the one on disk, which the next save
    // lists with the new one while it renames.
    for (int r = 0; r < MAP_ROWS; ++r) {
        file_.rows[r] = std::move(copy.rows[r]);
    }
    file_.after_rows = std::move(copy.after_rows);
    // The copy lists every marker its rows use, as a save does.
    listed_ = copy.marker_set;
    forget_history();
    // Whatever the history does, the level differs from its file until it is saved.
    saved_id_ = RECOVERED_ID;
    recovered_ = true;
    ++revision_;
    return true;
}

void LevelEdit::drop_saved_recovery()
{
    // A recovery copy that was not taken in stays on disk. A failure to remove one is not
    // reported, because the save itself has succeeded.
    if (recovered_) {
        std::string ignored;
        discard_recovery(ignored);
        recovered_ = false;
    }
}

bool LevelEdit::discard_recovery(std::string &error)
{
    const std::string path = recovery_path(path_);
    for (const std::string &file : {path, companion_path(path)}) {
        // A file already gone counts as removed. The level copy goes first; an error there leaves
        // its companion in place too.
        if (unlink(file.c_str()) != 0 && errno != ENOENT) {
            error = "cannot remove " + file + ": " + strerror(errno);
            return false;
        }
    }
    return true;
}
