// The WAV check: hostile sounds refused for their reason, every format the loader reads let
// through and loaded, the game's own sounds let through, cuts and one-byte changes of the header
// either refused or safely loaded by the library itself.
#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "media/wav_check.h"
#include "tests/hostile/hostile.h"
#include "tests/support/support.h"

namespace {

const std::string SOURCE = PEELRUN_SOURCE_DIR;
// The RIFF header, the format chunk and the data chunk's header of a plain WAV file.
const int HEADER_BYTES = 44;

std::string fault_of(const std::string &bytes)
{
    return wav_fault(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

// Loads the bytes with the library's own loader, unchecked, as the game used to; true when it
// gives a sample of at least one frame.
bool library_loads(const std::string &bytes)
{
    test::write_file("sound.wav", bytes);
    SAMPLE *sample = load_sample("sound.wav");
    if (sample == nullptr) {
        return false;
    }
    const bool filled = sample->len >= 1 && (sample->bits == 8 || sample->bits == 16);
    destroy_sample(sample);
    return filled;
}

TEST(WavCheck, RefusesEveryHostileSoundForItsReason)
{
    for (const hostile::MediaFile &file : hostile::hostile_sounds()) {
        SCOPED_TRACE(file.name);
        const std::string fault = fault_of(file.bytes);
        EXPECT_NE(fault.find(file.fault), std::string::npos)
            << "refused for \"" << fault << "\", expected \"" << file.fault << "\"";
    }
}

TEST(WavCheck, PassesEveryFormatTheLoaderReadsAndTheLibraryLoadsIt)
{
    test::TempDir dir;
    for (const hostile::MediaFile &file : hostile::good_sounds()) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(fault_of(file.bytes), "");
        EXPECT_TRUE(library_loads(file.bytes));
    }
}

TEST(WavCheck, PassesTheGameSounds)
{
    int sounds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(SOURCE + "/media")) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(fault_of(bytes), "");
        ++sounds;
    }
    EXPECT_EQ(sounds, 6);
}

// A cut file either ends inside a chunk or has lost its data.
TEST(WavCheck, RefusesEveryCutOfASound)
{
    for (const hostile::MediaFile &file : hostile::good_sounds()) {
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

// Every value of every byte of the headers of a few formats: what passes, the unchecked library
// loader loads (under the sanitizers, without a fault or a leak).
TEST(WavCheck, WhatPassesAfterAnyOneHeaderByteChangesTheLibraryLoads)
{
    test::TempDir dir;
    for (const hostile::MediaFile &file : hostile::good_sounds()) {
        if (file.name != "like_the_game_media.wav" && file.name != "stereo_8_bits.wav") {
            continue;
        }
        SCOPED_TRACE(file.name);
        int passed = 0;
        for (int at = 0; at < HEADER_BYTES; ++at) {
            for (int value = 0; value < 256; ++value) {
                std::string changed = file.bytes;
                changed[at] = static_cast<char>(value);
                if (fault_of(changed).empty()) {
                    ++passed;
                    EXPECT_TRUE(library_loads(changed)) << "byte " << at << " = " << value;
                }
            }
        }
        // The byte rate and the block alignment, which the loader skips, take every value.
        EXPECT_GT(passed, 6 * 256);
    }
}

}  // namespace
