/*
 * Builds the list of file names that a campaign may replace and answers lookups in it. The names
 * come from the level order, the companion rule of the level checks and the media table, so a new
 * level or media entry there appears here without a change.
 */
#include "campaign/data_files.h"

#include <algorithm>
#include <cstring>

#include "analysis/level_check.h"
#include "core/level_order.h"
#include "media/media_table.h"

const char CAMPAIGN_TEXT[] = "campaign.txt";

namespace {

// The name without the media/ folder the game opens it in.
std::string bare_name(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::vector<DataFile> make_data_files()
{
    std::vector<DataFile> files;
    for (const char *path : LEVEL_FILES) {
        const std::string level = bare_name(path);
        const std::string companion = level_check::companion_path(level);
        files.push_back({level, DataKind::LEVEL, companion});
        files.push_back({companion, DataKind::COMPANION, level});
    }
    // The media table names a file once for each load: the air image is loaded twice.
    for (const MediaFile &media : MEDIA_TABLE) {
        // A name already listed is skipped, so it keeps its first place and kind. Names must stay
        // unique, as each becomes one link in a play folder.
        const std::string name = media_file_name(media);
        const bool listed = std::any_of(files.begin(), files.end(),
                                        [&](const DataFile &file) { return file.name == name; });
        if (!listed) {
            const DataKind kind =
                media.kind == MediaKind::SOUND ? DataKind::SOUND : DataKind::IMAGE;
            files.push_back({name, kind, ""});
        }
    }
    return files;
}

}  // namespace

const std::vector<DataFile> &game_data_files()
{
    // Built at the first call and not changed afterwards, so pointers into it, such as those from
    // find_data_file, stay valid while the program runs.
    static const std::vector<DataFile> files = make_data_files();
    return files;
}

const DataFile *find_data_file(const std::string &name)
{
    for (const DataFile &file : game_data_files()) {
        if (file.name == name) {
            return &file;
        }
    }
    return nullptr;
}

bool is_campaign_file(const std::string &name)
{
    return name == CAMPAIGN_TEXT || find_data_file(name) != nullptr;
}
