#ifndef CAMPAIGN_CAMPAIGN_H
#define CAMPAIGN_CAMPAIGN_H

#include <string>
#include <vector>

#include "campaign/campaign_text.h"
#include "campaign/places.h"

// A campaign: a folder holding campaign.txt and any of the game's data files (data_files.h).
// Whatever data file it lacks comes from the shipped media/.
struct Campaign {
    std::string name;  // a campaign name (is_campaign_name)
    std::string dir;   // its folder
    bool shipped = false;
};

// The name of the campaign that a start without a campaign plays: the shipped levels.
extern const char DEFAULT_CAMPAIGN[];

// True when name can be a campaign's: 1 to 64 ASCII letters, digits, '.', '_' and '-', the
// first a letter or a digit. Such a name is safe as a folder name, in a command line and in an
// archive, and "." or ".." or an option never is one.
bool is_campaign_name(const std::string &name);
// That rule in words, for the messages that refuse a name.
extern const char CAMPAIGN_NAME_RULE[];

// The campaign name of a folder given by its path: its last component, with each character that
// a name cannot hold turned into '_', without what comes before its first letter or digit, cut
// to 64 characters; "campaign" when nothing is left.
std::string campaign_name_of_folder(const std::string &folder);

// The campaigns in a folder of campaigns: each entry with a campaign name that is a folder
// holding a campaign.txt, sorted by name. Nothing when the folder is missing.
std::vector<Campaign> campaigns_in(const std::string &dir, bool shipped);

// The player's campaigns, then the shipped ones.
std::vector<Campaign> all_campaigns(const Places &places);

// The campaign that a command line names. An argument with a '/' in it is a folder; any other
// is a campaign name, looked for among the player's campaigns first and then among the shipped
// ones. Returns false, with the reason in error, when there is no such campaign or folder.
bool find_campaign(const Places &places, const std::string &name_or_dir, Campaign &campaign,
                   std::string &error);

#endif
