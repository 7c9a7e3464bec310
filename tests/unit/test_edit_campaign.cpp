// The editor's campaign mode without a window: a campaign of the player's own, its levels opened
// from its folder or as copies of the shipped ones, the folder and campaign.txt made on the first
// save as the campaign library finds and reads them, Ctrl+Page Up and Down between the levels,
// F8's save before play, and the launcher run and waited for.
#include <allegro.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_text.h"
#include "campaign/resolution.h"
#include "core/level_order.h"
#include "edit/campaign_play.h"
#include "edit/edited_campaign.h"
#include "edit/editor.h"
#include "edit/level_edit.h"
#include "tests/support/support.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;

int cell_x(int column)
{
    return column * 32 + 16;
}

int cell_y(int row)
{
    return row * 32 + 16;
}

// The shipped levels, each with a row of its own to tell them apart: level k has ground in
// column k of row 5.
class EditCampaign : public testing::Test {
protected:
    EditCampaign() : media(std::make_unique<Level>())
    {
        test::write_test_media();
        for (int k = 0; k < LEVEL_COUNT; ++k) {
            std::vector<std::string> rows =
                test::rows_at_bottom({"ASAAAAAAAE", "TTTTTTTTTT", "LLLLLLLLLL"});
            rows[5][static_cast<size_t>(k)] = 'L';
            test::write_level(LEVEL_FILES[k], rows, "S");
        }
        std::string error;
        EXPECT_TRUE(campaign.choose_in(dir.path() + "/player/campaigns", "mine", error)) << error;
    }

    void start()
    {
        std::string error;
        ASSERT_TRUE(campaign.open(edit, 0, error)) << error;
        editor = std::make_unique<Editor>(edit, *media, &campaign);
    }

    void click(int x, int y)
    {
        editor->mouse_move(x, y);
        editor->mouse_down(Editor::LEFT, x, y, 0);
        editor->mouse_up(Editor::LEFT, x, y);
    }

    test::TempDir dir;
    std::unique_ptr<Level> media;
    EditedCampaign campaign;
    LevelEdit edit;
    std::unique_ptr<Editor> editor;
};

TEST_F(EditCampaign, OnlyACampaignsNameIsTaken)
{
    std::string error;
    for (const char *name : {"", "../up", "-x", ".hidden", "a/b", "with space"}) {
        EditedCampaign other;
        EXPECT_FALSE(other.choose_in("campaigns", name, error)) << name;
        EXPECT_NE(error.find("no campaign name"), std::string::npos) << error;
    }
    EditedCampaign other;
    EXPECT_FALSE(other.choose_in("campaigns", std::string(65, 'a'), error));
    EXPECT_TRUE(other.choose_in("campaigns", "Swamp-2.b_c", error));
    EXPECT_EQ(other.dir(), "campaigns/Swamp-2.b_c");
}

TEST_F(EditCampaign, ALevelTheCampaignLacksOpensAsTheShippedOneAndItsFirstSaveMakesTheCampaign)
{
    start();
    EXPECT_EQ(edit.path(), campaign.dir() + "/grass01.lvl");
    EXPECT_EQ(edit.row(5).substr(0, 4), "LAAA");
    EXPECT_FALSE(edit.modified());
    EXPECT_FALSE(fs::exists(campaign.dir())) << "the folder is made on the first save only";

    click(cell_x(3), cell_y(2));
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_FALSE(edit.modified()) << editor->message();
    // The shipped level stays as it was.
    Level shipped;
    shipped.load_level(LEVEL_FILES[0]);
    EXPECT_EQ(shipped.rows[2][3], 'A');

    // The campaign library finds the campaign, reads its campaign.txt, and takes the level from
    // it and everything else from the shipped media/.
    Places places{dir.path() + "/player", "media", dir.path() + "/shipped"};
    Campaign found;
    std::string error;
    ASSERT_TRUE(find_campaign(places, "mine", found, error)) << error;
    EXPECT_EQ(found.dir, campaign.dir());
    CampaignInfo info;
    EXPECT_TRUE(read_campaign_text(campaign.dir() + "/campaign.txt", info).empty());
    EXPECT_EQ(info.title, "mine");
    EXPECT_FALSE(info.author.empty());
    for (const ResolvedFile &file : resolve_campaign(campaign.dir(), "media")) {
        const bool ours = file.file->name == "grass01.lvl" || file.file->name == "grass01.inf";
        EXPECT_EQ(file.from_campaign, ours) << file.file->name;
    }
    Level saved;
    saved.load_level((campaign.dir() + "/grass01.lvl").c_str());
    EXPECT_EQ(saved.rows[2][3], 'T');
    EXPECT_EQ(test::read_file(campaign.dir() + "/grass01.inf"),
              test::read_file("media/grass01.inf"));

    // A campaign.txt of the player's own is never rewritten.
    test::write_file(campaign.dir() + "/campaign.txt", "title: Mine\nauthor: Me\n");
    click(cell_x(4), cell_y(2));
    editor->key(KEY_S, KB_CTRL_FLAG);
    EXPECT_EQ(test::read_file(campaign.dir() + "/campaign.txt"), "title: Mine\nauthor: Me\n");
}

