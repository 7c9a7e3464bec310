#ifndef CAMPAIGN_CAMPAIGN_TEXT_H
#define CAMPAIGN_CAMPAIGN_TEXT_H

#include <cstddef>
#include <string>
#include <vector>

// campaign.txt: what a campaign is called and who made it, one "key: value" line each:
//
//   title: The Long Swamp
//   author: Ada
//   description: Three levels of water and one of ufos.
//
// title and author are needed, description is optional; each appears at most once. Blank lines
// are allowed; a line ending in "\r\n" reads as one ending in "\n". The space after the colon
// and any around the value are not part of it. A value holds no control character (a tab
// included) and is not empty.

// No campaign.txt comes near this; a larger one is refused unread.
const size_t MAX_CAMPAIGN_TEXT_BYTES = 64 * 1024;

struct CampaignInfo {
    std::string title;
    std::string author;
    std::string description;  // empty when the file has none
};

// Reads the lines of a campaign.txt. Returns its problems, each a line
// "file:line:column: what is wrong" (counted from 1) or "file: what is wrong"; file is how the
// texts name the file. info holds what the good lines said, also when there are problems.
std::vector<std::string> parse_campaign_text(const std::string &file, const std::string &text,
                                             CampaignInfo &info);

// Reads and parses the campaign.txt at path, a regular file of at most MAX_CAMPAIGN_TEXT_BYTES.
std::vector<std::string> read_campaign_text(const std::string &path, CampaignInfo &info);

// The text of a campaign.txt that parses back to info (without its description when it has
// none). A value with a line break or another control character cannot be written: those are
// turned into spaces.
std::string campaign_text(const CampaignInfo &info);

#endif
