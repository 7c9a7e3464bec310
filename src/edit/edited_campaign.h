#ifndef EDIT_EDITED_CAMPAIGN_H
#define EDIT_EDITED_CAMPAIGN_H

#include <string>

#include "campaign/places.h"

class LevelEdit;

// The player's own campaign that the editor works on (peelrun-edit --campaign NAME): the folder
// $XDG_DATA_HOME/peelrun/campaigns/NAME and its four levels, in the order a game plays them. A
// level the campaign does not bring opens as a copy of the shipped one (media/ in the working
// directory, as for the game), and its first save puts it into the campaign. The folder and its
// campaign.txt, with the name as the title, are made on the first save into it.
class EditedCampaign {
public:
    // The campaign of that name among the player's, there or not yet; false with the reason
    // when the name can be no campaign's or there is no player's directory.
    bool choose(const std::string &name, std::string &error);
    // The same in a folder of campaigns given, for tests.
    bool choose_in(const std::string &campaigns_dir, const std::string &name, std::string &error);

    const std::string &name() const { return name_; }
    const std::string &dir() const { return dir_; }
    // The level open now, 0 to LEVEL_COUNT - 1.
    int level() const { return level_; }
    // Where the campaign keeps a level, and the shipped level it starts as.
    std::string level_path(int level) const;
    static std::string shipped_path(int level);

    // Opens a level into edit: the campaign's own, or a copy of the shipped one. False, with
    // the reason, when the file there cannot be read; the level open stays then.
    bool open(LevelEdit &edit, int level, std::string &error);
    // Whether a path is one of the campaign's levels.
    bool holds(const std::string &path) const;
    // Makes the folder and its campaign.txt where they are missing, before a save into it; made
    // says what was made, "" when nothing was. False with the reason when they cannot be made.
    bool prepare_save(std::string &made, std::string &error) const;

private:
    std::string name_;
    std::string dir_;
    int level_ = 0;
};

#endif
