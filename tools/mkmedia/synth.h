#ifndef TOOLS_MKMEDIA_SYNTH_H
#define TOOLS_MKMEDIA_SYNTH_H

#include <cstdint>
#include <string>
#include <vector>

// The game's sound effects are written as recipes: each sound is a few layers (a tone or
// noise with a pitch sweep and an envelope) mixed together. Rendering uses only plain
// arithmetic, with our own sine and exponential and a fixed-seed noise generator, so the same
// recipe gives the same bytes on every machine.

enum class Wave { SINE, SQUARE, TRIANGLE, SAW, NOISE };

struct Layer {
    Wave wave = Wave::SINE;
    double at = 0;         // start, seconds from the start of the sound
    double len = 0;        // duration, seconds
    double freq = 440;     // pitch at the start, Hz; for noise, how often a new value is drawn
    double to = 0;         // pitch at the end, Hz (0: no sweep); the sweep is even in octaves
    double vol = 1;        // loudness of the layer before the sound is levelled
    double attack = 0;     // linear rise at the start, seconds
    double release = 0;    // linear fall at the end, seconds
    double half = 0;       // half-life of an exponential decay, seconds (0: none)
    double duty = 0.5;     // share of a square wave's period spent high
    double vib_rate = 0;   // vibrato speed, Hz
    double vib_depth = 0;  // vibrato depth, as a share of the pitch
    double lowpass = 0;    // cut-off of a one-pole low-pass filter, Hz (0: none)
    unsigned seed = 1;     // noise generator seed
};

struct SoundRecipe {
    std::string file;   // output file name, e.g. "jump.wav"
    double length = 0;  // seconds
    std::vector<Layer> layers;
};

struct SoundBook {
    int rate = 22050;  // samples per second
    // Every sound is levelled to this loudness: the RMS of its loudest stretch of
    // LOUDNESS_WINDOW seconds, as a share of full scale.
    double loudness = 0.3;
    double fade = 0.004;  // fade in and out of every sound, seconds, against clicks
    std::vector<SoundRecipe> sounds;
};

// Longest sound the game wants: each must be shorter than a second.
const double MAX_SOUND_LENGTH = 1.0;
// How loud a sound is heard depends on its loudest moments more than on its quiet tail.
const double LOUDNESS_WINDOW = 0.05;

// Reads art/sounds.txt. On failure, error tells the line and the fault.
bool parse_sounds(const std::string &text, SoundBook &book, std::string &error);

// Mixes the layers of one sound, fades its ends and levels its loudness: 16-bit signed
// samples. False with a message when the levelled sound would clip or is silent.
bool render_sound(const SoundRecipe &recipe, const SoundBook &book, std::vector<int16_t> &samples,
                  std::string &error);

// The RMS of the loudest LOUDNESS_WINDOW seconds (all of a shorter sound), as a share of full
// scale.
double loudness_of(const std::vector<int16_t> &samples, int rate);

// The arithmetic behind rendering, exposed for its tests.
double synth_sin_turns(double turns);  // sin(2 pi turns)
double synth_exp2(double x);
double synth_log2(double x);

#endif
