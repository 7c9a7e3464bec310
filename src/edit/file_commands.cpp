/*
 * Carries out the editor's file commands as a small state machine: a command either finishes at
 * once or leaves a prompt or a question up and is finished by later keys. What should happen after
 * the answer is parked in then_, with path_ and step_to_ holding its target, and go_on() finally
 * carries it out. Saves go through write() or save_under(), which first have a campaign's folder
 * made where the path belongs to one. Results travel two ways: the returned Outcome tells the
 * editor what to do next, and a single stored message waits for take_message().
 */
#include "edit/file_commands.h"

#include <allegro.h>

#include <filesystem>

#include "campaign/folder.h"
#include "core/level_order.h"
#include "edit/edited_campaign.h"
#include "edit/level_edit.h"
#include "edit/panel.h"
#include "files/regular_file.h"
#include "analysis/level_check.h"

namespace {

namespace fs = std::filesystem;

const char LEVEL_EXTENSION[] = ".lvl";

// The directory part of a path, with its '/': where a prompt for another file starts.
std::string directory_of(const std::string &path)
{
    // "maps/cave.lvl" gives "maps/"; a bare "cave.lvl" gives "", so the prompt starts empty and a
    // typed name is relative to the working directory.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A name typed without an extension is a level's.
std::string with_extension(const std::string &path)
{
    // Looks at the last component alone, so that a dot in a directory does not count as an
    // extension: "v1.2/cave" becomes "v1.2/cave.lvl", while "cave.txt" stays as typed.
    const std::string name = path.substr(directory_of(path).size());
    return name.find('.') == std::string::npos ? path + LEVEL_EXTENSION : path;
}

// Why a typed path cannot be a level file, or "".
std::string unfit(const std::string &path)
{
    // The overload with an error code does not throw; a path whose status cannot be read counts
    // here as no directory, and its trouble shows up later, when it is opened or saved.
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return path + " is a directory";
    }
    if (level_check::companion_path(path) == path) {
        return path + " would be its own companion file: a level file ends in .lvl";
    }
    return "";
}

// Why a typed path cannot be opened, or "". Only a file that does not exist starts a new level
// under its name: one that is there but cannot be read leaves the level in the editor as it is.
std::string unreadable(const std::string &path)
{
    const std::string why = unfit(path);
    std::error_code error;
    // symlink_status() does not follow links, so a link whose target is gone still counts as
    // existing and goes on to the read below, instead of starting a new level under its name.
    if (!why.empty() || !fs::exists(fs::symlink_status(path, error))) {
        return why;
    }
    const RegularFile file(path);
    return file.fd() < 0 ? "cannot read " + path + ": " + file.why() : "";
}

}  // namespace

Message FileCommands::opened_message(const LevelEdit &edit)
{
    // All the notes share one message line: two notes "a" and "b" become "a; b", and no notes give
    // an empty text, which opened() replaces with its own.
    std::string notes;
    for (const std::string &note : edit.notes()) {
        notes += (notes.empty() ? "" : "; ") + note;
    }
    // A new level is no trouble; anything else opening found is.
    const bool trouble = !(edit.is_new() && edit.notes().size() <= 1);
    return {notes, trouble ? Message::BAD : Message::INFO};
}

void FileCommands::say(const std::string &text, Message::Tone tone)
{
    // There is room for one message: a later one replaces an earlier one not yet taken, so the
    // last say() of a command is what the user reads.
    message_ = {text, tone};
    has_message_ = true;
}

bool FileCommands::take_message(Message &message)
{
    if (!has_message_) {
        return false;
    }
    message = message_;
    has_message_ = false;
    return true;
}

// ---------------------------------------------------------------- the commands

void FileCommands::open()
{
    prompt_ = std::make_unique<TextPrompt>("Open the level file:", directory_of(edit_.path()),
                                           LEVEL_EXTENSION);
    typing_ = Typing::OPEN;
}

FileCommands::Outcome FileCommands::start_new()
{
    return ask_or_go_on(Then::NEW);
}

void FileCommands::save()
{
    // Nothing is returned, so callers that must go on after a save look at what it left behind:
    // prompt_ when a name is being asked for, question_ when the file changed on disk, and
    // otherwise edit_.modified().
    if (edit_.path().empty()) {
        save_as();
        return;
    }
    if (!edit_.changed_on_disk().empty()) {
        question_ = Question::OVERWRITE;  // then_ waits for the answer
        return;
    }
    write(false);
}

