#ifndef EDIT_CAMPAIGN_PLAY_H
#define EDIT_CAMPAIGN_PLAY_H

#include <atomic>
#include <string>

// F8's game: the launcher started as `LAUNCHER --campaign NAME`, which checks the campaign and
// plays it in the real game from its first level, as a game always starts; the editor waits
// for it to end. What the launcher and the game say on stderr is passed on to the editor's.
struct CampaignPlay {
    bool started = false;  // the launcher ran
    int status = 0;        // its exit status, or 128 plus the signal that ended it
    // The first thing it said that is not the sound system's, for the editor's message line.
    std::string said;
};

// Runs the launcher and waits for it; a set stop flag (a stop signal for the editor) ends the
// game with SIGTERM first. The launcher starts with every signal let through and back to its
// default, whatever the editor holds back, catches or ignores.
CampaignPlay play_campaign(const std::string &launcher, const std::string &name,
                           const std::atomic<bool> &stop);

#endif
