#ifndef CAMPAIGN_RESOLUTION_H
#define CAMPAIGN_RESOLUTION_H

#include <string>
#include <vector>

#include "campaign/data_files.h"

// Where each data file of a campaign comes from: the campaign's folder when anything of that
// name stands in it (also a file that cannot be read, so that the checks report it instead of
// the shipped file standing in for it unseen), otherwise the shipped media/.
struct ResolvedFile {
    const DataFile *file;
    std::string path;  // campaign_dir/NAME or shipped_media/NAME
    bool from_campaign = false;
};

// One entry for each of game_data_files(), in its order.
std::vector<ResolvedFile> resolve_campaign(const std::string &campaign_dir,
                                           const std::string &shipped_media);

#endif