bool FileCommands::prepare_campaign(const std::string &path)
{
    // Levels outside the campaign, and an editor without one, need no folder, so this succeeds
    // without doing anything.
    if (!campaign_ || !campaign_->holds(path)) {
        return true;
    }
    std::string made, error;
    if (!campaign_->prepare_save(made, error)) {
        say("cannot make the campaign's folder: " + error + "; the level is kept here, unsaved",
            Message::BAD);
        return false;
    }
    return true;
}

bool FileCommands::write(bool overwrite_changed)
{
    // The folder has to be there before the level is written into it; when it cannot be made,
    // prepare_campaign() has already said why and the save is not tried.
    if (!prepare_campaign(edit_.path())) {
        return false;
    }
    std::string error;
    if (edit_.save(error, overwrite_changed)) {
        say("saved " + edit_.path() + " and its companion", Message::GOOD);
        return true;
    }
    say(error + "; the level is kept here, unsaved: Ctrl+Shift+S saves it elsewhere", Message::BAD);
    return false;
}

void FileCommands::check_recovery()
{
    // The path is kept because draw() and recover_answer() name the copy after this call has
    // returned.
    recovery_ = edit_.recovery_found();
    if (!recovery_.empty()) {
        question_ = Question::RECOVER;
    }
}

void FileCommands::save_as()
{
    const std::string start = edit_.path().empty() ? "" : edit_.path();
    prompt_ = std::make_unique<TextPrompt>("Save the level as:", start, LEVEL_EXTENSION);
    typing_ = Typing::SAVE_AS;
}

FileCommands::Outcome FileCommands::step(int levels)
{
    if (!campaign_) {
        say("Ctrl+Page Up and Ctrl+Page Down step through a campaign's levels: start the editor "
            "with --campaign NAME",
            Message::INFO);
        return Outcome::NONE;
    }
    // Levels count from 0 here: from level 0 a step of -1 gives -1 and is refused, and the last
    // target allowed is LEVEL_COUNT - 1.
    const int target = campaign_->level() + levels;
    if (target < 0 || target >= LEVEL_COUNT) {
        say(target < 0 ? "this is the campaign's first level" : "this is the campaign's last level",
            Message::INFO);
        return Outcome::NONE;
    }
    const std::string path = campaign_->level_path(target);
    // The readability check applies to a level that is there; one that is not passes, and opening
    // it is left to the campaign in go_on().
    const std::string why = stands_at(path) ? unreadable(path) : "";
    if (!why.empty()) {
        say(why + "; nothing opened", Message::BAD);
        return Outcome::NONE;
    }
    // Stored before asking, since the unsaved-changes question may be answered many keys later and
    // go_on() then reads the target from here.
    step_to_ = target;
    return ask_or_go_on(Then::STEP);
}

FileCommands::Outcome FileCommands::play()
{
    if (!campaign_) {
        say("F8 plays a campaign in the game: start the editor with --campaign NAME",
            Message::INFO);
        return Outcome::NONE;
    }
    if (!edit_.modified() && stands_at(edit_.path())) {
        return go_on(Then::PLAY);
    }
    // Set before save(), which may put up a prompt or a question; the answer then finds PLAY
    // waiting and starts the game once the save is through.
    then_ = Then::PLAY;
    save();
    if (question_ != Question::NONE || prompt_) {
        return Outcome::NONE;  // then_ waits for the answer
    }
    then_ = Then::NOTHING;
    // A level still modified after save() was not written, so the game does not start and the
    // message from write() stays.
    return edit_.modified() ? Outcome::NONE : go_on(Then::PLAY);
}

FileCommands::Outcome FileCommands::quit()
{
    // A prompt is abandoned first; left in place, it would come back once Escape had dismissed the
    // unsaved-changes question.
    prompt_.reset();
    if (question_ == Question::RECOVER) {
        // The copy stays for the next time the level is opened.
        return Outcome::QUIT;
    }
    if (question_ != Question::NONE) {
        return Outcome::NONE;  // a question waits for its answer
    }
    return ask_or_go_on(Then::QUIT);
}

// ---------------------------------------------------------------- prompts and questions

