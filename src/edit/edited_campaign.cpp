/*
 * Maps a campaign name to a folder and its levels to paths in it, and decides whether a level is
 * read from there or copied from the shipped files. choose() or choose_in() must succeed first,
 * since the other methods build their paths from dir_. open() writes nothing into the campaign
 * itself, so prepare_save() has to come before the first save.
 */
#include "edit/edited_campaign.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "campaign/campaign.h"
#include "campaign/campaign_text.h"
#include "campaign/data_files.h"
#include "campaign/folder.h"
#include "campaign/play_dir.h"
#include "core/level_order.h"
#include "edit/level_edit.h"
#include "files/atomic_file.h"

namespace {

// Who made the campaign, as campaign.txt must say: the login name, or "unknown".
std::string author()
{
    // An empty USER counts as unset, and the user database is asked next.
    const char *user = getenv("USER");
    if (user != nullptr && *user != '\0') {
        return user;
    }
    const passwd *entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_name != nullptr && *entry->pw_name != '\0' ? entry->pw_name
                                                                                    : "unknown";
}

}  // namespace

bool EditedCampaign::choose(const std::string &name, std::string &error)
{
    const std::string player_dir = player_dir_from_environment(error);
    if (player_dir.empty()) {
        return false;
    }
    Places places;
    places.player_dir = player_dir;
    return choose_in(places.user_campaigns(), name, error);
}

bool EditedCampaign::choose_in(const std::string &campaigns_dir, const std::string &name,
                               std::string &error)
{
    // The name is checked before it becomes part of a path. A refused name leaves name_ and dir_
    // as they were.
    if (!is_campaign_name(name)) {
        error = "\"" + name + "\" is no campaign name: " + CAMPAIGN_NAME_RULE;
        return false;
    }
    name_ = name;
    dir_ = campaigns_dir + "/" + name;
    return true;
}

std::string EditedCampaign::level_path(int level) const
{
    return dir_ + "/" + level_name(level) + ".lvl";
}

std::string EditedCampaign::shipped_path(int level)
{
    // The level indexes the array unchecked, so callers must keep it from 0 to LEVEL_COUNT - 1.
    return LEVEL_FILES[level];
}

bool EditedCampaign::open(LevelEdit &edit, int level, std::string &error)
{
    const std::string path = level_path(level);
    const bool opened =
        stands_at(path) ? edit.open(path) : edit.open_copy(shipped_path(level), path);
    if (!opened) {
        error = edit.unreadable();
        return false;
    }
    // Set only after success, so level() goes on naming the level that is still open when another
    // cannot be read.
    level_ = level;
    return true;
}

bool EditedCampaign::holds(const std::string &path) const
{
    // Paths are compared as text: another spelling of the same file, such as one with "./" in it,
    // does not match.
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        if (path == level_path(level)) {
            return true;
        }
    }
    return false;
}

bool EditedCampaign::prepare_save(std::string &made, std::string &error) const
{
    made.clear();
    if (!stands_at(dir_)) {
        error = make_writable_directory(dir_);
        if (!error.empty()) {
            return false;
        }
        made = dir_;
    }
    const std::string text_path = dir_ + "/" + CAMPAIGN_TEXT;
    if (stands_at(text_path)) {
        return true;
    }
    CampaignInfo info;
    info.title = name_;
    info.author = author();
    const std::string text = campaign_text(info);
    if (!write_file_atomically(text_path, {text}, error)) {
        error = "cannot write " + error;
        return false;
    }
    // With both made, this reads "DIR with DIR/..."; when the folder was already there, it is the
    // text file's path alone.
    made += (made.empty() ? "" : " with ") + text_path;
    return true;
}
