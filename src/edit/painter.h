#ifndef EDIT_PAINTER_H
#define EDIT_PAINTER_H

#include <cstddef>

class LevelEdit;

// A stroke of the brush on the level being edited: every cell on the way from the last one
// painted, so that a quick drag leaves no gaps, all of it one step of the history.
class Painter {
public:
    explicit Painter(LevelEdit &edit) : edit_(edit) {}

    // Starts a stroke (ending any that is open); the first cell painted starts the way.
    void start();
    // Paints the way from the last cell painted to this one with code.
    void paint_to(int row, size_t column, char code);
    // The pointer left the map: the way back in starts afresh where it comes in.
    void leave_map() { has_last_cell_ = false; }
    // Ends the stroke, if one is open.
    void stop();
    bool painting() const { return painting_; }

private:
    LevelEdit &edit_;
    bool painting_ = false;
    // The cell painted last, when one has been painted since the pointer came over the map.
    bool has_last_cell_ = false;
    int last_row_ = 0;
    size_t last_column_ = 0;
};

#endif