FileCommands::Outcome FileCommands::key(int scancode, int shifts, int character)
{
    // A question takes the keys ahead of a prompt, the same precedence as in draw(), so what is
    // shown is what gets the key.
    if (question_ != Question::NONE) {
        return answer(scancode);
    }
    if (!prompt_) {
        return Outcome::NONE;
    }
    switch (prompt_->key(scancode, shifts, character)) {
    case TextPrompt::ACCEPTED: {
        const std::string typed_path = prompt_->path();
        // A path ending in '/' names no file. This refusal and the one below leave prompt_ up, so
        // the typed text can be corrected.
        if (typed_path.empty() || typed_path.back() == '/') {
            say("type the name of a level file", Message::BAD);
            return Outcome::NONE;
        }
        const std::string path = with_extension(typed_path);
        // Opening needs a file that can be read if it exists; Save As does not, because it
        // replaces the file after asking.
        const std::string why = typing_ == Typing::OPEN ? unreadable(path) : unfit(path);
        if (!why.empty()) {
            say(why, Message::BAD);
            return Outcome::NONE;
        }
        prompt_.reset();
        return typed(typing_, path);
    }
    case TextPrompt::CANCELLED:
        prompt_.reset();
        // Forgetting the parked action matters for a Save As begun by "save, then quit": without
        // this, a later, unrelated Save As would end in quitting.
        then_ = Then::NOTHING;
        say(typing_ == Typing::OPEN ? "nothing opened" : "not saved", Message::INFO);
        return Outcome::NONE;
    default:
        return Outcome::NONE;
    }
}

FileCommands::Outcome FileCommands::typed(Typing typing, const std::string &path)
{
    path_ = path;
    if (typing == Typing::OPEN) {
        return ask_or_go_on(Then::OPEN);
    }
    std::error_code error;
    // Saving onto the level's own path asks nothing. Paths are compared as text, so "./cave.lvl"
    // does ask when the level was opened as "cave.lvl".
    if (path != edit_.path() && fs::exists(fs::symlink_status(path, error))) {
        question_ = Question::REPLACE;
        return Outcome::NONE;
    }
    return save_under(path);
}

FileCommands::Outcome FileCommands::save_under(const std::string &path)
{
    std::string error;
    // Taken out and cleared before anything can fail, so a failed save drops the parked action and
    // the changed level is not quit or replaced.
    const Then then = then_;
    then_ = Then::NOTHING;
    if (!prepare_campaign(path)) {
        return Outcome::NONE;
    }
    if (!edit_.save_as(path, error)) {
        say(error + "; the level is kept here, unsaved", Message::BAD);
        return Outcome::NONE;
    }
    say("saved as " + path + " and its companion", Message::GOOD);
    return go_on(then);
}

FileCommands::Outcome FileCommands::ask_or_go_on(Then then)
{
    if (edit_.modified()) {
        question_ = Question::UNSAVED;
        then_ = then;
        return Outcome::NONE;
    }
    return go_on(then);
}

FileCommands::Outcome FileCommands::go_on(Then then)
{
    // Runs the action without asking anything more, so unsaved changes must be dealt with by now.
    // OPEN needs path_ set, STEP needs step_to_, and STEP and PLAY need a campaign, which step()
    // and play() check before parking them.
    switch (then) {
    case Then::QUIT:
        return Outcome::QUIT;
    case Then::OPEN:
        edit_.open(path_);
        return opened();
    case Then::NEW:
        edit_.start_new();
        return opened();
    case Then::STEP: {
        std::string error;
        if (!campaign_->open(edit_, step_to_, error)) {
            say(error, Message::BAD);
            return Outcome::NONE;
        }
        return opened();
    }
    case Then::PLAY:
        // prepare_campaign() uses the path just to ask whether the campaign holds it, so level 0
        // stands for the campaign as a whole. This covers a play() that had nothing to save.
        if (!prepare_campaign(campaign_->level_path(0))) {
            return Outcome::NONE;
        }
        say("the campaign " + campaign_->name() + " plays in the game", Message::INFO);
        return Outcome::PLAY;
    default:
        return Outcome::NONE;
    }
}

FileCommands::Outcome FileCommands::opened()
{
    // May leave the RECOVER question up while OPENED is returned: the new level is already in the
    // editor, and the next key goes to that question.
    check_recovery();
    if (edit_.path().empty()) {
        say("a new level: Ctrl+S asks for its file name", Message::INFO);
    } else {
        const Message found = opened_message(edit_);
        say(found.text.empty() ? "opened " + edit_.path() : found.text, found.tone);
    }
    return Outcome::OPENED;
}

