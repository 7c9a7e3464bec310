#ifndef TOOLS_MKMEDIA_PREVIEW_H
#define TOOLS_MKMEDIA_PREVIEW_H

#include <string>

// Draws a small scene of the game from the images in media_dir, with the game's own media
// store and its head-up display texts, and saves it as a TGA: a quick look at how the art works
// together at the game's size. False with a message on failure.
bool draw_preview(const std::string &media_dir, const std::string &out_path, std::string &error);

#endif
