#ifndef MEDIA_TOOL_GRAPHICS_H
#define MEDIA_TOOL_GRAPHICS_H

// Starts Allegro for a tool that draws into 24-bit memory bitmaps (mkmedia, playgif). Their
// pixels are laid out after the graphics mode, so a 640 x 480 x 24 window is opened first;
// otherwise red and blue would come out swapped. False, with one line on stderr that starts with
// the program's name, when Allegro or the mode cannot start.
bool start_tool_graphics(const char *program);

#endif
