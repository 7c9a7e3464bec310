#ifndef CAMPAIGN_DATA_FILES_H
#define CAMPAIGN_DATA_FILES_H

#include <cstddef>
#include <string>
#include <vector>

// The files a campaign may bring: campaign.txt and the game's data files, by the names the game
// opens them under in media/. Anything else in a campaign's folder (the editor's temporary and
// recovery files, notes, recordings) is no part of the campaign: it is never played, packed or
// installed.

// What a data file is, which decides how it is checked before play.
enum class DataKind { LEVEL, COMPANION, IMAGE, SOUND };

struct DataFile {
    std::string name;  // the bare name: "grass01.lvl", "banana.wav"
    DataKind kind;
    // For a level, the name of its companion; for a companion, the name of its level.
    std::string partner;
};

// The file that tells a campaign's title, author and description.
extern const char CAMPAIGN_TEXT[];

// Every data file of the game once, in a fixed order: the level files in the order a game plays
// them, each followed by its companion, then the media table's files in load order.
const std::vector<DataFile> &game_data_files();

// The data file of this bare name, or null when the game reads no file of that name.
const DataFile *find_data_file(const std::string &name);

// True for campaign.txt and for the name of every data file.
bool is_campaign_file(const std::string &name);

#endif
