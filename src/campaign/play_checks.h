#ifndef CAMPAIGN_PLAY_CHECKS_H
#define CAMPAIGN_PLAY_CHECKS_H

#include <string>
#include <vector>

// The checks before a campaign is played, packed or installed, on what its folder brings:
// - campaign.txt is there and reads well (campaign_text.h);
// - every level file through the level checks that lvlcheck runs, with the companion beside it:
//   a level comes with its own companion, and a companion without its level is a problem too,
//   since the shipped level's markers are not the campaign's;
// - every image and sound through the media checks the game runs before it decodes one
//   (tga_check.h, wav_check.h), a regular file of at most MAX_MEDIA_BYTES.
// The shipped files are not checked: they are the game's own.
//
// Returns every problem as a line, "file:row:column: what is wrong" (rows and columns counted
// from 1 as lvlcheck counts them) or "file: what is wrong" where there is no place; none when the
// campaign can be played. The files are named dir/NAME, or NAME alone when dir is empty.
std::vector<std::string> check_campaign(const std::string &dir);

#endif
