// docs/play.gif, the README's picture of play, decoded with giflib: about ten seconds of frames
// at the game's pace, under 2 MB, and every frame, once the frames before it are laid under it as
// a viewer does, exactly what the game's own Level::draw paints for that frame of grass01's
// recording.
#include <allegro.h>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/recording.h"
#include "core/ticks.h"
#include "tests/support/support.h"
#include "tools/playgif/play_frames.h"
#include "world/level.h"

namespace {

const std::string SOURCE_DIR = PEELRUN_SOURCE_DIR;
const std::string GIF_PATH = SOURCE_DIR + "/docs/play.gif";

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int code = 0;
        DGifCloseFile(gif, &code);
    }
};
using Gif = std::unique_ptr<GifFileType, GifCloser>;

Gif read_gif()
{
    int code = 0;
    Gif gif(DGifOpenFileName(GIF_PATH.c_str(), &code));
    if (!gif) {
        ADD_FAILURE() << "cannot open " << GIF_PATH << ": " << GifErrorString(code);
    } else if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << "cannot decode " << GIF_PATH << ": " << GifErrorString(gif->Error);
        gif.reset();
    }
    return gif;
}

// The level reads media/ from the working directory, so the shipped level is played from the
// repository.
class PlayGif : public testing::Test {
protected:
    void SetUp() override
    {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous_ = here;
        ASSERT_EQ(chdir(SOURCE_DIR.c_str()), 0);
        std::string error;
        ASSERT_TRUE(recording::load("tests/recordings/grass01.rec", frames_, error)) << error;
    }
    void TearDown() override { EXPECT_EQ(chdir(previous_.c_str()), 0); }

    std::vector<recording::Frame> frames_;

private:
    std::string previous_;
};

// The pixels a viewer shows after each frame: frames leave what they do not cover, and their
// transparent pixels show what lay there before.
class Viewer {
public:
    explicit Viewer(const GifFileType *gif)
        : gif_(gif), screen_(gif->SWidth * gif->SHeight, GifColorType{0, 0, 0})
    {
    }

    void show(int index)
    {
        const SavedImage &image = gif_->SavedImages[index];
        GraphicsControlBlock control = {};
        DGifSavedExtensionToGCB(const_cast<GifFileType *>(gif_), index, &control);
        const ColorMapObject *map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif_->SColorMap;
        const GifImageDesc &d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int pixel = image.RasterBits[y * d.Width + x];
                if (pixel != control.TransparentColor) {
                    screen_[(d.Top + y) * gif_->SWidth + d.Left + x] = map->Colors[pixel];
                }
            }
        }
    }

    // How many pixels differ from the bitmap; the first one goes to where.
    int differences(BITMAP *bitmap, std::string &where) const
    {
        int count = 0;
        for (int y = 0; y < gif_->SHeight; ++y) {
            for (int x = 0; x < gif_->SWidth; ++x) {
                const GifColorType shown = screen_[y * gif_->SWidth + x];
                const test::Rgb drawn = test::pixel(bitmap, x, y);
                if (shown.Red != drawn.r || shown.Green != drawn.g || shown.Blue != drawn.b) {
                    if (count++ == 0) {
                        where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                    }
                }
            }
        }
        return count;
    }

private:
    const GifFileType *gif_;
    std::vector<GifColorType> screen_;
};

}  // namespace

TEST_F(PlayGif, HoldsAboutTenSecondsAtTheGamesPaceInUnderTwoMegabytes)
{
    struct stat info = {};
    ASSERT_EQ(stat(GIF_PATH.c_str(), &info), 0);
    EXPECT_LT(info.st_size, 2 * 1024 * 1024);

    const Gif gif = read_gif();
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, 480);
    ASSERT_LE(static_cast<size_t>(PLAY_GIF_FRAMES), frames_.size());
    EXPECT_EQ(gif->ImageCount, PLAY_GIF_FRAMES);
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock control = {};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK) << "frame " << i;
        EXPECT_EQ(control.DelayTime, FRAME_TICKS) << "frame " << i;
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT) << "frame " << i;
    }
}

TEST_F(PlayGif, EveryFrameIsWhatTheGameDrawsForThatFrameOfTheRecording)
{
    const Gif gif = read_gif();
    ASSERT_TRUE(gif);
    ASSERT_LE(static_cast<size_t>(gif->ImageCount), frames_.size());
    BITMAP *drawn = create_bitmap_ex(24, 640, 480);
    ASSERT_NE(drawn, nullptr);

    // The game's frames from tick 0, as the picture was made.
    ticks = 0;
    Level level;
    level.load_level("media/grass01.lvl");
    Viewer viewer(gif.get());
    for (int i = 0; i < gif->ImageCount; ++i) {
        test::run_frames(level, {frames_[i]});
        level.draw(drawn);
        viewer.show(i);
        std::string where;
        const int differing = viewer.differences(drawn, where);
        EXPECT_EQ(differing, 0) << "frame " << i << ": " << differing
                                << " pixels differ, the first at " << where;
        if (differing != 0) {
            break;
        }
    }
    destroy_bitmap(drawn);
}
