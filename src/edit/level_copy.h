#ifndef EDIT_LEVEL_COPY_H
#define EDIT_LEVEL_COPY_H

class Level;
class LevelEdit;

// Loads the level as it is being edited into a Level, from the rows held in memory
// (Level::load_rows), so that the game's own loader places its markers, with the marker set the
// level has now (LevelEdit::marker_set_in_play): what play-tests and searches play.
void load_edited_level(const LevelEdit &edit, Level &level);

#endif
