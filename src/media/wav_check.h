#ifndef MEDIA_WAV_CHECK_H
#define MEDIA_WAV_CHECK_H

#include <cstddef>
#include <string>

// The sample rates a sound may have. Allegro's mixer shifts the rate left by 12 bits in an int
// and multiplies it by the playing speed, so a rate much above this overflows.
const int WAV_MIN_RATE = 1000;
const int WAV_MAX_RATE = 192000;

// Checks the bytes of a whole WAV file before Allegro 4's sample loader sees them. The loader
// walks the chunks to the end of the file, trusting each length: a negative one or one past the
// end makes it allocate or read what the file does not hold, a second data chunk loses the
// first sample, and it reads 16 bytes of a format chunk whatever its length. What passes here is
// a RIFF WAVE file whose chunks lie one after another exactly to its end, with one PCM format
// chunk of mono or stereo, 8 or 16 bits and a rate from WAV_MIN_RATE to WAV_MAX_RATE, followed
// by one data chunk of whole frames, at least one.
//
// Returns an empty string when the file passes, otherwise why it does not, in a few words.
std::string wav_fault(const unsigned char *data, size_t size);

#endif
