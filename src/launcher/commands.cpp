/*
 * Carries out the launcher's commands: start the default campaign, play, list, pack or install
 * one. Each command prepares its folders or files and turns a failure into one message on standard
 * error plus an exit status. Playing and packing share a lookup that also runs the checks, while
 * installing unpacks first and checks the result before it touches the player's campaigns. The two
 * playing commands end by replacing the process with the game, so their folder and its media must
 * be ready before that call.
 */
#include "launcher/commands.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_text.h"
#include "campaign/folder.h"
#include "campaign/play_checks.h"
#include "campaign/play_dir.h"
#include "campaign/resolution.h"
#include "launcher/campaign_archive.h"

namespace {

// Hands status straight back, so that a caller can report and return in one statement. Status 0
// marks a notice after which the caller carries on.
int say(const Launcher &launcher, const std::string &line, int status)
{
    fprintf(stderr, "%s: %s\n", launcher.program.c_str(), line.c_str());
    return status;
}

// Prints the problems of the checks before play; true when there are none.
bool passes_checks(const std::vector<std::string> &problems)
{
    for (const std::string &problem : problems) {
        fprintf(stderr, "%s\n", problem.c_str());
    }
    return problems.empty();
}

// Starts the game in dir; returns only when it cannot.
// Finds the campaign named or given as a folder and checks it as play does: 0 when both went
// well, otherwise the status to end with, what is wrong having been said.
int find_checked(const Launcher &launcher, const std::string &name_or_dir, Campaign &campaign)
{
    std::string error;
    if (!find_campaign(launcher.places, name_or_dir, campaign, error)) {
        return say(launcher, error, 2);
    }
    return passes_checks(check_campaign(campaign.dir)) ? 0 : 2;
}

int exec_game(const Launcher &launcher, const std::string &dir)
{
    // Tested ahead of execv so that a missing or non-executable binary gets advice to reinstall
    // instead of a bare system error.
    if (access(launcher.game.c_str(), X_OK) != 0) {
        return say(launcher, launcher.game + " is missing: reinstall the game", 1);
    }
    if (chdir(dir.c_str()) != 0) {
        return say(launcher, "cannot enter " + dir, 1);
    }
    // The game binary takes no arguments.
    char *const argv[] = {const_cast<char *>(launcher.game.c_str()), nullptr};
    // On success execv never returns, so the line after it runs only on failure, with errno still
    // set by execv.
    execv(launcher.game.c_str(), argv);
    return say(launcher, "cannot start " + launcher.game + ": " + strerror(errno), 1);
}

// The folders that make_writable_directory would make for dir, the deepest first, so that a
// refused install can take away again what it made.
std::vector<std::string> missing_folders(std::string dir)
{
    std::vector<std::string> missing;
    // Climbs from dir towards the root until a folder stands. If /home/a stands, /home/a/x/y gives
    // /home/a/x/y, then /home/a/x. A relative path ends the loop when its parent becomes empty.
    while (!dir.empty() && dir != "/" && !stands_at(dir)) {
        missing.push_back(dir);
        dir = std::filesystem::path(dir).parent_path().string();
    }
    return missing;
}

bool confirmed(const Launcher &launcher, const std::string &name, const std::string &target)
{
    fprintf(stderr, "%s: replace your campaign %s in %s? [y/N] ", launcher.program.c_str(),
            name.c_str(), target.c_str());
    // At end of input answer stays empty, which counts as no. Only the first character matters, so
    // "yes" and "Y" both agree.
    std::string answer;
    std::getline(std::cin, answer);
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

// Puts the checked folder made at made in the place of target. An old campaign there is swapped
// out into the temporary folder in one step, which then goes with it.
bool move_into_place(const std::string &made, const std::string &target, const std::string &temp)
{
    if (!stands_at(target)) {
        // RENAME_NOREPLACE makes this fail if something appears at target after the test above,
        // instead of overwriting it.
        return renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    }
    // The exchange leaves no moment without a campaign at target, and the old one ends up at made,
    // inside temp.
    if (renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        return true;
    }
    const std::string old = temp + "/old";
    return rename(target.c_str(), old.c_str()) == 0 && rename(made.c_str(), target.c_str()) == 0;
}

// The steps of an install once the temporary folder is made; leaves it for the caller to remove.
int install_into(const Launcher &launcher, const std::string &archive, const std::string &temp,
                 bool replace)
{
    std::string name;
    const std::string refusal = unpack_campaign(archive, temp, name);
    if (!refusal.empty()) {
        return say(launcher, archive + ": refused: " + refusal, 2);
    }
    // The problems name the files as the archive does, NAME/FILE: the checks run from the
    // temporary folder.
    const int back = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<std::string> problems;
    // If the current folder cannot be opened or temp cannot be entered, the checks still run, only
    // with the longer path in their messages.
    if (back < 0 || chdir(temp.c_str()) != 0) {
        problems = check_campaign(temp + "/" + name);
    } else {
        problems = check_campaign(name);
    }
    // Going back matters because a relative target must again resolve from the folder the launcher
    // was started in.
    if (back >= 0) {
        (void)!fchdir(back);
        close(back);
    }
    if (!problems.empty()) {
        say(launcher, archive + ": refused: its campaign does not pass the checks before play:", 2);
        passes_checks(problems);
        return 2;
    }
    const std::string target = launcher.places.user_campaigns() + "/" + name;
    if (stands_at(target) && !replace) {
        // Without a terminal nobody can answer, so piped input is never read as consent.
        if (!isatty(STDIN_FILENO)) {
            return say(launcher,
                       "you have a campaign " + name + " already, in " + target +
                           ": give --yes to replace it",
                       1);
        }
        if (!confirmed(launcher, name, target)) {
            return say(launcher, "kept your campaign " + name + "; nothing installed", 1);
        }
    }
    if (!move_into_place(temp + "/" + name, target, temp)) {
        return say(launcher, "cannot put the campaign in " + target + ": " + strerror(errno), 1);
    }
    // Read from the final place, only to fill in the success message; the checks have already
    // passed.
    CampaignInfo info;
    read_campaign_text(target + "/" + CAMPAIGN_TEXT, info);
    printf("installed %s (%s, by %s) in %s\n", name.c_str(), info.title.c_str(),
           info.author.c_str(), target.c_str());
    return 0;
}

}  // namespace

int start_default(const Launcher &launcher)
{
    const std::string &dir = launcher.places.player_dir;
    std::string error = make_writable_directory(dir);
    if (!error.empty()) {
        return say(launcher, error, 1);
    }
    bool own_copy = false;
    error = link_shipped_media(dir, launcher.places.shipped_media, own_copy);
    if (!error.empty()) {
        return say(launcher, error, 1);
    }
    if (own_copy) {
        // Only a notice: its status is dropped and the game starts all the same.
        say(launcher, "using your own " + dir + "/media; remove it to use the installed data again",
            0);
    }
    return exec_game(launcher, dir);
}

int play_campaign(const Launcher &launcher, const std::string &name_or_dir)
{
    Campaign campaign;
    if (const int status = find_checked(launcher, name_or_dir, campaign)) {
        return status;
    }
    std::string error;
    // The play folder follows campaign.name, even when the campaign was given as a folder.
    const std::string dir = launcher.places.play_dir(campaign.name);
    error = make_writable_directory(dir);
    // The media is built only once the folder is usable; either step leaves its reason in the same
    // error string.
    if (error.empty()) {
        error =
            build_play_media(dir, resolve_campaign(campaign.dir, launcher.places.shipped_media));
    }
    if (!error.empty()) {
        return say(launcher, error, 1);
    }
    return exec_game(launcher, dir);
}

int list_campaigns(const Launcher &launcher)
{
    for (const Campaign &campaign : all_campaigns(launcher.places)) {
        CampaignInfo info;
        for (const std::string &problem :
             read_campaign_text(campaign.dir + "/" + CAMPAIGN_TEXT, info)) {
            // Problems go to standard error and the campaign is still listed, so standard output
            // holds nothing but the tab-separated lines.
            say(launcher, problem, 0);
        }
        printf("%s\t%s\t%s\t%s\n", campaign.name.c_str(), info.title.c_str(), info.author.c_str(),
               campaign.dir.c_str());
    }
    // printf may only have filled a buffer; flushing here brings out a write error, such as a full
    // disk, while the status can still report it.
    if (fflush(stdout) != 0) {
        return say(launcher, std::string("cannot write the list: ") + strerror(errno), 1);
    }
    return 0;
}

int pack(const Launcher &launcher, const std::string &name_or_dir, const std::string &archive)
{
    Campaign campaign;
    if (const int status = find_checked(launcher, name_or_dir, campaign)) {
        return status;
    }
    // Reached only after the checks pass, so a campaign with problems leaves no archive. Its name
    // becomes the archive's top folder.
    const std::string error = pack_campaign(campaign.dir, campaign.name, archive);
    if (!error.empty()) {
        return say(launcher, error, 1);
    }
    printf("packed %s into %s\n", campaign.name.c_str(), archive.c_str());
    return 0;
}

int install(const Launcher &launcher, const std::string &archive, bool replace)
{
    const std::string campaigns = launcher.places.user_campaigns();
    // Must come before make_writable_directory, after which none of these folders would be
    // missing.
    const std::vector<std::string> made = missing_folders(campaigns);
    std::string error = make_writable_directory(campaigns);
    if (!error.empty()) {
        return say(launcher, error, 1);
    }
    // Placed among the campaigns so that the later renames stay within one filesystem. mkdtemp
    // overwrites the six X characters in this string, so temp then holds the real name.
    std::string temp = campaigns + "/.install-XXXXXX";
    if (mkdtemp(temp.data()) == nullptr) {
        return say(launcher, "cannot make a folder in " + campaigns + ": " + strerror(errno), 1);
    }
    const int status = install_into(launcher, archive, temp, replace);
    // Runs whatever the outcome: it clears a refused archive's files, or the old campaign that was
    // swapped out.
    remove_tree(temp);
    if (status != 0) {
        // The deepest folder comes first, since rmdir removes only empty ones; a folder that has
        // gained other content stays.
        for (const std::string &folder : made) {
            rmdir(folder.c_str());
        }
    }
    return status;
}