FileCommands::Outcome FileCommands::answer(int scancode)
{
    // Copies, because the steps below clear or replace both members before the old values are last
    // used.
    const Question question = question_;
    const Then then = then_;
    if (question == Question::RECOVER) {
        recover_answer(scancode);
        return Outcome::NONE;
    }
    switch (scancode) {
    case KEY_Y:
        question_ = Question::NONE;
        // then_ is left set here, since save_under() takes it over and clears it itself.
        if (question == Question::REPLACE) {
            return save_under(path_);
        }
        if (question == Question::OVERWRITE) {
            then_ = Then::NOTHING;
            return write(true) ? go_on(then) : Outcome::NONE;
        }
        if (edit_.path().empty()) {
            save_as();  // then_ waits for it
            return Outcome::NONE;
        }
        // From here the question was UNSAVED and the level has a path. If the file also changed on
        // disk, save() puts up OVERWRITE, so one Y can lead to a second question before the parked
        // action runs.
        save();
        if (question_ == Question::OVERWRITE) {
            return Outcome::NONE;  // then_ waits for that answer
        }
        then_ = Then::NOTHING;
        return edit_.modified() ? Outcome::NONE : go_on(then);
    case KEY_N:
        question_ = Question::NONE;
        then_ = Then::NOTHING;
        if (question == Question::REPLACE) {
            say("not saved", Message::INFO);
            return Outcome::NONE;
        }
        if (question == Question::OVERWRITE) {
            say("not saved: the file on disk is kept, and the level here", Message::INFO);
            return Outcome::NONE;
        }
        // UNSAVED answered with N: the parked action runs from the copy and the changes are given
        // up.
        return go_on(then);
    case KEY_ESC:
        question_ = Question::NONE;
        then_ = Then::NOTHING;
        if (question == Question::OVERWRITE) {
            say("not saved: the file on disk is kept, and the level here", Message::INFO);
        }
        return Outcome::NONE;
    default:
        return Outcome::NONE;
    }
}

void FileCommands::recover_answer(int scancode)
{
    std::string error;
    // Just R and D answer; other keys, Escape included, leave the question up. It is taken down
    // even when the action fails, and the error is then the message.
    if (scancode == KEY_R) {
        question_ = Question::NONE;
        if (edit_.recover(error)) {
            say("the unsaved work of " + recovery_ + " is back: Ctrl+S saves it", Message::GOOD);
        } else {
            say(error, Message::BAD);
        }
    } else if (scancode == KEY_D) {
        question_ = Question::NONE;
        if (edit_.discard_recovery(error)) {
            say("the recovery copy " + recovery_ + " is discarded", Message::INFO);
        } else {
            say(error, Message::BAD);
        }
    }
}

// ---------------------------------------------------------------- drawing

void FileCommands::draw(BITMAP *buffer) const
{
    if (question_ == Question::REPLACE) {
        Panel::draw_question(buffer, {path_ + " is there already.",
                                      "Y: replace it   N: do not save   Escape: go back"});
    } else if (question_ == Question::OVERWRITE) {
        Panel::draw_question(
            buffer, {edit_.changed_on_disk() + ".",
                     "Y: save over it   N or Escape: keep it, and the level here unsaved"});
    } else if (question_ == Question::RECOVER) {
        Panel::draw_question(buffer,
                             {"Unsaved work of this level was kept in " + recovery_ + ".",
                              "R: recover it (unsaved until Ctrl+S)   D: discard the copy"});
    } else if (question_ == Question::UNSAVED) {
        // The wording for quitting is the default, as QUIT is the one action left: ask_or_go_on()
        // is called with OPEN, NEW, STEP or QUIT, and PLAY saves without this question.
        const char *choices = "Y: save and quit   N: quit without saving   Escape: go back";
        if (then_ == Then::OPEN) {
            choices = "Y: save, then open the other   N: open it without saving   Escape: go back";
        } else if (then_ == Then::NEW) {
            choices = "Y: save, then start anew   N: start anew without saving   Escape: go back";
        } else if (then_ == Then::STEP) {
            choices = "Y: save, then go to the other   N: go without saving   Escape: go back";
        }
        Panel::draw_question(buffer, {"The level has unsaved changes.", choices});
    } else if (prompt_) {
        Panel::draw_prompt(buffer, *prompt_,
                           typing_ == Typing::OPEN ? "Enter opens" : "Enter saves");
    }
}
