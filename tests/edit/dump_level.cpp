// Loads a level file with the game's own loader and prints what the game then holds: the
// fifteen rows after the markers are placed, the players, the enemies and the bananas, one a
// line, so that the end-to-end tests can check what the editor saved.
//
//   edit_dump_level LEVEL
//
// Output: "row R CELLS" for each row, "players X Y", then "enemy MARKER X Y" and "banana X Y"
// in the order the loader made them. Run where media/ is.
#include <allegro.h>

#include <cstdio>

#include "core/ticks.h"
#include "world/level.h"

// The program's tick counter, which the loaded level reads and nothing here advances.
volatile int ticks = 0;

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: edit_dump_level LEVEL\n");
        return 2;
    }
    if (allegro_init() != 0) {
        fprintf(stderr, "edit_dump_level: cannot start Allegro\n");
        return 1;
    }
    set_color_depth(24);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0) {
        fprintf(stderr, "edit_dump_level: cannot set a graphics mode: %s\n", allegro_error);
        return 1;
    }
    Level level;
    level.load_level(argv[1]);
    for (int r = 0; r < MAP_ROWS; ++r) {
        printf("row %d %s\n", r, level.rows[r].c_str());
    }
    printf("players %d %d\n", level.players[0].get_x(), level.players[0].get_y());
    for (const auto &enemy : level.enemies) {
        printf("enemy %c %d %d\n", enemy->img, enemy->get_x(), enemy->get_y());
    }
    for (const Banana &banana : level.bananas) {
        printf("banana %d %d\n", banana.get_x(), banana.get_y());
    }
    return 0;
}
END_OF_MAIN()