TEST_F(EditCampaign, CtrlPageUpAndDownStepBetweenTheLevelsAskingAboutUnsavedChanges)
{
    start();
    editor->key(KEY_PGUP, KB_CTRL_FLAG);
    EXPECT_NE(editor->message().find("first level"), std::string::npos) << editor->message();

    click(cell_x(6), cell_y(3));
    EXPECT_EQ(editor->key(KEY_PGDN, KB_CTRL_FLAG), Command::NONE);
    EXPECT_TRUE(editor->asking_to_quit());
    editor->key(KEY_Y, 0);
    EXPECT_EQ(campaign.level(), 1);
    EXPECT_EQ(edit.path(), campaign.dir() + "/grass02.lvl");
    EXPECT_EQ(edit.row(5).substr(0, 4), "ALAA") << "not the shipped grass02";
    EXPECT_TRUE(fs::exists(campaign.dir() + "/grass01.lvl"));

    // N drops the change; back on the first level, the campaign's own file opens.
    click(cell_x(7), cell_y(3));
    editor->key(KEY_PGUP, KB_CTRL_FLAG);
    editor->key(KEY_N, 0);
    EXPECT_EQ(campaign.level(), 0);
    EXPECT_EQ(edit.row(3)[6], 'T');
    EXPECT_FALSE(fs::exists(campaign.dir() + "/grass02.lvl"));

    for (int k = 0; k < LEVEL_COUNT; ++k) {
        editor->key(KEY_PGDN, KB_CTRL_FLAG);
    }
    EXPECT_EQ(campaign.level(), LEVEL_COUNT - 1);
    EXPECT_NE(editor->message().find("last level"), std::string::npos) << editor->message();
}

TEST_F(EditCampaign, F8SavesTheLevelIntoTheCampaignThenPlaysIt)
{
    start();
    // The level is the shipped one, not yet in the campaign: F8 puts it there first, so that
    // the launcher finds the campaign.
    EXPECT_EQ(editor->key(KEY_F8, 0), Command::PLAY_CAMPAIGN);
    EXPECT_TRUE(fs::exists(campaign.dir() + "/campaign.txt"));
    EXPECT_TRUE(fs::exists(campaign.dir() + "/grass01.lvl"));

    click(cell_x(2), cell_y(2));
    EXPECT_EQ(editor->key(KEY_F8, 0), Command::PLAY_CAMPAIGN);
    EXPECT_FALSE(edit.modified());
    Level saved;
    saved.load_level((campaign.dir() + "/grass01.lvl").c_str());
    EXPECT_EQ(saved.rows[2][2], 'T');

    // Without a campaign, F8 and the page keys say how to get one.
    LevelEdit plain;
    plain.open("plain.lvl");
    Editor alone(plain, *media);
    EXPECT_EQ(alone.key(KEY_F8, 0), Command::NONE);
    EXPECT_NE(alone.message().find("--campaign NAME"), std::string::npos) << alone.message();
    alone.key(KEY_PGDN, KB_CTRL_FLAG);
    EXPECT_NE(alone.message().find("--campaign NAME"), std::string::npos) << alone.message();
}

TEST_F(EditCampaign, TheFileLineSaysWhichLevelOfTheCampaignIsOpen)
{
    BITMAP *buffer = create_bitmap_ex(24, Editor::WIDTH, Editor::HEIGHT);
    start();
    editor->draw(buffer);
    const test::Rgb white = {255, 255, 255};
    EXPECT_TRUE(test::shows_text(buffer, 8, 534, white,
                                 "campaign mine, level 1 of 4: grass01 (the shipped one until "
                                 "saved)   columns 0-9"));
    editor->key(KEY_S, KB_CTRL_FLAG);
    editor->draw(buffer);
    EXPECT_TRUE(
        test::shows_text(buffer, 8, 534, white, "campaign mine, level 1 of 4: grass01   columns"));
    destroy_bitmap(buffer);
}

// A launcher of the test's own: it writes its arguments down, says what a launcher says on
// stderr (with a sound system's lines first) and ends as told.
void write_launcher(const std::string &path, const std::string &body)
{
    test::write_file(path, "#!/bin/sh\necho \"$@\" > args.txt\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

TEST_F(EditCampaign, TheLauncherPlaysTheCampaignAndTheEditorWaitsForIt)
{
    const std::atomic<bool> go_on{false};
    write_launcher("launcher",
                   "echo 'ALSA lib pcm.c: cannot find card' >&2\n"
                   "echo 'peelrun: mine/grass01.lvl:3:4: a marker that is not listed' >&2\n"
                   "exit 2\n");
    CampaignPlay play = play_campaign(dir.path() + "/launcher", "mine", go_on);
    EXPECT_TRUE(play.started);
    EXPECT_EQ(play.status, 2);
    EXPECT_EQ(play.said, "peelrun: mine/grass01.lvl:3:4: a marker that is not listed");
    EXPECT_EQ(test::read_file("args.txt"), "--campaign mine\n");

    write_launcher("quiet", "exit 0\n");
    play = play_campaign(dir.path() + "/quiet", "mine", go_on);
    EXPECT_EQ(play.status, 0);
    EXPECT_EQ(play.said, "");

    // A stop for the editor ends the game first.
    const std::atomic<bool> stop{true};
    write_launcher("slow", "exec sleep 30\n");
    play = play_campaign(dir.path() + "/slow", "mine", stop);
    EXPECT_EQ(play.status, 128 + SIGTERM);

    play = play_campaign(dir.path() + "/missing", "mine", go_on);
    EXPECT_FALSE(play.started);
    EXPECT_NE(play.said.find("no launcher at"), std::string::npos) << play.said;
}

}  // namespace
