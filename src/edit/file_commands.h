#ifndef EDIT_FILE_COMMANDS_H
#define EDIT_FILE_COMMANDS_H

#include <memory>
#include <string>

#include "edit/message.h"
#include "edit/text_prompt.h"

struct BITMAP;
class EditedCampaign;
class LevelEdit;

// The files inside the editor: Ctrl+O opens a level by a typed path, Ctrl+N starts a new one,
// Ctrl+S saves and Ctrl+Shift+S saves under a typed path, going on with that file. Whatever
// would drop unsaved changes (opening, a new level, quitting) asks first: Y saves, then goes on;
// N goes on without saving; Escape goes back. A save that fails keeps the level and its changes,
// and Save As can then put it elsewhere. A name typed without an extension gets ".lvl". A save
// over a file that changed on disk since it was read asks first, and a level opened with a
// recovery copy of unsaved work beside it asks whether to take the work back.
class FileCommands {
public:
    // What the editor does once a command is through.
    enum class Outcome {
        NONE,
        QUIT,
        OPENED,  // another level is in the editor: the view starts afresh
        PLAY,    // the campaign is saved: play it in the game
    };

    // The question up, if any.
    enum class Question {
        NONE,
        UNSAVED,    // unsaved changes: Y saves, then goes on; N goes on; Escape goes back
        REPLACE,    // Save As onto another file: Y replaces it
        OVERWRITE,  // the file changed on disk: Y saves over it
        RECOVER,    // a recovery copy of unsaved work: R takes it back, D discards it
    };

    explicit FileCommands(LevelEdit &edit) : edit_(edit) {}

    // A prompt or a question is up: every key goes to key() until it is answered.
    bool busy() const { return prompt_ != nullptr || question_ != Question::NONE; }
    bool asking() const { return question_ != Question::NONE; }
    Question question() const { return question_; }
    const TextPrompt *prompt() const { return prompt_.get(); }
    // A key while busy(): the prompt's, or the question's answer.
    Outcome key(int scancode, int shifts, int character);

    // With a campaign, Ctrl+Page Up and Ctrl+Page Down step between its levels, and saves into
    // it make its folder first.
    void set_campaign(EditedCampaign *campaign) { campaign_ = campaign; }

    void open();
    Outcome start_new();
    // Ctrl+Page Up / Ctrl+Page Down: the campaign's level before or after this one.
    Outcome step(int levels);
    // F8: saves the level into the campaign, if it is not there as it is, then PLAY.
    // Asks about the recovery copy of the level just opened, if it has one.
    void check_recovery();
    void save();
    void save_as();
    Outcome quit();
    Outcome play();

    // What the last command said, once; false when it said nothing since.
    bool take_message(Message &message);
    // What opening a level found, for the message line: nothing for a level opened cleanly.
    static Message opened_message(const LevelEdit &edit);

    // The prompt or the question over the map.
    void draw(BITMAP *buffer) const;

private:
    // What waits for a question's answer or for Save As.
    enum class Then { NOTHING, QUIT, OPEN, NEW, STEP, PLAY };
    enum class Typing { OPEN, SAVE_AS };

    Outcome go_on(Then then);
    Outcome ask_or_go_on(Then then);
    Outcome answer(int scancode);
    void recover_answer(int scancode);
    bool write(bool overwrite_changed);
    bool prepare_campaign(const std::string &path);
    Outcome typed(Typing typing, const std::string &path);
    Outcome save_under(const std::string &path);
    Outcome opened();
    void say(const std::string &text, Message::Tone tone);

    LevelEdit &edit_;
    EditedCampaign *campaign_ = nullptr;
    int step_to_ = 0;  // the campaign's level for Then::STEP
    std::unique_ptr<TextPrompt> prompt_;
    Typing typing_ = Typing::OPEN;
    Question question_ = Question::NONE;
    Then then_ = Then::NOTHING;
    // The path typed for Then::OPEN or for the Save As that REPLACE asks about.
    std::string path_;
    // The recovery copy that RECOVER asks about.
    std::string recovery_;
    Message message_;
    bool has_message_ = false;
};

#endif
