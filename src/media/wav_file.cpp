#include "media/wav_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"
#include "media/little_endian.h"

std::string wav_bytes(const std::vector<int16_t> &samples, int rate)
{
    const unsigned data_size = static_cast<unsigned>(samples.size() * 2);
    std::string out;
    out.reserve(44 + data_size);
    out += "RIFF";
    put32(out, 36 + data_size);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);                               // size of the format chunk
    put16(out, 1);                                // PCM
    put16(out, 1);                                // mono
    put32(out, static_cast<unsigned>(rate));      // samples per second
    put32(out, static_cast<unsigned>(rate) * 2);  // bytes per second
    put16(out, 2);                                // bytes per sample frame
    put16(out, 16);                               // bits per sample
    out += "data";
    put32(out, data_size);
    for (int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

bool write_wav(const std::string &path, const std::vector<int16_t> &samples, int rate,
               std::string &error)
{
    PendingFile file;
    const bool written = file.write(path, {wav_bytes(samples, rate)}, error);
    // A media file is for everyone to read, whatever the umask of whoever makes it.
    if (written && chmod(file.temporary().c_str(), 0644) != 0) {
        error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    if (!written || !file.commit(error)) {
        error = "cannot write " + error;
        return false;
    }
    return true;
}
