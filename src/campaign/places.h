#ifndef CAMPAIGN_PLACES_H
#define CAMPAIGN_PLACES_H

#include <string>

// Where campaigns are found and played.
//
// The player's directory is $XDG_DATA_HOME/peelrun, or ~/.local/share/peelrun when XDG_DATA_HOME
// is unset, empty or relative (as the XDG base directories say). It holds
//   campaigns/NAME/   the player's own campaigns
//   play/NAME/        the working directory of each campaign but the default: the game runs
//                     there, writes its screenshots there, and reads media/, a folder of links
//                     made afresh at every start
//   media             the default campaign's data: a link to the shipped media/
// and the default campaign runs in the player's directory itself, as the game always has.
//
// The shipped data is the game's own media/ and a folder of campaigns laid out as the player's:
// <prefix>/share/games/peelrun/{media,campaigns} installed, {media,campaigns} in the source
// tree.
struct Places {
    std::string player_dir;
    std::string shipped_media;
    std::string shipped_campaigns;

    std::string user_campaigns() const { return player_dir + "/campaigns"; }
    std::string play_dir(const std::string &name) const { return player_dir + "/play/" + name; }
};

// The player's directory as the environment gives it; empty when neither XDG_DATA_HOME nor HOME
// gives one, and then error says so.
std::string player_dir_from_environment(std::string &error);

#endif
