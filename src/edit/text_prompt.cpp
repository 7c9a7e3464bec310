/*
 * Edits one line of text with a cursor and completes file names in it from the disk. The caller
 * passes key presses to key(), which moves cursor_, changes text_ through insert() and erase(), or
 * runs complete(), and answers whether editing goes on. Between calls cursor_ is at most
 * text_.size() and text_ at most MAX_LENGTH long. matches_ and note_ describe the last key press
 * alone, since key() empties them first. A leading "~/" stays in text_ and is expanded just for
 * path() and for reading a directory.
 */
#include "edit/text_prompt.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const char HOME_PREFIX[] = "~/";

bool starts_with(const std::string &text, const std::string &start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "~/..." with the home directory in front, when there is one; any other text as it is.
std::string expand_home(const std::string &text)
{
    const char *home = getenv("HOME");
    if (!starts_with(text, HOME_PREFIX) || home == nullptr || *home == '\0') {
        return text;
    }
    // substr(2) drops the two characters of HOME_PREFIX: with HOME at "/home/u", "~/a.lvl" becomes
    // "/home/u/a.lvl". A lone "~" has no slash and stays as it is.
    return std::string(home) + "/" + text.substr(2);
}

// Length of the start that the names share, 0 for no names. "level1.lvl" and "level2.lvl" differ
// at index 5, so the result is 5. A shorter name lowers length before its characters are compared,
// which keeps i inside both strings.
size_t common_length(const std::vector<std::string> &names)
{
    size_t length = names.empty() ? 0 : names[0].size();
    for (const std::string &name : names) {
        length = std::min(length, name.size());
        for (size_t i = 0; i < length; ++i) {
            if (name[i] != names[0][i]) {
                length = i;
                break;
            }
        }
    }
    return length;
}

// Words end at a '/' or a space, so that Ctrl+W takes back one step of a path.
bool is_word_separator(char c)
{
    return c == '/' || c == ' ';
}

}  // namespace

TextPrompt::TextPrompt(const std::string &question, const std::string &text,
                       const std::string &extension)
    : question_(question),
      text_(text.substr(0, MAX_LENGTH)),
      extension_(extension),
      cursor_(text_.size())
{
}

TextPrompt::Answer TextPrompt::key(int scancode, int shifts, int character)
{
    matches_.clear();
    note_.clear();
    const bool control = (shifts & KB_CTRL_FLAG) != 0;
    switch (scancode) {
    case KEY_ENTER:
    case KEY_ENTER_PAD:
        return ACCEPTED;
    case KEY_ESC:
        return CANCELLED;
    case KEY_TAB:
        complete();
        return EDITING;
    case KEY_LEFT:
        // The comparison counts as 1 or 0, so the cursor stops at the start instead of wrapping
        // below zero.
        cursor_ = control ? word_start() : cursor_ - (cursor_ > 0);
        return EDITING;
    case KEY_RIGHT:
        cursor_ = control ? word_end() : cursor_ + (cursor_ < text_.size());
        return EDITING;
    case KEY_HOME:
        cursor_ = 0;
        return EDITING;
    case KEY_END:
        cursor_ = text_.size();
        return EDITING;
    case KEY_BACKSPACE:
        erase(control ? word_start() : cursor_ - (cursor_ > 0), cursor_);
        return EDITING;
    case KEY_DEL:
        erase(cursor_, control ? word_end() : cursor_ + (cursor_ < text_.size()));
        return EDITING;
    default:
        break;
    }
    if (control) {
        switch (scancode) {
        case KEY_A:
            cursor_ = 0;
            break;
        case KEY_E:
            cursor_ = text_.size();
            break;
        case KEY_W:
            erase(word_start(), cursor_);
            break;
        case KEY_U:
            erase(0, cursor_);
            break;
        case KEY_K:
            erase(cursor_, text_.size());
            break;
        default:
            break;
        }
        return EDITING;
    }
    if (character >= ' ' && character < 127 && !(shifts & KB_ALT_FLAG)) {
        insert(std::string(1, static_cast<char>(character)));
    }
    return EDITING;
}

void TextPrompt::insert(const std::string &more)
{
    // The subtraction cannot wrap, because the constructor and this function keep text_ within
    // MAX_LENGTH. What does not fit is cut from the end of more.
    const std::string fitting = more.substr(0, MAX_LENGTH - text_.size());
    text_.insert(cursor_, fitting);
    cursor_ += fitting.size();
}

// Needs from <= to, or the length would wrap. The cursor lands where the text was cut.
void TextPrompt::erase(size_t from, size_t to)
{
    text_.erase(from, to - from);
    cursor_ = from;
}

// Skips separators first, then the word before them: from the end of "media/sounds/" it returns 6,
// so Ctrl+W leaves "media/".
size_t TextPrompt::word_start() const
{
    size_t at = cursor_;
    while (at > 0 && is_word_separator(text_[at - 1])) {
        --at;
    }
    while (at > 0 && !is_word_separator(text_[at - 1])) {
        --at;
    }
    return at;
}

size_t TextPrompt::word_end() const
{
    size_t at = cursor_;
    while (at < text_.size() && is_word_separator(text_[at])) {
        ++at;
    }
    while (at < text_.size() && !is_word_separator(text_[at])) {
        ++at;
    }
    return at;
}

std::string TextPrompt::path() const
{
    return expand_home(text_);
}

// The name being typed is what follows the last '/' before the cursor; the directory is what
// comes before it. Names that start with a dot are offered only once a dot is typed.
void TextPrompt::complete()
{
    const std::string before = text_.substr(0, cursor_);
    const size_t slash = before.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : before.substr(0, slash + 1);
    const std::string typed = before.substr(dir.size());
    std::vector<std::string> found;
    std::error_code error;
    // A directory that cannot be opened yields no entries and ends in the same note as one without
    // a fitting name.
    for (fs::directory_iterator entry(dir.empty() ? "." : expand_home(dir), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!starts_with(name, typed) || (name[0] == '.' && !starts_with(typed, "."))) {
            continue;
        }
        std::error_code ignored;
        if (entry->is_directory(ignored)) {
            found.push_back(name + "/");
        } else if (extension_.empty() || ends_with(name, extension_)) {
            found.push_back(name);
        }
    }
    if (found.empty()) {
        note_ = "no file name starts so";
        return;
    }
    std::sort(found.begin(), found.end());
    // The names in found begin with typed, so the shared length is at least typed.size(). With
    // "le" typed, "level1.lvl" and "level2.lvl" share 5 characters, and "vel" goes in at the
    // cursor.
    insert(found[0].substr(typed.size(), common_length(found) - typed.size()));
    if (found.size() > 1) {
        matches_ = found;
    }
}

std::string TextPrompt::shown(size_t room, size_t &cursor_at) const
{
    if (room == 0) {
        cursor_at = 0;
        return "";
    }
    // The cursor may stand after the last character: that takes a place too.
    size_t first = 0;
    // With room for 10 and the cursor at 12, first is 3 and cursor_at is 9, the last place.
    if (cursor_ >= room) {
        first = cursor_ - room + 1;
    }
    cursor_at = cursor_ - first;
    return text_.substr(first, room);
}
