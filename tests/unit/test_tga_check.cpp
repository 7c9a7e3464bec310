// The TGA check: hostile images refused for their reason, every image form the reader decodes let
// through and loaded, the game's own images let through, cuts and one-byte changes of the header
// either refused or safely loaded by the library itself.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/tga_check.h"
#include "tests/hostile/hostile.h"
#include "tests/support/support.h"

namespace {

const std::string SOURCE = PEELRUN_SOURCE_DIR;

std::string fault_of(const std::string &bytes)
{
    return tga_fault(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

unsigned header16(const std::string &bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Loads the bytes with the library's own reader, unchecked, as the game used to; true when it
// gives a bitmap of the size the header says.
bool library_loads(const std::string &bytes)
{
    test::write_file("image.tga", bytes);
    BITMAP *bitmap = load_bitmap("image.tga", nullptr);
    if (bitmap == nullptr) {
        return false;
    }
    const bool sized = bitmap->w == static_cast<int>(header16(bytes, 12)) &&
                       bitmap->h == static_cast<int>(header16(bytes, 14));
    destroy_bitmap(bitmap);
    return sized;
}

TEST(TgaCheck, RefusesEveryHostileImageForItsReason)
{
    for (const hostile::MediaFile &file : hostile::hostile_images()) {
        SCOPED_TRACE(file.name);
        const std::string fault = fault_of(file.bytes);
        EXPECT_NE(fault.find(file.fault), std::string::npos)
            << "refused for \"" << fault << "\", expected \"" << file.fault << "\"";
    }
}

TEST(TgaCheck, PassesEveryFormTheReaderDecodesAndTheLibraryLoadsIt)
{
    test::TempDir dir;
    for (const hostile::MediaFile &file : hostile::good_images()) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(fault_of(file.bytes), "");
        EXPECT_TRUE(library_loads(file.bytes));
    }
}

TEST(TgaCheck, PassesTheGameImages)
{
    int images = 0;
    for (const auto &entry : std::filesystem::directory_iterator(SOURCE + "/media")) {
        if (entry.path().extension() != ".tga") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(fault_of(bytes), "");
        ++images;
    }
    EXPECT_EQ(images, 14);
}

// Without bytes after the image, a file cut anywhere lacks some of what the reader reads.
TEST(TgaCheck, RefusesEveryCutOfAnImage)
{
    for (const hostile::MediaFile &file : hostile::good_images()) {
        if (file.name == "footer_after_pixels.tga") {
            continue;
        }
        SCOPED_TRACE(file.name);
        for (size_t length = 0; length < file.bytes.size(); ++length) {
            if (fault_of(file.bytes.substr(0, length)).empty()) {
                ADD_FAILURE() << "passed when cut to " << length << " of " << file.bytes.size()
                              << " bytes";
                break;
            }
        }
    }
}

// Every value of every header byte of a few forms: what passes, the unchecked library reader
// loads in full (under the sanitizers, without a fault), and each form's own header passes.
TEST(TgaCheck, WhatPassesAfterAnyOneHeaderByteChangesTheLibraryLoads)
{
    test::TempDir dir;
    const char *forms[] = {"like_the_game_media.tga", "run_length_16_bits.tga",
                           "colour_map_16_of_16_bits.tga", "colour_map_100_run_length.tga"};
    for (const hostile::MediaFile &file : hostile::good_images()) {
        if (std::find(std::begin(forms), std::end(forms), file.name) == std::end(forms)) {
            continue;
        }
        SCOPED_TRACE(file.name);
        int passed = 0;
        for (int at = 0; at < 18; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string changed = file.bytes;
                changed[at] = static_cast<char>(value);
                if (fault_of(changed).empty()) {
                    ++passed;
                    EXPECT_TRUE(library_loads(changed)) << "byte " << at << " = " << value;
                }
            }
        }
        // The bytes the reader ignores (the first colour map entry, the origin, the
        // descriptor) take every value, so a good share passes.
        EXPECT_GT(passed, 7 * 256);
    }
}

}  // namespace
