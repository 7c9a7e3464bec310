// Fuzzes the level editor's files and edits: opening a level and its companion, saving them
// back, what the game then loads, and painting, undo and redo.
//
// An input is a level file, a 0xFF byte, its companion file, another 0xFF byte, then edits: two
// bytes each, the first choosing what to do and the row, the second the column or the code.
// Without a 0xFF byte the whole input is the level file and there is no companion file.
//
// What must hold for every input:
// - a level file of fifteen '|'-ended rows is saved back byte for byte;
// - a saved level opens again as the same rows and saves again to the same bytes;
// - the game's loader, reading the saved files, finds every marker of the map listed: it leaves
//   only tiles, as the editor shows them, and makes an enemy or a banana of each marker;
// - right after a start is painted the map holds exactly one;
// - undoing every step gives back the level as opened, and redoing them all the level as far as
//   the edits took it.
#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/enemy_kinds.h"
#include "edit/level_edit.h"
#include "edit/map_view.h"
#include "tests/fuzz/fuzz_start.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

const unsigned char SEPARATOR = 0xFF;
const char *LEVEL_PATH = "in.lvl";
const char *COMPANION_PATH = "in.inf";
const char *SAVED_PATH = "out.lvl";
const char *AGAIN_PATH = "again.lvl";
// The codes an edit paints: every brush, and a character that has no image.
const char PAINTED[] = "TLWVAEMSB1234Z";

[[noreturn]] void broken(const std::string &what)
{
    fprintf(stderr, "fuzz_edit: %s\n", what.c_str());
    abort();
}

std::string read_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using test::count_of;
using test::rows_of;

void check_round_trip(const LevelEdit &edit, const std::string &level_bytes)
{
    std::string error;
    if (!edit.write_copy(SAVED_PATH, error)) {
        broken("cannot save: " + error);
    }
    size_t bars = 0;
    for (char c : level_bytes) {
        bars += c == '|';
    }
    if (bars >= MAP_ROWS && read_bytes(SAVED_PATH) != level_bytes) {
        broken("a level of fifteen rows is not saved back byte for byte");
    }
    LevelEdit again;
    again.open(SAVED_PATH);
    if (rows_of(again) != rows_of(edit)) {
        broken("the saved level opens as other rows");
    }
    if (!again.write_copy(AGAIN_PATH, error)) {
        broken("cannot save again: " + error);
    }
    if (read_bytes(AGAIN_PATH) != read_bytes(SAVED_PATH) ||
        read_bytes("again.inf") != read_bytes("out.inf")) {
        broken("saving the saved level again changes its files");
    }
}

// The game places every marker of the saved level and leaves the tiles the editor shows.
void check_game_loads(const LevelEdit &edit)
{
    Level level;
    level.load_level(SAVED_PATH);
    size_t enemies = 0;
    size_t bananas = 0;
    for (int r = 0; r < MAP_ROWS; ++r) {
        std::string shown = edit.row(r);
        for (char &c : shown) {
            enemies += find_enemy_kind(c) != nullptr;
            bananas += c == IMG_BANANA;
            c = tile_shown(c);
        }
        if (level.rows[r] != shown) {
            broken("row " + std::to_string(r) + " loads other than the editor shows it");
        }
    }
    if (level.enemies.size() != enemies || level.bananas.size() != bananas) {
        broken("the game does not make an enemy or a banana of every marker");
    }
}

void run_edits(LevelEdit &edit, const std::string &edits)
{
    const std::vector<std::string> opened = rows_of(edit);
    for (size_t i = 0; i + 1 < edits.size(); i += 2) {
        const unsigned char what = static_cast<unsigned char>(edits[i]);
        const unsigned char value = static_cast<unsigned char>(edits[i + 1]);
        const int row = what % MAP_ROWS;
        switch (what / MAP_ROWS % 8) {
        case 0:
            edit.begin_stroke();
            break;
        case 1:
            edit.end_stroke();
            break;
        case 2:
            edit.undo();
            break;
        case 3:
            edit.redo();
            break;
        case 4:
            edit.add_column();
            break;
        case 5:
            edit.remove_column();
            break;
        default: {
            const char code = PAINTED[value % (sizeof PAINTED - 1)];
            edit.paint(row, value % (edit.width() + 3), code);
            if (code == TILE_START && count_of(edit, TILE_START) != 1) {
                broken("painting a start leaves " + std::to_string(count_of(edit, TILE_START)));
            }
            break;
        }
        }
    }
    // The furthest the edits went: what is left to redo, redone.
    edit.end_stroke();
    while (edit.redo()) {
    }
    const std::vector<std::string> edited = rows_of(edit);
    while (edit.undo()) {
    }
    if (rows_of(edit) != opened) {
        broken("undoing every step does not give back the level as opened");
    }
    while (edit.redo()) {
    }
    if (rows_of(edit) != edited) {
        broken("redoing every step does not give back the level as edited");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start(fuzz::Media::TEST);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::InWorkDir in_work_dir;
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t level_end = input.find(static_cast<char>(SEPARATOR));
    const std::string level_bytes = input.substr(0, level_end);
    test::write_file(LEVEL_PATH, level_bytes);
    std::string edits;
    std::remove(COMPANION_PATH);
    if (level_end != std::string::npos) {
        const size_t markers_end = input.find(static_cast<char>(SEPARATOR), level_end + 1);
        test::write_file(COMPANION_PATH, input.substr(level_end + 1, markers_end - level_end - 1));
        if (markers_end != std::string::npos) {
            edits = input.substr(markers_end + 1);
        }
    }

    LevelEdit edit;
    edit.open(LEVEL_PATH);
    check_round_trip(edit, level_bytes);
    check_game_loads(edit);
    run_edits(edit, edits);
    return 0;
}
