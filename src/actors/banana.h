#ifndef ACTORS_BANANA_H
#define ACTORS_BANANA_H

// A banana: lying in the level where the level file put it, flying after a throw, or lying as a
// trap once a thrown one has landed. The level reads thrown, landed and img directly.
class Banana {
public:
    // One frame of flight. Returns 1 in the call in which the banana comes to rest.
    int update(char (*env)[3]);

    void set_position(int new_x, int new_y)
    {
        x = new_x;
        y = new_y;
    }
    int get_x() const { return x; }
    int get_y() const { return y; }

    int vel_y = 0;  // positive is up
    int x = 0;
    int y = 0;
    char img = 'B';
    bool thrown = false;
    bool landed = false;
};

#endif
