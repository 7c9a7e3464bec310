#ifndef LAUNCHER_COMMANDS_H
#define LAUNCHER_COMMANDS_H

#include <string>

#include "campaign/places.h"

// What each of the launcher's options does. Each prints its messages as "PROGRAM: ..." on
// standard error and returns the launcher's exit status: 0 done, 1 when it cannot do its work
// (no directory to run in, no game, a file it cannot write, a replacement not confirmed), 2 when
// the campaign or the archive has problems. A command that starts the game does not return when
// it succeeds: the game takes the launcher's place.
struct Launcher {
    std::string program;  // the name the messages begin with
    std::string game;     // the game binary
    Places places;
};

// The default campaign in the player's directory, as the game has always been started.
int start_default(const Launcher &launcher);
// --campaign: the checks before play, then the game in the campaign's own directory.
int play_campaign(const Launcher &launcher, const std::string &name_or_dir);
// --list: one line per campaign, "NAME<tab>TITLE<tab>AUTHOR<tab>FOLDER", the player's first.
int list_campaigns(const Launcher &launcher);
// --pack: the checks, then the campaign as one archive.
int pack(const Launcher &launcher, const std::string &name_or_dir, const std::string &archive);
// --install: the archive unpacked into a temporary folder among the player's campaigns, checked
// as --campaign checks, and renamed into place. An existing campaign of the same name is replaced
// only when replace is set or, on a terminal, the player says yes.
int install(const Launcher &launcher, const std::string &archive, bool replace);

#endif
