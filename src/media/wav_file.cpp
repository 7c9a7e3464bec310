#include "media/wav_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void put16(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string &out, unsigned value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

bool write_all(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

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
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    // mkstemp makes the file readable by its owner only; a media file is for everyone to read.
    bool ok = fchmod(fd, 0644) == 0 && write_all(fd, wav_bytes(samples, rate));
    int failure = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = "cannot write " + path + ": " + strerror(failure);
    }
    return ok;
}
