#ifndef EDIT_TEXT_PROMPT_H
#define EDIT_TEXT_PROMPT_H

#include <cstddef>
#include <string>
#include <vector>

// One line typed into the editor, a file's path above all, with the editing keys of a shell's
// line: Left and Right (with Ctrl a word at a time, a word ending at a '/' or a space), Home and
// End or Ctrl+A and Ctrl+E, Backspace and Delete (with Ctrl a word), Ctrl+W, Ctrl+U and Ctrl+K to
// delete a word back, to the start and to the end. Tab completes the file name before the cursor:
// to the one name that fits (a directory with a '/' after it), or, when several fit, as far as they
// agree, and matches() lists them. A leading "~/" names the home directory. Enter accepts the line
// and Escape cancels it.
class TextPrompt {
public:
    enum Answer { EDITING, ACCEPTED, CANCELLED };

    // The longest line taken, as long as a path may be.
    static constexpr size_t MAX_LENGTH = 4096;

    // With an extension (".lvl"), Tab offers only the files that end in it, and directories.
    TextPrompt(const std::string &question, const std::string &text = "",
               const std::string &extension = "");

    // A key press: an Allegro scancode, the shift flags held (KB_CTRL_FLAG, KB_ALT_FLAG) and the
    // character it types, 0 for none. Only printable ASCII characters are typed in.
    Answer key(int scancode, int shifts, int character);

    const std::string &question() const { return question_; }
    const std::string &text() const { return text_; }
    size_t cursor() const { return cursor_; }
    // The names that the last Tab found when it could not choose one, directories with their
    // '/', in order; empty after any other key.
    const std::vector<std::string> &matches() const { return matches_; }
    // What the last Tab says when no name fits; "" otherwise.
    const std::string &note() const { return note_; }

    // The text with a leading "~/" turned into the home directory: the path to use.
    std::string path() const;

    // The part of the line that fits in room characters with the cursor in it, and where the
    // cursor is in that part.
    std::string shown(size_t room, size_t &cursor_at) const;

private:
    void insert(const std::string &more);
    void erase(size_t from, size_t to);
    size_t word_start() const;
    size_t word_end() const;
    void complete();

    std::string question_;
    std::string text_;
    std::string extension_;
    size_t cursor_ = 0;
    std::vector<std::string> matches_;
    std::string note_;
};

#endif
