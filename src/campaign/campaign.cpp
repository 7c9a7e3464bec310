/*
 * Turns what a player types or what a disk holds into Campaign records. Listing a folder of
 * campaigns filters its entries by name, type and the presence of campaign.txt; the joined list
 * puts the player's folders before the shipped ones, and the lookup takes the first match from it.
 * An argument with a slash bypasses the lists, and its name is derived from the path. Nothing is
 * cached: each lookup by name reads the folders again.
 */
#include "campaign/campaign.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "campaign/data_files.h"
#include "campaign/folder.h"

const char DEFAULT_CAMPAIGN[] = "default";

namespace {

const size_t MAX_NAME_LENGTH = 64;

// Compares plain ranges, so the locale has no say and the bytes of a non-ASCII letter are refused.
bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_name_character(char c)
{
    return is_letter_or_digit(c) || c == '.' || c == '_' || c == '-';
}

bool is_directory(const std::string &path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

const char CAMPAIGN_NAME_RULE[] =
    "1 to 64 letters, digits, '.', '_' and '-', the first a letter or a digit";

bool is_campaign_name(const std::string &name)
{
    return !name.empty() && name.size() <= MAX_NAME_LENGTH && is_letter_or_digit(name[0]) &&
           std::all_of(name.begin(), name.end(), is_name_character);
}

std::string campaign_name_of_folder(const std::string &folder)
{
    std::string path = folder;
    // A trailing slash would leave an empty last component. "/" alone is kept, gives an empty name
    // and ends as "campaign".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name == "." || name == "..") {
        name.clear();
    }
    for (char &c : name) {
        if (!is_name_character(c)) {
            c = '_';
        }
    }
    // When no letter or digit is left, first equals the size, which substr accepts and answers
    // with an empty string. For example, "maps/_My Level!" becomes "_My_Level_" and then
    // "My_Level_".
    const size_t first = std::find_if(name.begin(), name.end(), is_letter_or_digit) - name.begin();
    name = name.substr(first, MAX_NAME_LENGTH);
    return name.empty() ? "campaign" : name;
}

std::vector<Campaign> campaigns_in(const std::string &dir, bool shipped)
{
    std::vector<Campaign> found;
    DIR *listing = opendir(dir.c_str());
    if (listing == nullptr) {
        return found;
    }
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        const std::string path = dir + "/" + name;
        // The name test also drops "." and "..". is_directory follows links, so a link to a folder
        // counts as a campaign.
        if (is_campaign_name(name) && is_directory(path) && stands_at(path + "/" + CAMPAIGN_TEXT)) {
            found.push_back({name, path, shipped});
        }
    }
    closedir(listing);
    std::sort(found.begin(), found.end(),
              [](const Campaign &a, const Campaign &b) { return a.name < b.name; });
    return found;
}

std::vector<Campaign> all_campaigns(const Places &places)
{
    std::vector<Campaign> all = campaigns_in(places.user_campaigns(), false);
    const std::vector<Campaign> shipped = campaigns_in(places.shipped_campaigns, true);
    // A name in both lists stays in twice; the order lets the player's campaign win in
    // find_campaign.
    all.insert(all.end(), shipped.begin(), shipped.end());
    return all;
}

bool find_campaign(const Places &places, const std::string &name_or_dir, Campaign &campaign,
                   std::string &error)
{
    if (name_or_dir.find('/') != std::string::npos) {
        if (!is_directory(name_or_dir)) {
            error = name_or_dir + ": no such folder";
            return false;
        }
        campaign = {campaign_name_of_folder(name_or_dir), name_or_dir, false};
        return true;
    }
    if (!is_campaign_name(name_or_dir)) {
        error = "'" + name_or_dir + "' is no campaign name (" + CAMPAIGN_NAME_RULE +
                "); a folder is given with a '/' in it, as ./" + name_or_dir;
        return false;
    }
    for (const Campaign &found : all_campaigns(places)) {
        if (found.name == name_or_dir) {
            campaign = found;
            return true;
        }
    }
    error = "no campaign " + name_or_dir + " among yours in " + places.user_campaigns() +
            " nor the shipped ones in " + places.shipped_campaigns +
            " (a folder is given with a '/' in it, as ./" + name_or_dir + ")";
    return false;
}
