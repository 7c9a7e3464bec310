#include "edit/level_edit.h"

#include <cstring>

#include "analysis/level_check.h"
#include "files/atomic_file.h"

namespace {

// What a companion file written afresh has after its marker set, as the shipped ones do.
const char NEW_COMPANION_END[] = "|\n";
// What a new level file has after its rows.
const char NEW_LEVEL_END[] = "\n";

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

void LevelEdit::open(const std::string &path)
{
    path_ = path;
    const LevelRead read = read_level_file(path, file_);
    notes_ = read.notes;
    is_new_ = read.missing;
    if (!read.found) {
        start_new_level();
    }
    note_companion();
    done_.clear();
    undone_.clear();
    stroke_ = Step();
    stroke_open_ = false;
    saved_id_ = current_id();
    start_known_ = false;
    ++revision_;
}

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
    if (cell == TILE_START || code == TILE_START) {
        start_known_ = false;
    }
    cell = code;
}

void LevelEdit::apply(const Change &change, bool forward)
{
    ++revision_;
    std::string &row = file_.rows[change.row];
    switch (change.kind) {
    case Change::CELL:
        set_cell(change.row, change.column, forward ? change.after : change.before);
        break;
    case Change::GROW:
        row.resize(forward ? change.length : change.column, TILE_AIR);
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

void LevelEdit::record(const Change &change)
{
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
    if (stroke_.changes.empty()) {
        return;
    }
    stroke_.id = next_id_++;
    stroke_.changes.shrink_to_fit();
    done_.push_back(std::move(stroke_));
    stroke_ = Step();
    undone_.clear();
}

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
    if (start_was_known) {
        if (old_start_row >= 0 && (old_start_row != r || old_start_column != column)) {
            record({Change::CELL, TILE_START, TILE_AIR, old_start_row, old_start_column, 0});
        }
    } else {
        clear_other_starts(r, column);
    }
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
        if (!row.empty()) {
            record({Change::SHRINK, row.back(), 0, r, row.size() - 1, 0});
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
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        apply(*change, false);
    }
    undone_.push_back(std::move(step));
    return true;
}

bool LevelEdit::redo()
{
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
    return write_files(path, marker_set_to_save(), companion_end_to_save(), error);
}

bool LevelEdit::write_files(const std::string &path, const std::string &markers,
                            const std::string &end, std::string &error) const
{
    const std::string companion_file = level_check::companion_path(path);
    const bool with_companion = !companion_file.empty();
    PendingFile level(PendingFile::DOCUMENT);
    PendingFile companion(PendingFile::DOCUMENT);
    const bool saved =
        level.write(path, level_pieces(file_), error) &&
        (!with_companion || companion.write(companion_file, {markers, end}, error)) &&
        level.commit(error) && (!with_companion || companion.commit(error));
    if (!saved) {
        error = "cannot save " + error;
    }
    return saved;
}

bool LevelEdit::save(std::string &error)
{
    end_stroke();
    const std::string markers = marker_set_to_save();
    const std::string end = companion_end_to_save();
    if (!write_files(path_, markers, end, error)) {
        return false;
    }
    file_.marker_set = markers;
    file_.after_markers = end;
    saved_id_ = current_id();
    return true;
}
