#ifndef MEDIA_WAV_FILE_H
#define MEDIA_WAV_FILE_H

#include <cstdint>
#include <string>
#include <vector>

// The one writer of WAV files: the game's sounds (tools/mkmedia), and the stand-in media that
// the tests, the tools and the benchmarks make.

// A RIFF WAVE file of 16-bit PCM mono samples at `rate` samples a second.
std::string wav_bytes(const std::vector<int16_t> &samples, int rate);

// Writes wav_bytes to path through a temporary file beside it, renamed over it, so the path
// holds either what it held before or the whole new file. False with the reason in error.
bool write_wav(const std::string &path, const std::vector<int16_t> &samples, int rate,
               std::string &error);

#endif
