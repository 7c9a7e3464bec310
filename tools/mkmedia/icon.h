#ifndef TOOLS_MKMEDIA_ICON_H
#define TOOLS_MKMEDIA_ICON_H

#include <string>

// The game's icon at 32, 64 and 128 pixels, drawn from its own tiles and sprites in media_dir:
// at 32 the player on a patch of sky, at 64 the player on the grass with a banana, and at 128
// the same picture with every pixel doubled. Writes out_dir/peelrun-<size>.tga with Allegro's TGA
// writer. False with a message on failure.
bool write_icons(const std::string &media_dir, const std::string &out_dir, std::string &error);

#endif
