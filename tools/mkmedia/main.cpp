// mkmedia: builds the game's images and sounds from their editable sources.
//
//   mkmedia ART_DIR OUT_DIR            writes OUT_DIR/<name>.tga for every ART_DIR/tiles/<name>.txt
//                                      and ART_DIR/sprites/<name>.txt, and the WAV files that
//                                      ART_DIR/sounds.txt describes
//   mkmedia --preview MEDIA_DIR OUT    draws a scene of the game from MEDIA_DIR into OUT (a TGA)
//   mkmedia --icon MEDIA_DIR OUT_DIR   draws the game's icons from MEDIA_DIR (see icon.h)
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "icon.h"
#include "media/tool_graphics.h"
#include "media/wav_file.h"
#include "media_out.h"
#include "pixel_art.h"
#include "preview.h"
#include "synth.h"

namespace fs = std::filesystem;

namespace {

// Binary mode passes carriage returns on unchanged, and the parsers cope with them. An empty file
// still counts as read, so it is up to the parser to accept or refuse it.
bool read_file(const fs::path &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Gives back the exit status, so that a caller can report and leave in one statement. Status 1
// means the work failed; usage returns 2 for a wrong command line.
int fail(const std::string &message)
{
    fprintf(stderr, "mkmedia: %s\n", message.c_str());
    return 1;
}

// The image sources of one kind, in name order so that runs are alike.
std::vector<fs::path> sources_in(const fs::path &dir)
{
    std::vector<fs::path> found;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception. The list then stays empty, and make_images reports that.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Parses the shared palette first, since any image may refer to its names, then takes each source
// through parsing, checking, writing and reading back. The first failure ends the run, and images
// written before it stay in out_dir.
int make_images(const fs::path &art_dir, const fs::path &out_dir, std::set<std::string> &made)
{
    std::string text, error;
    NamedColours named;
    const fs::path palette_path = art_dir / "palette.txt";
    if (!read_file(palette_path, text)) {
        return fail("cannot read " + palette_path.string());
    }
    if (!parse_palette(text, named, error)) {
        return fail(palette_path.string() + ": " + error);
    }
    // Both folders share one path through the code; only the rule applied after parsing differs.
    struct Kind {
        const char *folder;
        bool (*check)(const PixelArt &, std::string &);
    };
    const Kind kinds[] = {{"tiles", check_tile}, {"sprites", check_sprite}};
    for (const Kind &kind : kinds) {
        const std::vector<fs::path> sources = sources_in(art_dir / kind.folder);
        if (sources.empty()) {
            return fail("no image sources in " + (art_dir / kind.folder).string());
        }
        for (const fs::path &source : sources) {
            PixelArt art;
            if (!read_file(source, text)) {
                return fail("cannot read " + source.string());
            }
            if (!parse_pixel_art(text, named, art, error) || !kind.check(art, error)) {
                return fail(source.string() + ": " + error);
            }
            const std::string name = source.stem().string() + ".tga";
            if (!made.insert(name).second) {
                return fail(source.string() + ": another source also makes " + name);
            }
            const std::string out = (out_dir / name).string();
            if (!write_tga(art, out, error) || !verify_tga(art, out, error)) {
                return fail(error);
            }
            printf("%-22s %2d x %2d\n", out.c_str(), art.width, art.height);
        }
    }
    return 0;
}

// The whole recipe text is parsed before the first sound is rendered, so a mistake in its last
// line stops the run before any WAV is written.
int make_sounds(const fs::path &art_dir, const fs::path &out_dir, std::set<std::string> &made)
{
    std::string text, error;
    const fs::path recipes = art_dir / "sounds.txt";
    if (!read_file(recipes, text)) {
        return fail("cannot read " + recipes.string());
    }
    SoundBook book;
    if (!parse_sounds(text, book, error)) {
        return fail(recipes.string() + ": " + error);
    }
    for (const SoundRecipe &recipe : book.sounds) {
        if (!made.insert(recipe.file).second) {
            return fail(recipes.string() + ": " + recipe.file + " is also an image");
        }
        std::vector<int16_t> samples;
        if (!render_sound(recipe, book, samples, error)) {
            return fail(recipes.string() + ": " + error);
        }
        const std::string out = (out_dir / recipe.file).string();
        if (!write_wav(out, samples, book.rate, error) ||
            !verify_wav(samples, book.rate, out, error)) {
            return fail(error);
        }
        // The length in seconds is the sample count over the rate: 11025 samples at 22050 per
        // second print as 0.500.
        printf("%-22s %.3f s\n", out.c_str(), static_cast<double>(samples.size()) / book.rate);
    }
    return 0;
}

int usage()
{
    fprintf(stderr,
            "usage: mkmedia ART_DIR OUT_DIR\n"
            "       mkmedia --preview MEDIA_DIR OUT.tga\n"
            "       mkmedia --icon MEDIA_DIR OUT_DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // This test comes first because the code below reads argv[1] and argv[2] without looking at
    // the count again.
    if (argc != 3 && argc != 4) {
        return usage();
    }
    // The icon command is settled here because the test below ties four arguments to --preview
    // alone and would turn it away.
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        std::string error;
        if (!start_tool_graphics("mkmedia")) {
            return 1;
        }
        return write_icons(argv[2], argv[3], error) ? 0 : fail(error);
    }
    const bool preview = std::string(argv[1]) == "--preview";
    // The option and the fourth argument must come together: "--preview DIR" without an output
    // fails here, and so do three plain folder names.
    if (preview != (argc == 4)) {
        return usage();
    }
    // Graphics start only after the command line is accepted. Every path below needs them, as the
    // images are written and read through Allegro.
    if (!start_tool_graphics("mkmedia")) {
        return 1;
    }
    if (preview) {
        std::string error;
        if (!draw_preview(argv[2], argv[3], error)) {
            return fail(error);
        }
        return 0;
    }
    const fs::path art_dir = argv[1];
    const fs::path out_dir = argv[2];
    std::error_code ec;
    // A folder that already exists is not an error here, so ec is set only when the folder cannot
    // be made.
    fs::create_directories(out_dir, ec);
    if (ec) {
        return fail("cannot create " + out_dir.string());
    }
    std::set<std::string> made;
    // Sounds are skipped when an image fails. The failing step has already printed its message, so
    // only the status is left to return.
    if (make_images(art_dir, out_dir, made) != 0 || make_sounds(art_dir, out_dir, made) != 0) {
        return 1;
    }
    return 0;
}
// Allegro needs this macro right after main on platforms where the library supplies the real entry
// point.
END_OF_MAIN()
