/*
 * Gathers the problems of a campaign folder into one list without stopping at the first.
 * campaign.txt is read first, then the known data files that stand in the folder are checked by
 * kind, in the order of game_data_files. Absent data files are no problem, and files with unknown
 * names are not looked at.
 */
#include "campaign/play_checks.h"

#include "campaign/campaign_text.h"
#include "campaign/data_files.h"
#include "campaign/folder.h"
#include "media/media_table.h"
#include "files/regular_file.h"
#include "media/tga_check.h"
#include "media/wav_check.h"
#include "analysis/level_check.h"

namespace {

// With an empty dir, a joined "/" would point at the root of the file system.
std::string path_in(const std::string &dir, const std::string &name)
{
    return dir.empty() ? name : dir + "/" + name;
}

std::string media_problem(const std::string &path, DataKind kind)
{
    std::vector<unsigned char> bytes;
    std::string why = read_regular_file(path, MAX_MEDIA_BYTES, bytes);
    // The format check runs only after a successful read, so a file that is too large or not
    // regular is reported for that reason alone.
    if (why.empty()) {
        why = kind == DataKind::IMAGE ? tga_fault(bytes.data(), bytes.size())
                                      : wav_fault(bytes.data(), bytes.size());
    }
    return why.empty() ? "" : path + ": " + why;
}

void check_file(const std::string &dir, const DataFile &file, std::vector<std::string> &problems)
{
    const std::string path = path_in(dir, file.name);
    switch (file.kind) {
    case DataKind::LEVEL:
        for (const level_check::Problem &problem : level_check::check_file(path)) {
            problems.push_back(level_check::text(problem, path));
        }
        break;
    case DataKind::COMPANION:
        // With its level, the level checks read it.
        if (!stands_at(path_in(dir, file.partner))) {
            problems.push_back(path + ": a companion without its level " + file.partner);
        }
        break;
    case DataKind::IMAGE:
    case DataKind::SOUND: {
        const std::string problem = media_problem(path, file.kind);
        if (!problem.empty()) {
            problems.push_back(problem);
        }
        break;
    }
    }
}

}  // namespace

std::vector<std::string> check_campaign(const std::string &dir)
{
    CampaignInfo info;
    std::vector<std::string> problems = read_campaign_text(path_in(dir, CAMPAIGN_TEXT), info);
    for (const DataFile &file : game_data_files()) {
        // stands_at also finds dangling links and unreadable files, so these reach the checks and
        // are reported.
        if (stands_at(path_in(dir, file.name))) {
            check_file(dir, file, problems);
        }
    }
    return problems;
}
