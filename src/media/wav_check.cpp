/*
 * Judges a WAV file in one walk over its chunks, from the RIFF header to the last byte. The fields
 * of the format chunk are checked and kept in a Format, which the check of the data chunk then
 * reads, so the format has to come first. Chunks of other kinds are stepped over by their length.
 * The first fault found ends the walk and is returned as text; an empty string from a helper means
 * go on.
 */
#include "media/wav_check.h"

#include <cstdint>
#include <cstring>

#include "media/little_endian.h"

namespace {

const size_t RIFF_HEADER_BYTES = 12;
const size_t CHUNK_HEADER_BYTES = 8;
// The loader reads this much of a format chunk, whatever length the chunk gives.
const uint32_t FORMAT_BYTES = 16;
const unsigned FORMAT_PCM = 1;

std::string number(long long n)
{
    return std::to_string(n);
}

// What the format chunk says about the data that follows it.
struct Format {
    bool seen = false;
    unsigned channels = 0;
    unsigned bits = 0;
    // 16-bit stereo gives 2 * 16 / 8 = 4. The result is 0 until a format chunk has passed, so
    // data_fault tests seen before it divides by this.
    unsigned frame_bytes() const { return channels * bits / 8; }
};

std::string format_fault(const unsigned char *chunk, uint32_t length, Format &format)
{
    // The caller has made sure only that length bytes lie in the file, so this test precedes the
    // reads, which reach byte 15.
    if (length < FORMAT_BYTES) {
        return "a format chunk of " + number(length) + " bytes, shorter than " +
               number(FORMAT_BYTES);
    }
    const unsigned tag = little16(chunk);
    const unsigned channels = little16(chunk + 2);
    const uint32_t rate = little32(chunk + 4);
    const unsigned bits = little16(chunk + 14);
    if (tag != FORMAT_PCM) {
        return "format " + number(tag) + ", not PCM";
    }
    if (channels != 1 && channels != 2) {
        return number(channels) + " channels, not 1 or 2";
    }
    if (rate < static_cast<uint32_t>(WAV_MIN_RATE) || rate > static_cast<uint32_t>(WAV_MAX_RATE)) {
        return "a rate of " + number(rate) + " Hz, not " + number(WAV_MIN_RATE) + " to " +
               number(WAV_MAX_RATE);
    }
    if (bits != 8 && bits != 16) {
        return number(bits) + " bits a sample, not 8 or 16";
    }
    format.seen = true;
    format.channels = channels;
    format.bits = bits;
    return "";
}

std::string data_fault(uint32_t length, const Format &format)
{
    if (!format.seen) {
        return "sample data before any format chunk";
    }
    const unsigned frame = format.frame_bytes();
    // This also catches a length of 0, which the remainder test below would let through.
    if (length < frame) {
        return "no sample in the data chunk";
    }
    if (length % frame != 0) {
        return "a data chunk of " + number(length) + " bytes, not whole frames of " + number(frame);
    }
    return "";
}

}  // namespace

std::string wav_fault(const unsigned char *data, size_t size)
{
    if (size < RIFF_HEADER_BYTES) {
        return "shorter than a RIFF header";
    }
    if (memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) {
        return "not a RIFF WAVE file";
    }
    const uint32_t riff_length = little32(data + 4);
    // The length counts from byte 8, so it covers at least the four bytes of "WAVE" and at most
    // size - 8. The size test above keeps that subtraction from wrapping.
    if (riff_length < 4 || riff_length > size - CHUNK_HEADER_BYTES) {
        return "a RIFF length of " + number(riff_length) + " in a file of " + number(size) +
               " bytes";
    }
    Format format;
    bool have_data = false;
    size_t at = RIFF_HEADER_BYTES;
    // The loader reads chunk after chunk to the end of the file, each right after the last.
    while (at < size) {
        if (size - at < CHUNK_HEADER_BYTES) {
            return "the file ends inside a chunk header";
        }
        const unsigned char *id = data + at;
        const uint32_t length = little32(data + at + 4);
        at += CHUNK_HEADER_BYTES;
        // Compared with what is left, not added to at, so a huge length cannot wrap the sum.
        if (length > size - at) {
            return "a chunk of " + number(length) + " bytes runs past the end of the file";
        }
        std::string fault;
        if (memcmp(id, "fmt ", 4) == 0) {
            fault = format.seen ? "two format chunks" : format_fault(data + at, length, format);
        } else if (memcmp(id, "data", 4) == 0) {
            fault = have_data ? "two data chunks" : data_fault(length, format);
            have_data = true;
        }
        if (!fault.empty()) {
            return fault;
        }
        // With a 16-byte format chunk first, at goes from 12 to 20 and then to 36, where the next
        // header starts.
        at += length;
    }
    if (!have_data) {
        return "no data chunk";
    }
    return "";
}
