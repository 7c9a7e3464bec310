// The editor's keys as F1 lists them are the keys the README's table and the man page list:
// every key of the list stands in the first column of the README's table under "Making levels"
// and in a tag of the man page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "edit/key_list.h"

namespace {

std::string read_source(const std::string &path)
{
    std::ifstream in(std::string(PEELRUN_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> split(const std::string &text, const std::string &by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The keys of an entry one by one: "Ctrl+C / Ctrl+X" is two, "T L W V A E M" seven.
std::vector<std::string> keys_of(const std::string &keys)
{
    std::vector<std::string> found;
    for (const std::string &either : split(keys, " / ")) {
        for (const std::string &part : split(either, ", ")) {
            const std::vector<std::string> words = split(part, " ");
            bool letters = words.size() > 1;
            for (const std::string &word : words) {
                letters = letters && word.size() == 1;
            }
            if (letters) {
                found.insert(found.end(), words.begin(), words.end());
            } else {
                found.push_back(part);
            }
        }
    }
    return found;
}

// A key of one character must be a word of the place; a longer one may stand anywhere in it.
bool names(const std::string &place, const std::string &key)
{
    if (key.size() > 1) {
        return place.find(key) != std::string::npos;
    }
    std::string spaced = " " + place + " ";
    for (char &c : spaced) {
        c = c == ',' ? ' ' : c;
    }
    return spaced.find(" " + key + " ") != std::string::npos;
}

// The first column of the table in the README's section on making levels.
std::vector<std::string> readme_keys()
{
    const std::string readme = read_source("README.md");
    const size_t start = readme.find("## Making levels");
    const size_t end = readme.find("\n## ", start + 1);
    std::vector<std::string> cells;
    for (const std::string &line : lines_of(readme.substr(start, end - start))) {
        if (line.compare(0, 2, "| ") == 0) {
            cells.push_back(line.substr(2, line.find(" |", 2) - 2));
        }
    }
    return cells;
}

// The tag lines of the man page, the lines after each .TP, without their font macros.
std::vector<std::string> man_keys()
{
    const std::vector<std::string> lines = lines_of(read_source("dist/peelrun-edit.6"));
    std::vector<std::string> tags;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != ".TP") {
            continue;
        }
        std::string tag = lines[i + 1];
        tag.erase(0, tag.find(' ') + 1);
        std::string plain;
        for (size_t k = 0; k < tag.size(); ++k) {
            if (tag.compare(k, 2, "\\-") == 0) {
                continue;
            }
            if (tag[k] != '"') {
                plain += tag[k];
            }
        }
        tags.push_back(plain);
    }
    return tags;
}

bool listed(const std::vector<std::string> &places, const std::string &key)
{
    for (const std::string &place : places) {
        if (names(place, key)) {
            return true;
        }
    }
    return false;
}

TEST(EditKeys, TheReadmeAndTheManPageListEveryKeyTheEditorShows)
{
    const std::vector<std::string> readme = readme_keys();
    const std::vector<std::string> man = man_keys();
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(man.empty());
    for (size_t i = 0; i < EDITOR_KEY_COUNT; ++i) {
        for (const std::string &key : keys_of(EDITOR_KEYS[i].keys)) {
            EXPECT_TRUE(listed(readme, key)) << "the README's table lacks " << key;
            EXPECT_TRUE(listed(man, key)) << "the man page lacks " << key;
        }
    }
}

}  // namespace
