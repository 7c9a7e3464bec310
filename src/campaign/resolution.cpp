/*
 * Pairs each data file with the path it will be read from, looking only at whether something
 * stands in the campaign's folder. A shipped path is not tested for existence.
 */
#include "campaign/resolution.h"

#include "campaign/folder.h"

std::vector<ResolvedFile> resolve_campaign(const std::string &campaign_dir,
                                           const std::string &shipped_media)
{
    std::vector<ResolvedFile> resolved;
    for (const DataFile &file : game_data_files()) {
        const std::string own = campaign_dir + "/" + file.name;
        if (stands_at(own)) {
            // The pointer refers to the lasting list of game_data_files, so it outlives this loop.
            resolved.push_back({&file, own, true});
        } else {
            resolved.push_back({&file, shipped_media + "/" + file.name, false});
        }
    }
    return resolved;
}
