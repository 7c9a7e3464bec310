#ifndef CAMPAIGN_PLAY_DIR_H
#define CAMPAIGN_PLAY_DIR_H

#include <string>
#include <vector>

#include "campaign/resolution.h"

// The working directories the game runs in (places.h). Each function returns an empty string
// when it did its work, otherwise one line that says what it could not do.

// Makes a directory and its missing parents, as mkdir -p does, and checks that it can be
// written in.
std::string make_writable_directory(const std::string &dir);

// Makes play_dir/media afresh: a folder with a symbolic link for each data file, named as the
// game opens it, to the absolute path it resolves to. The new folder is filled beside the old
// one and swapped in whole, so that a game already running in play_dir sees the old folder or
// the new one, never half of either; whatever stood at play_dir/media goes.
std::string build_play_media(const std::string &play_dir, const std::vector<ResolvedFile> &files);

// The default campaign's media/ in the player's directory: a link to the shipped media/, made
// when it is missing and pointed there again when it leads elsewhere (an older install) or
// nowhere. A real folder there is the player's own copy of the data: it is left alone, and
// own_copy is set. Anything else there is in the way.
std::string link_shipped_media(const std::string &dir, const std::string &shipped_media,
                               bool &own_copy);

#endif
