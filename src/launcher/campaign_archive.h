#ifndef LAUNCHER_CAMPAIGN_ARCHIVE_H
#define LAUNCHER_CAMPAIGN_ARCHIVE_H

#include <string>

// A campaign as one file to share: a gzip-compressed tar archive with one top folder, named as
// the campaign, holding its campaign.txt and the game's data files it brings, and nothing else.
// Read and written with libarchive, which only the launcher links.

// The most bytes that the files of a campaign may hold in all. The game's own data is less than
// 200 KB; a campaign of four levels a thousand screens wide each stays below 8 MB.
const long long MAX_CAMPAIGN_BYTES = 16LL << 20;

// Writes the campaign in dir as an archive whose top folder is name (a campaign name). The
// archive is written beside its path and renamed over it when complete. Returns an empty string,
// or what went wrong.
std::string pack_campaign(const std::string &dir, const std::string &name,
                          const std::string &archive_path);

// Reads an archive that someone else made, which may be built to do harm, and writes the files
// of its campaign into into/NAME, NAME the archive's top folder, made here. The archive is
// refused at the first entry that is a link, a device, a FIFO or a socket; has an absolute path
// or a '.' or '..' component; lies outside the top folder or in a second one, or in a folder
// below it; is named neither campaign.txt nor as a data file of the game; comes twice; or holds
// more than its file may (MAX_CAMPAIGN_TEXT_BYTES, MAX_MEDIA_BYTES) or than MAX_CAMPAIGN_BYTES
// in all, counted as it is unpacked. A top folder without a campaign name is refused too.
// Files are written with the permissions of new files, whatever the archive says.
//
// Returns an empty string, with name set, when the whole archive was unpacked; otherwise why it
// is refused, and whatever was written stays in into for the caller to remove.
std::string unpack_campaign(const std::string &archive_path, const std::string &into,
                            std::string &name);

#endif
