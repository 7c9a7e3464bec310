/*
 * Reads and writes campaign.txt. Parsing splits the text into lines and hands each to parse_line,
 * which stores a good value in the CampaignInfo or appends a problem and goes on, so one pass
 * reports the faults of many lines. The position of a key in KEYS ties everything together: it
 * selects the field, the seen flag and whether the line is required.
 */
#include "campaign/campaign_text.h"

#include <iterator>

#include "files/regular_file.h"

namespace {

// The order matters: values_of lists the fields in the same order, parse_campaign_text requires 0
// and 1, and campaign_text may leave out 2.
const char *const KEYS[] = {"title", "author", "description"};

// Takes an unsigned char because the bytes of UTF-8 letters can be negative as plain char and
// would then count as below 0x20.
bool is_control(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

std::string at(const std::string &file, size_t line, size_t column)
{
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// The index of a key in KEYS, or -1.
int key_index(const std::string &key)
{
    for (size_t i = 0; i < std::size(KEYS); ++i) {
        if (key == KEYS[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string *values_of(CampaignInfo &info, int index)
{
    std::string *const values[] = {&info.title, &info.author, &info.description};
    return values[index];
}

// One line without its line break; appends its problems.
void parse_line(const std::string &file, size_t number, std::string line, CampaignInfo &info,
                bool seen[], std::vector<std::string> &problems)
{
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.find_first_not_of(' ') == std::string::npos) {
        return;
    }
    const size_t colon = line.find(':');
    // The key must match exactly from the first column up to the colon, so " title: x" and "title
    // : x" are both refused.
    const int index = colon == std::string::npos ? -1 : key_index(line.substr(0, colon));
    if (index < 0) {
        problems.push_back(at(file, number, 1) +
                           "a line is \"title: ...\", \"author: ...\" or \"description: ...\"");
        return;
    }
    const std::string key = KEYS[index];
    if (seen[index]) {
        problems.push_back(at(file, number, 1) + "a second " + key + " line");
        return;
    }
    // Set before the value is checked, so a line with a bad value is not also reported as missing.
    seen[index] = true;
    for (size_t i = colon + 1; i < line.size(); ++i) {
        if (is_control(static_cast<unsigned char>(line[i]))) {
            // i counts from 0 and columns from 1: in "title: a", a tab, "b", the tab has index 8
            // and is reported at column 9.
            problems.push_back(at(file, number, i + 1) + "a control character in the " + key);
            return;
        }
    }
    const size_t begin = line.find_first_not_of(' ', colon + 1);
    if (begin == std::string::npos) {
        problems.push_back(at(file, number, line.size() + 1) + "the " + key + " is empty");
        return;
    }
    *values_of(info, index) = line.substr(begin, line.find_last_not_of(' ') + 1 - begin);
}

}  // namespace

std::vector<std::string> parse_campaign_text(const std::string &file, const std::string &text,
                                             CampaignInfo &info)
{
    info = CampaignInfo();
    std::vector<std::string> problems;
    bool seen[std::size(KEYS)] = {};
    size_t number = 1;
    // A final line break starts no further line: for "a\n", begin becomes 2, the size of the text,
    // and the loop ends.
    for (size_t begin = 0; begin < text.size(); ++number) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        parse_line(file, number, text.substr(begin, end - begin), info, seen, problems);
        begin = end + 1;
    }
    for (int needed : {0, 1}) {
        if (!seen[needed]) {
            problems.push_back(file + ": no " + KEYS[needed] + " line");
        }
    }
    return problems;
}

std::vector<std::string> read_campaign_text(const std::string &path, CampaignInfo &info)
{
    // Cleared here as well, so a failed read leaves no earlier values in info.
    info = CampaignInfo();
    std::vector<unsigned char> bytes;
    const std::string why = read_regular_file(path, MAX_CAMPAIGN_TEXT_BYTES, bytes);
    if (!why.empty()) {
        return {path + ": " + why};
    }
    return parse_campaign_text(path, std::string(bytes.begin(), bytes.end()), info);
}

std::string campaign_text(const CampaignInfo &info)
{
    std::string text;
    // values_of needs a CampaignInfo it can change, hence the copy.
    CampaignInfo copy = info;
    for (int i = 0; i < static_cast<int>(std::size(KEYS)); ++i) {
        std::string value = *values_of(copy, i);
        if (i == 2 && value.empty()) {
            continue;
        }
        for (char &c : value) {
            if (is_control(static_cast<unsigned char>(c))) {
                // A line break left in a value would end its line early, and the rest would be
                // read as a line of its own.
                c = ' ';
            }
        }
        text += std::string(KEYS[i]) + ": " + value + "\n";
    }
    return text;
}
