#ifndef MEDIA_LITTLE_ENDIAN_H
#define MEDIA_LITTLE_ENDIAN_H

#include <cstdint>
#include <string>

// The numbers of TGA and WAV files, least significant byte first: read from the bytes of a file,
// and appended to bytes being made.

inline unsigned little16(const unsigned char *p)
{
    return p[0] | p[1] << 8;
}

inline uint32_t little32(const unsigned char *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void put16(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

inline void put32(std::string &out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

#endif
