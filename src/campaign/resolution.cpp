#include "campaign/resolution.h"

#include <sys/stat.h>

std::vector<ResolvedFile> resolve_campaign(const std::string &campaign_dir,
                                           const std::string &shipped_media)
{
    std::vector<ResolvedFile> resolved;
    for (const DataFile &file : game_data_files()) {
        const std::string own = campaign_dir + "/" + file.name;
        struct stat info = {};
        if (lstat(own.c_str(), &info) == 0) {
            resolved.push_back({&file, own, true});
        } else {
            resolved.push_back({&file, shipped_media + "/" + file.name, false});
        }
    }
    return resolved;
}
