// Campaigns: the names a campaign folder may bring, which file of a campaign comes from where,
// what campaign.txt says, the checks before play with the lines they print, how a campaign is
// found by name or folder, and the folder of links the game runs in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_text.h"
#include "campaign/data_files.h"
#include "campaign/play_checks.h"
#include "campaign/play_dir.h"
#include "campaign/resolution.h"
#include "media/media_table.h"
#include "tests/support/support.h"

namespace {

// Follows a campaign from its folder to the links the game reads: which names count, where each
// file is taken from, what campaign.txt and the checks report, how a campaign is found, and the
// play folder built last. The list from game_data_files() ties the steps together, as resolution
// keeps its order and the play folder gets one link for each entry. Tests make a TempDir first and
// then use relative paths such as "c", which lie inside it. Shipped files are read from the source
// tree, and only copies of them go into test folders.
const std::string SHIPPED_MEDIA = PEELRUN_SOURCE_DIR "/media";
// The least text that parses without a problem: title and author are required, a description is
// not.
const char GOOD_TEXT[] = "title: T\nauthor: A\n";

// The folder may exist already, but copy_file throws if the target file does, so a name can be
// copied into a folder only once.
void copy_shipped(const std::string &name, const std::string &dir)
{
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(SHIPPED_MEDIA + "/" + name, dir + "/" + name);
}

// ---------------------------------------------------------------- the data files

TEST(CampaignDataFiles, AreTheLevelsTheirCompanionsAndEveryMediaFileOnce)
{
    std::set<std::string> expected = {"grass01.lvl", "grass01.inf", "grass02.lvl",  "grass02.inf",
                                      "grass03.lvl", "grass03.inf", "congrats.lvl", "congrats.inf"};
    // Taken from the table rather than typed out, so a new media file changes this set by itself;
    // the count of 28 below must then be raised by hand.
    for (const MediaFile &file : MEDIA_TABLE) {
        expected.insert(media_file_name(file));
    }
    std::vector<std::string> names;
    for (const DataFile &file : game_data_files()) {
        names.push_back(file.name);
    }
    // Counted on the vector, because the set compared next would hide a name listed twice.
    EXPECT_EQ(names.size(), 28u) << "eight level files and companions, twenty media files";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(names.front(), "grass01.lvl") << "the levels come first, in the order of play";
    // Partners point at each other, level to companion and back.
    EXPECT_EQ(find_data_file("grass02.lvl")->partner, "grass02.inf");
    EXPECT_EQ(find_data_file("grass02.inf")->partner, "grass02.lvl");
    EXPECT_EQ(find_data_file("air.tga")->kind, DataKind::IMAGE);
    EXPECT_EQ(find_data_file("jump.wav")->kind, DataKind::SOUND);
}

TEST(CampaignDataFiles, NothingElseIsACampaignFile)
{
    // campaign.txt is accepted here although it is not among the 28 data files: it describes the
    // campaign and is not handed to the game.
    for (const char *name : {"campaign.txt", "grass01.lvl", "congrats.inf", "h_score.wav"}) {
        EXPECT_TRUE(is_campaign_file(name)) << name;
    }
    // Near misses: another case, an editor's backup, a temporary name, a path instead of a bare
    // name, and files the game itself writes or that belong to no campaign.
    for (const char *name :
         {"", "grass04.lvl", "GRASS01.LVL", "grass01.lvl~", ".grass01.lvl.tmp", "grass01.rec",
          "media/grass01.lvl", "../grass01.lvl", "campaign.TXT", "screenshot.tga"}) {
        EXPECT_FALSE(is_campaign_file(name)) << name;
    }
}

// ---------------------------------------------------------------- resolution

struct ResolutionCase {
    const char *name;
    std::vector<std::string> brought;  // files made in the campaign's folder
    // The names expected to be taken from the folder; every other data file must then resolve to
    // the shipped path.
    std::vector<std::string> from_campaign;
};

// GoogleTest finds this by its argument's type, so it has to stay in the same namespace as the
// struct. Failure messages then show the case's name instead of raw bytes.
void PrintTo(const ResolutionCase &c, std::ostream *out)
{
    *out << c.name;
}

class CampaignResolution : public testing::TestWithParam<ResolutionCase> {};

TEST_P(CampaignResolution, TakesWhatTheFolderBringsAndTheRestFromTheShippedData)
{
    const ResolutionCase &c = GetParam();
    test::TempDir temp;
    test::write_file("c/campaign.txt", GOOD_TEXT);
    for (const std::string &file : c.brought) {
        test::write_file("c/" + file, "x");
    }
    // Nothing is created at /shipped: resolution has to give the path of a shipped file without
    // looking for it.
    const std::vector<ResolvedFile> resolved = resolve_campaign("c", "/shipped");
    ASSERT_EQ(resolved.size(), game_data_files().size());
    std::set<std::string> taken;
    for (size_t i = 0; i < resolved.size(); ++i) {
        const ResolvedFile &file = resolved[i];
        // Addresses are compared, not names. Each resolved entry must point into the game's own
        // list at the same index, so that list has to hand out the same lasting objects at every
        // call.
        EXPECT_EQ(file.file, &game_data_files()[i]);
        const std::string where = file.from_campaign ? "c/" : "/shipped/";
        EXPECT_EQ(file.path, where + file.file->name);
        if (file.from_campaign) {
            taken.insert(file.file->name);
        }
    }
    EXPECT_EQ(taken, std::set<std::string>(c.from_campaign.begin(), c.from_campaign.end()));
}

// The case with files that are no data file expects nothing to be taken: a wrong case, a suffix or
// a subfolder such as media/ must not count as bringing the file.
INSTANTIATE_TEST_SUITE_P(
    Folders, CampaignResolution,
    testing::Values(
        ResolutionCase{"nothing but campaign.txt", {}, {}},
        ResolutionCase{
            "the first level", {"grass01.lvl", "grass01.inf"}, {"grass01.lvl", "grass01.inf"}},
        ResolutionCase{"the finale and a look",
                       {"congrats.lvl", "congrats.inf", "air.tga", "ufo.tga", "jump.wav"},
                       {"congrats.lvl", "congrats.inf", "air.tga", "ufo.tga", "jump.wav"}},
        ResolutionCase{"files that are no data file of the game",
                       {"notes.txt", ".grass01.lvl.XXXXXX", "grass01.lvl~", "grass01.rec",
                        "GRASS02.LVL", "screenshot.tga", "media/grass03.lvl"},
                       {}},
        ResolutionCase{"every data file",
                       [] {
                           // Built on the spot from the game's list, so this case keeps covering
                           // every file when the list grows.
                           std::vector<std::string> all;
                           for (const DataFile &file : game_data_files()) {
                               all.push_back(file.name);
                           }
                           return all;
                       }(),
                       [] {
                           std::vector<std::string> all;
                           for (const DataFile &file : game_data_files()) {
                               all.push_back(file.name);
                           }
                           return all;
                       }()}),
    [](const testing::TestParamInfo<ResolutionCase> &info) {
        // GoogleTest allows only letters, digits and underscores in these names and wants each to
        // be unique. "nothing but campaign.txt" becomes nothing_but_campaign_txt, so two cases
        // that differ only in punctuation would clash.
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
        return name;
    });

TEST(CampaignResolution, AFileThatCannotBeReadStillComesFromTheCampaign)
{
    // The checks then report it, instead of the shipped file standing in for it unseen.
    test::TempDir temp;
    test::write_file("c/campaign.txt", GOOD_TEXT);
    // The link's target does not exist. A test for existence that follows links would say the file
    // is missing and fall back to the shipped one.
    ASSERT_EQ(symlink("nowhere", "c/grass02.lvl"), 0);
    // Opening a FIFO for reading waits for a writer, and there is none here, so resolution must
    // decide without opening the file.
    ASSERT_EQ(mkfifo("c/ufo.tga", 0644), 0);
    std::map<std::string, bool> from_campaign;
    for (const ResolvedFile &file : resolve_campaign("c", "/shipped")) {
        from_campaign[file.file->name] = file.from_campaign;
    }
    EXPECT_TRUE(from_campaign["grass02.lvl"]);
    EXPECT_TRUE(from_campaign["ufo.tga"]);
    // Each file is resolved by itself: the companion comes from the shipped data even though its
    // level came from the campaign.
    EXPECT_FALSE(from_campaign["grass02.inf"]);
}

// ---------------------------------------------------------------- campaign.txt

struct TextCase {
    const char *name;
    std::string text;
    CampaignInfo info;
    // Compared whole and in order. An empty list means the text was accepted.
    std::vector<std::string> problems;
};

void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

class CampaignTextFile : public testing::TestWithParam<TextCase> {};

TEST_P(CampaignTextFile, GivesTheTitleAuthorAndDescriptionOrSaysWhereItIsWrong)
{
    const TextCase &c = GetParam();
    CampaignInfo info;
    // The text is passed in directly and "c.txt" is only the label put before each message. The
    // fields are checked even when problems are returned, so what was understood in a faulty text
    // is fixed by these cases too.
    EXPECT_EQ(parse_campaign_text("c.txt", c.text, info), c.problems);
    EXPECT_EQ(info.title, c.info.title);
    EXPECT_EQ(info.author, c.info.author);
    EXPECT_EQ(info.description, c.info.description);
}

// Positions are line:column, both counted from 1. In "author:   " the colon is column 7 and the
// spaces end at 10, so the empty value is reported at 11; in "title: a", a tab following the 'a'
// stands at 9. A line that is missing altogether has no position and is reported after the others.
// A key whose value was refused leaves its field empty but does not also count as missing, and of
// two titles the first stands. Only the first colon separates, so a value may hold more.
INSTANTIATE_TEST_SUITE_P(
    Texts, CampaignTextFile,
    testing::Values(
        TextCase{"all three",
                 "title: Swamp\nauthor: Ada\ndescription: Wet.\n",
                 {"Swamp", "Ada", "Wet."},
                 {}},
        TextCase{"in any order, blank lines, spaces and CRLF",
                 "\r\n  \nauthor:Ada  \r\n\ntitle:   The  Long Swamp \r\n",
                 {"The  Long Swamp", "Ada", ""},
                 {}},
        TextCase{"no line break at the end", "title: T\nauthor: A", {"T", "A", ""}, {}},
        TextCase{"a colon in the value",
                 "title: Part 2: Water\nauthor: A\n",
                 {"Part 2: Water", "A", ""},
                 {}},
        TextCase{"empty", "", {}, {"c.txt: no title line", "c.txt: no author line"}},
        TextCase{"no author", "title: T\n", {"T", "", ""}, {"c.txt: no author line"}},
        TextCase{"an unknown key and a line without a colon",
                 "title: T\nversion: 2\nauthor: A\njust words\n",
                 {"T", "A", ""},
                 {"c.txt:2:1: a line is \"title: ...\", \"author: ...\" or \"description: ...\"",
                  "c.txt:4:1: a line is \"title: ...\", \"author: ...\" or \"description: ...\""}},
        TextCase{"keys are lower case and start the line",
                 "Title: T\n title: U\nauthor: A\n",
                 {"", "A", ""},
                 {"c.txt:1:1: a line is \"title: ...\", \"author: ...\" or \"description: ...\"",
                  "c.txt:2:1: a line is \"title: ...\", \"author: ...\" or \"description: ...\"",
                  "c.txt: no title line"}},
        TextCase{"a second title",
                 "title: T\nauthor: A\ntitle: U\n",
                 {"T", "A", ""},
                 {"c.txt:3:1: a second title line"}},
        TextCase{"an empty value",
                 "title: T\nauthor:   \n",
                 {"T", "", ""},
                 {"c.txt:2:11: the author is empty"}},
        TextCase{"a tab and a control character",
                 "title: a\tb\nauthor: A\x1b[2J\n",
                 {},
                 {"c.txt:1:9: a control character in the title",
                  "c.txt:2:10: a control character in the author"}}),
    [](const testing::TestParamInfo<TextCase> &info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
        return name;
    });

TEST(CampaignTextFile, WrittenTextReadsBackAndControlCharactersBecomeSpaces)
{
    CampaignInfo read;
    // The title holds a colon of its own, which must survive being written and read back.
    EXPECT_TRUE(parse_campaign_text("c", campaign_text({"T: 2", "A", ""}), read).empty());
    EXPECT_EQ(read.title, "T: 2");
    // An empty description gets no line at all.
    EXPECT_EQ(campaign_text({"T", "A", ""}), "title: T\nauthor: A\n");
    // Left as it is, the line break would put "lines" on a line of its own, which the parser
    // reports as having no known key.
    EXPECT_EQ(campaign_text({"Two\nlines", "A", "D\te"}),
              "title: Two lines\nauthor: A\ndescription: D e\n");
}

TEST(CampaignTextFile, ALargeOrUnreadableFileIsRefusedUnread)
{
    test::TempDir temp;
    // 19 bytes of good text plus the limit in line breaks, 65555 bytes in all. Blank lines are
    // allowed, so nothing but the size can be the reason for refusing it.
    test::write_file("big.txt",
                     "title: T\nauthor: A\n" + std::string(MAX_CAMPAIGN_TEXT_BYTES, '\n'));
    // A read that opened this without checking its type first would hang the test.
    ASSERT_EQ(mkfifo("fifo.txt", 0644), 0);
    CampaignInfo info;
    EXPECT_EQ(read_campaign_text("big.txt", info),
              std::vector<std::string>{"big.txt: larger than 65536 bytes"});
    EXPECT_EQ(read_campaign_text("fifo.txt", info),
              std::vector<std::string>{"fifo.txt: not a regular file"});
    EXPECT_EQ(read_campaign_text("missing.txt", info),
              std::vector<std::string>{"missing.txt: no such file"});
}

// ---------------------------------------------------------------- the checks before play

struct CheckCase {
    const char *name;
    // Keys are names inside the campaign's folder; a key without a matching level or companion is
    // how the incomplete cases are made.
    std::map<std::string, std::string> files;  // written into the campaign; "@NAME" copies
                                               // the shipped file NAME
    std::vector<std::string> problems;
};

void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

class CampaignChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(CampaignChecks, ReportEveryProblemOfWhatTheCampaignBringsByFileRowAndColumn)
{
    const CheckCase &c = GetParam();
    test::TempDir temp;
    // Needed before the loop, because copy_file does not create missing folders.
    std::filesystem::create_directories("c");
    for (const auto &[name, content] : c.files) {
        // Empty content stands for an empty file, as in the broken sound case, and goes to
        // write_file like any other text.
        if (!content.empty() && content[0] == '@') {
            // Drops the '@': "@ufo.tga" copies the shipped ufo.tga.
            std::filesystem::copy_file(SHIPPED_MEDIA + "/" + content.substr(1), "c/" + name);
        } else {
            test::write_file("c/" + name, content);
        }
    }
    EXPECT_EQ(check_campaign("c"), c.problems);
}

// A level whose rows give the start at row 14, column 2, and a bouncer at row 14, column 4.
std::string small_level()
{
    // Thirteen rows of air come first, so the row with the markers is the 14th and the ground the
    // 15th; '|' ends each row.
    std::string text;
    for (int row = 0; row < 13; ++row) {
        text += "AAAAAE|";
    }
    // In "AS1AAE" the 'S' is the second cell and the '1' the third, so a complaint about the '1'
    // is placed at 14:3.
    return text + "AS1AAE|TTTTTT|";
}

// The expected lines are in the order in which the checks report, which is not alphabetical:
// jump.wav comes before ground.tga. A level and its companion are judged as a pair. With "S|" as
// the companion the '1' in the level is unlisted, a level alone has no list of markers to be
// checked against, and a companion alone names the level it lacks. notes.txt shows that files of
// other names are passed over.
INSTANTIATE_TEST_SUITE_P(
    Folders, CampaignChecks,
    testing::Values(
        CheckCase{"campaign.txt alone", {{"campaign.txt", GOOD_TEXT}}, {}},
        CheckCase{"good levels, images and sounds",
                  {{"campaign.txt", GOOD_TEXT},
                   {"grass01.lvl", small_level()},
                   {"grass01.inf", "S1|"},
                   {"congrats.lvl", "@congrats.lvl"},
                   {"congrats.inf", "@congrats.inf"},
                   {"ufo.tga", "@ufo.tga"},
                   {"death.wav", "@death.wav"},
                   {"notes.txt", "not checked: no part of the campaign"}},
                  {}},
        CheckCase{"no campaign.txt",
                  {{"grass01.lvl", small_level()}, {"grass01.inf", "S1|"}},
                  {"c/campaign.txt: no such file"}},
        CheckCase{
            "a marker the companion does not list",
            {{"campaign.txt", GOOD_TEXT}, {"grass02.lvl", small_level()}, {"grass02.inf", "S|"}},
            {"c/grass02.lvl:14:3: marker '1' is not listed in c/grass02.inf"}},
        CheckCase{
            "a level without its companion, a companion without its level",
            {{"campaign.txt", GOOD_TEXT}, {"grass03.lvl", small_level()}, {"congrats.inf", "S|"}},
            {"c/grass03.inf: cannot read the companion file that lists the markers of "
             "c/grass03.lvl",
             "c/congrats.inf: a companion without its level congrats.lvl"}},
        CheckCase{
            "a broken image and a broken sound",
            {{"campaign.txt", GOOD_TEXT}, {"ground.tga", "not an image"}, {"jump.wav", ""}},
            {"c/jump.wav: shorter than a RIFF header", "c/ground.tga: shorter than a TGA header"}},
        CheckCase{"a broken campaign.txt",
                  {{"campaign.txt", "title: T\n"}, {"ufo.tga", "@ufo.tga"}},
                  {"c/campaign.txt: no author line"}}),
    [](const testing::TestParamInfo<CheckCase> &info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
        return name;
    });

TEST(CampaignChecks, FilesThatAreNoRegularFileAreProblems)
{
    test::TempDir temp;
    test::write_file("c/campaign.txt", GOOD_TEXT);
    // None of the three may be read: this one would block, the next leads nowhere and the last is
    // a directory.
    ASSERT_EQ(mkfifo("c/splash.wav", 0644), 0);
    // The link itself exists, but the message speaks of what it leads to: no such file.
    ASSERT_EQ(symlink("nowhere", "c/water.tga"), 0);
    std::filesystem::create_directories("c/banana.tga");
    EXPECT_EQ(check_campaign("c"), (std::vector<std::string>{"c/splash.wav: not a regular file",
                                                             "c/water.tga: no such file",
                                                             "c/banana.tga: not a regular file"}));
}

TEST(CampaignChecks, TheShippedLevelsPass)
{
    test::TempDir temp;
    test::write_file("c/campaign.txt", GOOD_TEXT);
    // Copies all the data files, so every shipped level, image and sound goes through the same
    // checks as a player's. A change to the shipped media that breaks a rule fails here.
    for (const DataFile &file : game_data_files()) {
        copy_shipped(file.name, "c");
    }
    EXPECT_EQ(check_campaign("c"), std::vector<std::string>{});
    // The default campaign is checked where it lies in the source tree, without a copy.
    EXPECT_EQ(check_campaign(PEELRUN_SOURCE_DIR "/campaigns/" + std::string(DEFAULT_CAMPAIGN)),
              std::vector<std::string>{});
}

// ---------------------------------------------------------------- names and finding

TEST(CampaignNames, AreSafeAsFolderNamesAndInCommandLines)
{
    // Dots, dashes and underscores are fine after the first character, which has to be a letter or
    // a digit.
    for (const char *name : {"a", "default", "Swamp-2", "x.y_z", "0"}) {
        EXPECT_TRUE(is_campaign_name(name)) << name;
    }
    // A leading dash would read as an option in a command, a slash or ".." would lead out of the
    // campaigns folder, and a leading dot marks a hidden folder. Letters outside ASCII and a
    // trailing line break are refused as well.
    for (const char *name :
         {"", ".", "..", ".hidden", "-rf", "_x", "a b", "a/b", "a\\b", "ä", "x\n"}) {
        EXPECT_FALSE(is_campaign_name(name)) << name;
    }
    // The longest name allowed is 64 characters.
    EXPECT_TRUE(is_campaign_name(std::string(64, 'a')));
    EXPECT_FALSE(is_campaign_name(std::string(65, 'a')));

    // The last part of the path is used, without a trailing slash. Characters a name cannot hold
    // become '_', those that cannot start one are dropped, and if nothing is left the name is
    // "campaign". So "../-x" gives "-x" and then "x".
    const std::pair<const char *, const char *> folders[] = {{"/home/ada/levels/swamp", "swamp"},
                                                             {"./swamp/", "swamp"},
                                                             {"my levels", "my_levels"},
                                                             {"/x/.hidden", "hidden"},
                                                             {"/", "campaign"},
                                                             {".", "campaign"},
                                                             {"../-x", "x"}};
    for (const auto &[folder, name] : folders) {
        EXPECT_EQ(campaign_name_of_folder(folder), name) << folder;
        // Whatever the folder is called, the result must itself pass as a campaign name.
        EXPECT_TRUE(is_campaign_name(campaign_name_of_folder(folder))) << folder;
    }
}

TEST(CampaignFinding, TheUsersComeFirstThenTheShippedAndAFolderHasASlash)
{
    test::TempDir temp;
    // The user's campaigns lie in campaigns/ under the first path, the shipped ones directly under
    // the third.
    Places places{temp.path() + "/player", "/shipped-media", temp.path() + "/shipped"};
    // "both" exists in the two places, to show which one wins. "elsewhere/mine" lies outside them
    // and can be reached only by its path.
    for (const char *dir : {"player/campaigns/mine", "player/campaigns/both", "shipped/both",
                            "shipped/default", "elsewhere/mine"}) {
        test::write_file(std::string(dir) + "/campaign.txt", GOOD_TEXT);
    }
    // Without a campaign.txt this folder must be neither listed nor found.
    std::filesystem::create_directories("player/campaigns/no-text");
    // This one does have a campaign.txt, so only its name, starting with a dot, keeps it off the
    // list.
    std::filesystem::create_directories("player/campaigns/.install-abc");
    test::write_file("player/campaigns/.install-abc/campaign.txt", GOOD_TEXT);

    std::vector<std::string> listed;
    for (const Campaign &c : all_campaigns(places)) {
        listed.push_back(c.name + (c.shipped ? " shipped" : " yours"));
    }
    // Sorted by name within each group. The shipped "both" is still listed, though asking for that
    // name gives the user's.
    EXPECT_EQ(listed, (std::vector<std::string>{"both yours", "mine yours", "both shipped",
                                                "default shipped"}));

    Campaign found;
    std::string error;
    ASSERT_TRUE(find_campaign(places, "both", found, error)) << error;
    EXPECT_EQ(found.dir, temp.path() + "/player/campaigns/both");
    ASSERT_TRUE(find_campaign(places, "default", found, error)) << error;
    EXPECT_EQ(found.dir, temp.path() + "/shipped/default");
    EXPECT_TRUE(found.shipped);
    // The slash makes this a path, so it leads to the folder outside and not to the user's
    // campaign of the same name. The path is kept as typed and the name comes from its last part.
    ASSERT_TRUE(find_campaign(places, "./elsewhere/mine", found, error)) << error;
    EXPECT_EQ(found.dir, "./elsewhere/mine");
    EXPECT_EQ(found.name, "mine");

    // The folder exists, but without a slash the word is looked up as a name only; the message has
    // to show the spelling that would work.
    EXPECT_FALSE(find_campaign(places, "elsewhere", found, error));
    EXPECT_NE(error.find("no campaign elsewhere"), std::string::npos) << error;
    EXPECT_NE(error.find("./elsewhere"), std::string::npos) << error;
    EXPECT_FALSE(find_campaign(places, "no-text", found, error)) << "a folder without campaign.txt";
    // Has no slash either, so it is taken as a name and refused, never as the parent folder.
    EXPECT_FALSE(find_campaign(places, "..", found, error));
    EXPECT_FALSE(find_campaign(places, "./missing/", found, error));
    EXPECT_EQ(error, "./missing/: no such folder");
}

// ---------------------------------------------------------------- the folder the game runs in

TEST(CampaignPlayDir, MediaHoldsAnAbsoluteLinkForEachDataFileMadeAfresh)
{
    test::TempDir temp;
    test::write_file("c/campaign.txt", GOOD_TEXT);
    test::write_file("c/grass01.lvl", "mine");
    test::write_file("c/grass01.inf", "S|");
    // What an earlier start left: a link of a file the campaign no longer brings, and junk.
    test::write_file("play/media/grass02.lvl", "old");
    // A name the game does not know. It would survive if the links were only written over the old
    // ones.
    test::write_file("play/media/leftover", "old");

    // An empty string means success; otherwise the text says what went wrong. The campaign is
    // given by the relative path "c" on purpose, see the links below.
    ASSERT_EQ(build_play_media("play", resolve_campaign("c", SHIPPED_MEDIA)), "");
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator("play/media")) {
        names.insert(entry.path().filename().string());
        EXPECT_TRUE(entry.is_symlink()) << entry.path();
        // A relative target is looked up from the folder that holds the link. "c/grass01.lvl"
        // would be sought under play/media and not found.
        EXPECT_EQ(std::filesystem::read_symlink(entry.path()).string()[0], '/') << entry.path();
    }
    EXPECT_EQ(names.size(), game_data_files().size());
    EXPECT_FALSE(names.count("leftover"));
    EXPECT_EQ(std::filesystem::read_symlink("play/media/grass01.lvl").string(),
              temp.path() + "/c/grass01.lvl");
    // The old regular file of this name has given way to a link, and to the shipped level, since
    // the campaign does not bring one.
    EXPECT_EQ(std::filesystem::read_symlink("play/media/grass02.lvl").string(),
              SHIPPED_MEDIA + "/grass02.lvl");
    // exists() follows the link, so this shows that the target is really there.
    EXPECT_TRUE(std::filesystem::exists("play/media/ufo.tga"));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("play"),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
