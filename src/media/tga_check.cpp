#include "media/tga_check.h"

#include <cstdint>

#include "media/little_endian.h"

namespace {

const size_t HEADER_BYTES = 18;
const int TYPE_COLOUR_MAPPED = 1;
const int TYPE_TRUE_COLOUR = 2;
const int TYPE_GREY = 3;
const int TYPE_RUN_LENGTH = 8;
const int PACKET_RUN = 0x80;
const int PACKET_COUNT = 0x7f;

// The header fields that the reader uses, at their offsets in the 18 bytes.
struct Header {
    explicit Header(const unsigned char *d)
        : id_length(d[0]),
          map_type(d[1]),
          image_type(d[2]),
          map_length(static_cast<int>(little16(d + 5))),
          map_entry_bits(d[7]),
          width(static_cast<int>(little16(d + 12))),
          height(static_cast<int>(little16(d + 14))),
          bits(d[16])
    {
    }
    int id_length;
    int map_type;
    int image_type;
    int map_length;
    int map_entry_bits;
    int width;
    int height;
    int bits;
};

// The bytes of the file still to be read; nothing reads past their end.
struct Cursor {
    const unsigned char *at;
    size_t left;

    bool take(size_t n, const unsigned char **start)
    {
        if (n > left) {
            return false;
        }
        *start = at;
        at += n;
        left -= n;
        return true;
    }
};

// The bytes of one colour map entry as the reader takes them; 0 for a size it does not read.
int map_entry_bytes(int bits)
{
    switch (bits) {
    case 16:
        return 2;
    case 24:
        return 3;
    case 32:
        return 4;
    default:
        return 0;
    }
}

// The bytes of one pixel of an image type and depth that the reader decodes; 0 for any other.
int pixel_bytes(int kind, int bits)
{
    if (kind == TYPE_TRUE_COLOUR) {
        return bits == 15 || bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0;
    }
    return bits == 8 ? 1 : 0;
}

std::string number(long long n)
{
    return std::to_string(n);
}

// The colour map fields: a colour-mapped image needs a map of 1 to 256 entries of a size the
// reader reads; any other image must have none, or the reader refuses it after reading the map.
std::string map_fault(const Header &h, int kind)
{
    if (h.map_type > 1) {
        return "colour map type " + number(h.map_type) + " is neither 0 nor 1";
    }
    if (kind != TYPE_COLOUR_MAPPED) {
        return h.map_type == 0 ? "" : "a colour map in an image without colour indices";
    }
    if (h.map_type == 0) {
        return "a colour-mapped image without a colour map";
    }
    if (h.map_length < 1 || h.map_length > TGA_MAX_COLOURS) {
        return "a colour map of " + number(h.map_length) + " entries, not 1 to " +
               number(TGA_MAX_COLOURS);
    }
    if (map_entry_bytes(h.map_entry_bits) == 0) {
        return "colour map entries of " + number(h.map_entry_bits) + " bits";
    }
    return "";
}

std::string header_fault(const Header &h)
{
    const int kind = h.image_type & ~TYPE_RUN_LENGTH;
    if (kind < TYPE_COLOUR_MAPPED || kind > TYPE_GREY) {
        return "image type " + number(h.image_type) + " is not one the reader decodes";
    }
    const std::string fault = map_fault(h, kind);
    if (!fault.empty()) {
        return fault;
    }
    if (pixel_bytes(kind, h.bits) == 0) {
        return number(h.bits) + " bits a pixel in an image of type " + number(h.image_type);
    }
    if (h.width < 1 || h.width > TGA_MAX_SIDE || h.height < 1 || h.height > TGA_MAX_SIDE) {
        return "a size of " + number(h.width) + " x " + number(h.height) + ", not 1 to " +
               number(TGA_MAX_SIDE) + " on each side";
    }
    return "";
}

// Whether every colour index is inside a map of map_length entries.
bool indices_in_map(const unsigned char *indices, size_t count, int map_length)
{
    for (size_t i = 0; i < count; ++i) {
        if (indices[i] >= map_length) {
            return false;
        }
    }
    return true;
}

// The reader fills each row with packets until it holds at least the row's width, so every
// packet must end inside its row; a run packet carries one pixel, a raw packet one per count.
std::string run_length_fault(Cursor &in, const Header &h, int bytes, bool indexed)
{
    for (int row = 0; row < h.height; ++row) {
        int filled = 0;
        while (filled < h.width) {
            const unsigned char *head = nullptr;
            if (!in.take(1, &head)) {
                return "the file ends inside its run-length data";
            }
            const int count = (*head & PACKET_COUNT) + 1;
            if (filled + count > h.width) {
                return "a run-length packet runs past the end of row " + number(row);
            }
            const int pixels = (*head & PACKET_RUN) ? 1 : count;
            const unsigned char *data = nullptr;
            if (!in.take(static_cast<size_t>(pixels) * bytes, &data)) {
                return "the file ends inside its run-length data";
            }
            if (indexed && !indices_in_map(data, pixels, h.map_length)) {
                return "a colour index past the end of the colour map";
            }
            filled += count;
        }
    }
    return "";
}

}  // namespace

size_t tga_pixels(const unsigned char *data, size_t size)
{
    if (size < HEADER_BYTES) {
        return 0;
    }
    const Header h(data);
    return static_cast<size_t>(h.width) * static_cast<size_t>(h.height);
}

std::string tga_fault(const unsigned char *data, size_t size)
{
    if (size < HEADER_BYTES) {
        return "shorter than a TGA header";
    }
    const Header h(data);
    const std::string fault = header_fault(h);
    if (!fault.empty()) {
        return fault;
    }
    Cursor in = {data + HEADER_BYTES, size - HEADER_BYTES};
    const unsigned char *skipped = nullptr;
    if (!in.take(h.id_length, &skipped)) {
        return "the file ends inside its image ID";
    }
    const int kind = h.image_type & ~TYPE_RUN_LENGTH;
    const bool indexed = kind == TYPE_COLOUR_MAPPED;
    if (indexed &&
        !in.take(static_cast<size_t>(h.map_length) * map_entry_bytes(h.map_entry_bits), &skipped)) {
        return "the file ends inside its colour map";
    }
    const int bytes = pixel_bytes(kind, h.bits);
    if (h.image_type & TYPE_RUN_LENGTH) {
        return run_length_fault(in, h, bytes, indexed);
    }
    // At most 4,096 x 4,096 x 4 bytes: no overflow in 64 bits.
    const uint64_t image_bytes = static_cast<uint64_t>(h.width) * h.height * bytes;
    const unsigned char *pixels = nullptr;
    if (image_bytes > in.left || !in.take(static_cast<size_t>(image_bytes), &pixels)) {
        return "the file ends inside its pixels";
    }
    if (indexed && !indices_in_map(pixels, static_cast<size_t>(image_bytes), h.map_length)) {
        return "a colour index past the end of the colour map";
    }
    return "";
}
