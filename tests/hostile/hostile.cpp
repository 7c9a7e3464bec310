/*
 * Builds whole TGA and WAV files as byte strings, well-formed ones and ones with a chosen fault,
 * each paired with a file name and words for its fault. A Tga or Fmt holds header fields, the
 * small factories set them, and tga or wav turns them into bytes. Faults come from odd field
 * values, from edits to the finished bytes, or from lengths that disagree with the data. Nothing
 * is read from or written to disk and no state is kept between calls, so the same call gives the
 * same bytes.
 */
#include "tests/hostile/hostile.h"

#include <algorithm>
#include <cstdint>

namespace hostile {

namespace {

// Appends the low 16 bits, low byte first, as both formats store their numbers: 300 becomes 0x2c
// 0x01. Higher bits are dropped without notice, so a side or a map length above 65535 would not be
// written as given.
void put16(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

// The low half goes first, which keeps all four bytes in little-endian order: 22050 is 0x5622 and
// goes out as 22 56 00 00.
void put32(std::string &out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// ---------------------------------------------------------------- TGA

const int TYPE_MAPPED = 1;
const int TYPE_TRUE = 2;
const int TYPE_GREY = 3;
// A bit added to one of the three types above, which makes 9, 10 and 11 the run-length forms. tga
// tests this bit alone to choose between packets and plain pixels.
const int RUN_LENGTH = 8;
// The descriptor bit for rows stored from the top; without it the first row in the file is the
// bottom row of the picture.
const int TOP_DOWN = 0x20;

// The header fields of a TGA file, as its 18 bytes say them.
struct Tga {
    int id_length = 0;
    int map_type = 0;
    int image_type = TYPE_TRUE;
    int map_length = 0;
    int map_bits = 0;
    int width = 32;
    int height = 32;
    int bits = 24;
    int descriptor = 0;

    // Six single bytes and six two-byte numbers make the 18. hostile_images patches bytes 5 and 6,
    // the map length, by position, so the order here must stay as it is.
    std::string header() const
    {
        std::string out;
        out += static_cast<char>(id_length);
        out += static_cast<char>(map_type);
        out += static_cast<char>(image_type);
        put16(out, 0);  // first colour map entry, which the reader ignores
        put16(out, map_length);
        out += static_cast<char>(map_bits);
        put16(out, 0);  // x origin
        put16(out, 0);  // y origin
        put16(out, width);
        put16(out, height);
        out += static_cast<char>(bits);
        out += static_cast<char>(descriptor);
        return out;
    }
    // Masking with 7 strips the run-length bit, so types 1 and 9 both count. The test of
    // map_length keeps pixel from dividing by zero: type 33 also masks to 1, but has no map
    // entries in hostile_images and so gets true-colour pixels.
    bool mapped() const { return (image_type & 7) == TYPE_MAPPED && map_length > 0; }
    int pixel_bytes() const { return bits == 8 ? 1 : bits <= 16 ? 2 : bits == 24 ? 3 : 4; }
    // Sizes other than 16 and 24 take four bytes an entry, so the maps with entries of 15 or 8
    // bits still get their bytes, 64 for 16 entries, and are not short of data as well.
    int map_entry_bytes() const { return map_bits == 16 ? 2 : map_bits == 24 ? 3 : 4; }
};

// One pixel, different from its neighbours; in a colour-mapped image an index into the map.
std::string pixel(const Tga &t, int n)
{
    if (t.mapped()) {
        // Indices wrap at the map length, so a map of 16 gets 0 to 15 over and over and none falls
        // outside it. With more than 256 entries the cast keeps only the low byte.
        return std::string(1, static_cast<char>(n % t.map_length));
    }
    std::string out;
    for (int b = 0; b < t.pixel_bytes(); ++b) {
        // As 37 is odd, the first byte goes through all 256 values before it repeats, which keeps
        // neighbours different. Pixel 1 at 24 bits is 37, 138, 239.
        out += static_cast<char>((n * 37 + b * 101) & 0xff);
    }
    return out;
}

// The ID and the map lie between the header and the pixels, in that order. The map is written for
// map type 1 alone, whatever map_length says, so a header can claim a map that the file does not
// have. A map of 256 entries of 24 bits takes 768 bytes.
std::string id_and_map(const Tga &t)
{
    std::string out(t.id_length, 'i');
    if (t.map_type == 1) {
        for (int i = 0; i < t.map_length * t.map_entry_bytes(); ++i) {
            out += static_cast<char>((i * 13) & 0xff);
        }
    }
    return out;
}

// Rows follow each other without padding: 32 x 32 at 24 bits gives 3072 bytes, and a side of 0
// gives none. Huge sizes go through header_and_some_pixels instead, since this builds every pixel.
std::string raw_pixels(const Tga &t)
{
    std::string out;
    for (int n = 0; n < t.width * t.height; ++n) {
        out += pixel(t, n);
    }
    return out;
}

// Every row encoded on its own with packets of the counts below in turn, run and raw by turns,
// cut to what is left of the row: the longest packet, 128, among them.
std::string run_length_rows(const Tga &t)
{
    const int counts[] = {1, 128, 5, 3, 2, 7};
    std::string out;
    // Counts on across rows, so a row starts wherever the sequence stopped. At 32 pixels the first
    // row is a run of 1 and a raw packet of 128 cut to 31; the second row then starts with a run
    // of 5.
    int packet = 0;
    for (int row = 0; row < t.height; ++row) {
        int x = 0;
        while (x < t.width) {
            const int count = std::min(counts[packet % 6], t.width - x);
            const bool run = packet % 2 == 0;
            // The top bit marks a run and the low seven hold the count less one, which is how 128
            // fits: a raw packet of 31 is 0x1e, a run of 5 is 0x84.
            out += static_cast<char>((run ? 0x80 : 0) | (count - 1));
            // A run stores its pixel once and a raw packet stores all of its pixels, each numbered
            // by its place in the whole image.
            for (int i = 0; i < (run ? 1 : count); ++i) {
                out += pixel(t, row * t.width + x + i);
            }
            x += count;
            ++packet;
        }
    }
    return out;
}

std::string tga(const Tga &t)
{
    const std::string pixels = (t.image_type & RUN_LENGTH) ? run_length_rows(t) : raw_pixels(t);
    return t.header() + id_and_map(t) + pixels;
}

Tga like_media()
{
    return Tga();
}

Tga true_colour(int bits, int width = 32, int height = 32)
{
    Tga t;
    t.bits = bits;
    t.width = width;
    t.height = height;
    return t;
}

Tga run_length(int bits)
{
    Tga t = true_colour(bits);
    t.image_type = TYPE_TRUE | RUN_LENGTH;
    return t;
}

// entries may go past 256 to make an oversized map, while the pixels stay one-byte indices. bits
// is the depth of an index, map_bits that of a colour in the map.
Tga mapped(int entries, int entry_bits, bool run_length = false)
{
    Tga t;
    t.image_type = TYPE_MAPPED | (run_length ? RUN_LENGTH : 0);
    t.map_type = 1;
    t.map_length = entries;
    t.map_bits = entry_bits;
    t.bits = 8;
    return t;
}

Tga grey(bool run_length = false)
{
    Tga t;
    t.image_type = TYPE_GREY | (run_length ? RUN_LENGTH : 0);
    t.bits = 8;
    return t;
}

// A header with its pixels, or a part of them when the size is too large to hold.
std::string header_and_some_pixels(const Tga &t, size_t pixel_bytes)
{
    std::string out = t.header() + id_and_map(t);
    // The filler need not add up to the size in the header: the image of 34179 x 41887 would take
    // over 4 GiB and gets 4096 bytes.
    for (size_t i = 0; i < pixel_bytes; ++i) {
        out += static_cast<char>(0x41);
    }
    return out;
}

std::string cut(const std::string &bytes, size_t length)
{
    return bytes.substr(0, length);
}

// A 32 x 32 run-length image whose first row in the file, the last row of the bitmap, ends with a
// run of six pixels where one is left: the reader writes five pixels past the bitmap.
std::string run_past_image()
{
    const Tga t = run_length(24);
    std::string out = t.header();
    out += static_cast<char>(30);  // a raw packet of 31 pixels
    for (int i = 0; i < 31; ++i) {
        out += pixel(t, i);
    }
    out += static_cast<char>(0x80 | 5);  // a run of 6
    out += pixel(t, 31);
    Tga rest = t;
    // The header already written still says 32 rows. Only the other 31 are encoded here, so the
    // long run in the first row is the one thing wrong.
    rest.height = t.height - 1;
    return out + run_length_rows(rest);
}

// A run-length image whose tenth row ends in a packet that goes on into the next row.
std::string run_across_rows()
{
    Tga t = run_length(24);
    t.width = 10;
    std::string out = t.header();
    for (int row = 0; row < t.height; ++row) {
        if (row == 9) {
            out += static_cast<char>(0x80 | 19);  // a run of 20: this row and the next
            out += pixel(t, 0);
            // The run of 20 has covered the next row as well, so that row is skipped. Nine rows
            // before, these two and 21 after make exactly 32, which leaves the crossing as the
            // only fault.
            ++row;
        } else {
            out += static_cast<char>(0x80 | 9);
            out += pixel(t, row);
        }
    }
    return out;
}

// A one-pixel image whose only packet is a run of 128.
std::string run_of_128_in_one_pixel()
{
    Tga t = run_length(32);
    t.width = 1;
    t.height = 1;
    // The packet gives 127 pixels too many, in a file of only 23 bytes: the header, the packet
    // byte and one pixel of four bytes.
    return t.header() + static_cast<char>(0xff) + pixel(t, 0);
}

std::string with_index(Tga t, int index)
{
    std::string out = tga(t);
    // Plain indices take a byte each, so this changes the fifth pixel from the end and leaves the
    // others valid. In a map of 16 the last valid index is 15, and 16 is the first past it.
    out[out.size() - 5] = static_cast<char>(index);
    return out;
}

std::string rle_with_index(Tga t, int index)
{
    std::string out = t.header() + id_and_map(t);
    for (int row = 0; row < t.height; ++row) {
        // One run fills a row, so the width must be 128 or less; 32 gives the packet byte 0x9f.
        // Row 7 alone carries the given index, and the others use entry 0.
        out += static_cast<char>(0x80 | (t.width - 1));
        out += static_cast<char>(row == 7 ? index : 0);
    }
    return out;
}

// The extension is added here, so the names in the lists go without it. An empty fault goes with
// the files of the good lists.
MediaFile image(const std::string &name, const std::string &bytes, const std::string &fault = "")
{
    return {name + ".tga", bytes, fault};
}

// ---------------------------------------------------------------- WAV

// The fields of a format chunk.
struct Fmt {
    unsigned tag = 1;
    unsigned channels = 1;
    uint32_t rate = 22050;
    unsigned bits = 16;
    unsigned extra = 0;  // bytes past the 16 the loader reads

    // The two derived fields follow from the others: 22050 Hz, one channel and 16 bits give 44100
    // bytes a second and 2 bytes a frame. No value is refused and products wrap at 32 bits, so the
    // hostile rates and depths can be written too.
    std::string body() const
    {
        std::string out;
        put16(out, tag);
        put16(out, channels);
        put32(out, rate);
        put32(out, rate * channels * bits / 8);
        put16(out, channels * bits / 8);
        put16(out, bits);
        out += std::string(extra, '\0');
        return out;
    }
};

// The length counts the body alone, without the eight bytes of ID and length. The ID is copied as
// it is and must have four characters, which is why "fmt " ends in a space.
std::string chunk(const char *id, const std::string &body)
{
    std::string out = id;
    put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// A chunk whose length field says something else than the bytes it holds.
std::string chunk_saying(const char *id, uint32_t length, const std::string &body)
{
    std::string out = id;
    put32(out, length);
    return out + body;
}

// Samples of a tenth of a second, as much as the format needs.
std::string samples(const Fmt &f, uint32_t frames)
{
    std::string out;
    // The 2205 frames that wav takes by default make 4410 bytes in 16-bit mono. A depth below 8
    // bits would give none, as bits / 8 is then 0.
    for (uint32_t i = 0; i < frames * f.channels * (f.bits / 8); ++i) {
        out += static_cast<char>((i * 29) & 0xff);
    }
    return out;
}

std::string riff_length_of(size_t file_size)
{
    std::string out;
    // A RIFF length leaves out the eight bytes up to and including itself, so a file of 100 bytes
    // says 92. A size below 8 would wrap to a huge length.
    put32(out, static_cast<uint32_t>(file_size - 8));
    return out;
}

std::string riff(const std::string &chunks)
{
    std::string out = "RIFF";
    // The 4 stands for the word WAVE, which the RIFF length counts along with the chunks.
    put32(out, static_cast<uint32_t>(chunks.size() + 4));
    return out + "WAVE" + chunks;
}

// A file cut short whose RIFF length says the length it has, so that the cut is found in its
// chunks.
std::string cut_riff(const std::string &bytes, size_t length)
{
    std::string out = bytes.substr(0, length);
    const std::string fitting = riff_length_of(out.size());
    // Bytes 4 to 7 hold the RIFF length. In a file from wav the format body starts at byte 20 and
    // the samples at byte 44, so cuts at 16, 30 and 100 land in a chunk header, in the format and
    // in the samples.
    return out.replace(4, 4, fitting);
}

std::string riff_saying(uint32_t length, const std::string &chunks)
{
    std::string out = "RIFF";
    put32(out, length);
    return out + "WAVE" + chunks;
}

std::string wav(const Fmt &f, uint32_t frames = 2205)
{
    return riff(chunk("fmt ", f.body()) + chunk("data", samples(f, frames)));
}

Fmt format(unsigned channels, unsigned bits, uint32_t rate = 22050)
{
    Fmt f;
    f.channels = channels;
    f.bits = bits;
    f.rate = rate;
    return f;
}

Fmt with_tag(unsigned tag)
{
    Fmt f;
    f.tag = tag;
    return f;
}

MediaFile sound(const std::string &name, const std::string &bytes, const std::string &fault = "")
{
    return {name + ".wav", bytes, fault};
}

}  // namespace

// An entry can hold more than one thing that is wrong: the colour map in a true-colour image also
// claims 65535 entries and has no pixels after it. The words given as its fault pick out one of
// them.
std::vector<MediaFile> hostile_images()
{
    // At 24 bits 34179 x 41887 comes to 4294967319 bytes, which is 23 in 32 bits; at 32 bits 32768
    // x 32768 comes to exactly 2^32, which is 0. The map of 0 entries is built as one of 256 and
    // only then has its length cleared, so its pixels are still made from a real map length.
    std::vector<MediaFile> files = {
        // Colour maps past the reader's 256-entry stack buffer, filled from the file.
        image("colour_map_257", tga(mapped(257, 24)), "colour map of 257"),
        image("colour_map_300", tga(mapped(300, 24)), "colour map of 300"),
        image("colour_map_65535", tga(mapped(65535, 24)), "colour map of 65535"),
        image("colour_map_65535_of_32_bits", tga(mapped(65535, 32)), "colour map of 65535"),
        image("colour_map_0", tga(mapped(256, 24)).replace(5, 2, std::string(2, '\0')),
              "colour map of 0"),
        image(
            "colour_map_in_true_colour",
            [] {
                Tga t = true_colour(24);
                t.map_type = 1;
                t.map_length = 65535;
                t.map_bits = 24;
                return header_and_some_pixels(t, 0);
            }(),
            "colour map in an image without"),
        image("colour_map_entries_of_15_bits", tga(mapped(16, 15)), "entries of 15 bits"),
        image("colour_map_entries_of_8_bits", tga(mapped(16, 8)), "entries of 8 bits"),
        image(
            "colour_mapped_without_map",
            [] {
                Tga t = mapped(16, 24);
                // map_length stays 16, so the pixels are still written as indices while id_and_map
                // leaves the map out.
                t.map_type = 0;
                return tga(t);
            }(),
            "without a colour map"),
        image("colour_index_past_map", with_index(mapped(16, 24), 16), "colour index"),
        image("colour_index_past_map_run_length", rle_with_index(mapped(16, 24, true), 200),
              "colour index"),
        image(
            "colour_map_type_2",
            [] {
                Tga t = like_media();
                t.map_type = 2;
                return tga(t);
            }(),
            "colour map type 2"),

        // Sizes whose bytes wrap 32 bits, and sides at and past the limits.
        image("size_wraps_24_bits", header_and_some_pixels(true_colour(24, 34179, 41887), 4096),
              "size of 34179 x 41887"),
        image("size_wraps_32_bits", header_and_some_pixels(true_colour(32, 32768, 32768), 4096),
              "size of 32768 x 32768"),
        image("size_65535_square", header_and_some_pixels(true_colour(24, 65535, 65535), 4096),
              "size of 65535 x 65535"),
        image("width_0", tga(true_colour(24, 0, 32)), "size of 0 x 32"),
        image("height_0", tga(true_colour(24, 32, 0)), "size of 32 x 0"),
        image(
            "width_0_run_length",
            [] {
                Tga t = run_length(24);
                t.width = 0;
                // With a width of 0 tga would write no packets, so one is given by hand: a run of
                // 128 and its three colour bytes.
                return t.header() + std::string("\xff\x01\x02\x03", 4);
            }(),
            "size of 0 x 32"),
        image("width_4097", header_and_some_pixels(true_colour(24, 4097, 1), 4097 * 3),
              "size of 4097 x 1"),
        image("height_4097", header_and_some_pixels(true_colour(24, 1, 4097), 4097 * 3),
              "size of 1 x 4097"),

        // Run-length packets past a row or past the image, and run-length data cut short.
        image("run_past_image", run_past_image(), "runs past the end of row 0"),
        image("run_across_rows", run_across_rows(), "runs past the end of row 9"),
        image("run_of_128_in_one_pixel", run_of_128_in_one_pixel(), "runs past the end of row 0"),
        image("run_length_cut_in_a_packet",
              cut(tga(run_length(24)), tga(run_length(24)).size() - 2),
              "ends inside its run-length data"),
        image(
            "run_length_cut_before_a_packet",
            [] {
                const Tga t = run_length(16);
                std::string out = tga(t);
                return cut(out, out.size() - 3);
            }(),
            "ends inside its run-length data"),
        image("run_length_no_data", run_length(24).header(), "ends inside its run-length data"),

        // Files cut short in each of their parts.
        image("empty", "", "shorter than a TGA header"),
        image("header_cut_to_1", cut(tga(like_media()), 1), "shorter than a TGA header"),
        image("header_cut_to_17", cut(tga(like_media()), 17), "shorter than a TGA header"),
        image(
            "image_id_cut",
            [] {
                Tga t = like_media();
                t.id_length = 255;
                // Leaves 100 of the 255 ID bytes after the 18-byte header.
                return cut(tga(t), 18 + 100);
            }(),
            "inside its image ID"),
        image("colour_map_cut", cut(tga(mapped(256, 24)), 18 + 500), "inside its colour map"),
        image("pixels_cut_by_one_byte", cut(tga(like_media()), 18 + 32 * 32 * 3 - 1),
              "inside its pixels"),
        image("pixels_cut_to_none", like_media().header(), "inside its pixels"),
        image("colour_indices_cut", cut(tga(mapped(256, 16)), 18 + 512 + 1000),
              "inside its pixels"),
    };

    // Image types the reader does not decode, or decodes as another.
    for (int type : {0, 4, 8, 12, 32, 33, 255}) {
        Tga t = like_media();
        // tga looks only at the run-length bit, so types 8, 12 and 255 get packets and 0, 4, 32
        // and 33 get plain pixels.
        t.image_type = type;
        files.push_back(image("image_type_" + std::to_string(type), tga(t), "image type"));
    }
    // Depths that the reader refuses for each type.
    const std::pair<Tga, int> depths[] = {
        {true_colour(24), 0},  {true_colour(24), 1},   {true_colour(24), 8}, {true_colour(24), 23},
        {true_colour(24), 64}, {true_colour(24), 255}, {grey(), 16},         {grey(), 24},
        {mapped(16, 24), 16},  {mapped(16, 24), 4},
    };
    for (const auto &depth : depths) {
        Tga t = depth.first;
        // The name is made from type and depth, so each pair above must be different. The body is
        // plain filler, four bytes for each of the 32 x 32 pixels, with no real map even for the
        // mapped type; the depth in the header is what matters.
        t.bits = depth.second;
        files.push_back(image(
            "type_" + std::to_string(t.image_type) + "_at_" + std::to_string(t.bits) + "_bits",
            t.header() + std::string(4096, 'p'), "bits a pixel"));
    }
    return files;
}

// Several of these sit just inside limits that hostile_images steps over: 256 map entries against
// 257, and a side of 4096 against 4097.
std::vector<MediaFile> good_images()
{
    Tga top_down = like_media();
    top_down.descriptor = TOP_DOWN;
    Tga with_alpha = true_colour(32);
    // The low bits of the descriptor count the alpha bits, here the 8 that three colours of 8 bits
    // leave out of 32.
    with_alpha.descriptor = 8;
    Tga with_id = like_media();
    with_id.id_length = 255;
    Tga top_down_run_length = run_length(24);
    top_down_run_length.descriptor = TOP_DOWN;
    Tga wide_run_length = run_length(24);
    // Rows this wide let the raw packets of 128 go out uncut, which rows of 32 pixels never do.
    wide_run_length.width = 4096;
    wide_run_length.height = 2;
    Tga map_fields_ignored = like_media();
    map_fields_ignored.map_length = 65535;  // the map type is 0: the reader reads no map
    map_fields_ignored.map_bits = 24;
    // The footer of TGA 2.0 has 26 bytes: two four-byte offsets, zero here, then the signature
    // with its full stop and a closing zero byte.
    const std::string footer = std::string(8, '\0') + "TRUEVISION-XFILE." + '\0';

    return {
        image("like_the_game_media", tga(like_media())),
        image("top_down", tga(top_down)),
        image("true_colour_32_bits", tga(with_alpha)),
        image("true_colour_16_bits", tga(true_colour(16))),
        image("true_colour_15_bits", tga(true_colour(15))),
        image("run_length_24_bits", tga(run_length(24))),
        image("run_length_32_bits", tga(run_length(32))),
        image("run_length_16_bits", tga(run_length(16))),
        image("run_length_top_down", tga(top_down_run_length)),
        image("run_length_4096_wide", tga(wide_run_length)),
        image("colour_map_256_of_24_bits", tga(mapped(256, 24))),
        image("colour_map_16_of_16_bits", tga(mapped(16, 16))),
        image("colour_map_1_of_32_bits", tga(mapped(1, 32))),
        image("colour_map_100_run_length", tga(mapped(100, 24, true))),
        image("grey", tga(grey())),
        image("grey_run_length", tga(grey(true))),
        image("image_id_255", tga(with_id)),
        image("footer_after_pixels", tga(like_media()) + footer),
        image("map_fields_without_map", tga(map_fields_ignored)),
        image("one_pixel", tga(true_colour(24, 1, 1))),
        image("width_4096", tga(true_colour(24, 4096, 1))),
        image("height_4096", tga(true_colour(24, 1, 4096))),
    };
}

std::vector<MediaFile> hostile_sounds()
{
    const Fmt mono16;
    const std::string fmt = chunk("fmt ", mono16.body());
    // A hundred frames take 200 bytes, which makes fmt 24 bytes, data 208 and the true RIFF length
    // 236. The entry whose RIFF length is past the end adds 5 where riff adds 4 and so says 237,
    // one byte too many.
    const std::string data = chunk("data", samples(mono16, 100));
    std::vector<MediaFile> files = {
        // Chunk lengths past the end of the file, and ones the loader takes as negative.
        sound("data_past_end", riff(fmt + chunk_saying("data", 1000000, samples(mono16, 100))),
              "runs past the end"),
        sound("data_length_2_gib", riff(fmt + chunk_saying("data", 0x80000000u, "")),
              "runs past the end"),
        sound("data_length_all_ones", riff(fmt + chunk_saying("data", 0xffffffffu, "")),
              "runs past the end"),
        sound("format_past_end", riff(chunk_saying("fmt ", 1000, mono16.body()) + data),
              "runs past the end"),
        sound("other_chunk_past_end", riff(fmt + chunk_saying("LIST", 0xfffffff0u, "xx") + data),
              "runs past the end"),
        // Chunks the loader mishandles: it loses the first of two samples, reads 16 bytes of a
        // shorter format chunk, and takes 8-bit mono for data without a format.
        sound("two_data_chunks", riff(fmt + data + data), "two data chunks"),
        sound("two_format_chunks", riff(fmt + fmt + data), "two format chunks"),
        sound("data_before_format", riff(data + fmt), "before any format chunk"),
        sound("no_format", riff(data), "before any format chunk"),
        sound("no_data", riff(fmt), "no data chunk"),
        sound("format_of_14_bytes", riff(chunk("fmt ", mono16.body().substr(0, 14)) + data),
              "format chunk of 14 bytes"),
        sound("format_of_0_bytes", riff(chunk("fmt ", "") + data), "format chunk of 0 bytes"),
        sound("data_empty", riff(fmt + chunk("data", "")), "no sample"),
        sound("data_odd_16_bits", riff(fmt + chunk("data", samples(mono16, 50) + "x")),
              "not whole frames of 2"),
        sound("data_stereo_16_bits_of_6_bytes",
              riff(chunk("fmt ", format(2, 16).body()) + chunk("data", "abcdef")),
              "not whole frames of 4"),
        // The RIFF header.
        sound("empty", "", "shorter than a RIFF header"),
        sound("cut_to_4", cut(wav(mono16), 4), "shorter than a RIFF header"),
        sound("cut_to_11", cut(wav(mono16), 11), "shorter than a RIFF header"),
        sound("rifx", "RIFX" + wav(mono16).substr(4), "not a RIFF WAVE"),
        sound("riff_avi", wav(mono16).replace(8, 4, "AVI "), "not a RIFF WAVE"),
        sound("riff_length_0", riff_saying(0, fmt + data), "RIFF length of 0"),
        sound("riff_length_past_end",
              riff_saying(static_cast<uint32_t>(fmt.size() + data.size() + 5), fmt + data),
              "RIFF length of"),
        sound("riff_length_all_ones", riff_saying(0xffffffffu, fmt + data), "RIFF length of"),
        // Cut short in a chunk header, in the format and in the data.
        sound("cut_in_chunk_header", cut_riff(wav(mono16), 16), "inside a chunk header"),
        sound("cut_in_format", cut_riff(wav(mono16), 30), "runs past the end"),
        sound("cut_in_data", cut_riff(wav(mono16), 100), "runs past the end"),
        sound("cut_in_data_riff_length_kept", cut(wav(mono16), 100), "RIFF length of"),
        sound("three_bytes_after_data", wav(mono16) + "abc", "inside a chunk header"),
    };

    for (unsigned tag : {0u, 2u, 3u, 0xfffeu}) {
        files.push_back(sound("format_tag_" + std::to_string(tag), wav(with_tag(tag)), "not PCM"));
    }
    for (unsigned channels : {0u, 3u, 8u, 65535u}) {
        // Only the format chunk changes; the data stays the same 200 bytes. With three channels a
        // frame is 6 bytes and 200 is not a whole number of frames, yet the fault named is the
        // channel count.
        files.push_back(sound("channels_" + std::to_string(channels),
                              riff(chunk("fmt ", format(channels, 16).body()) + data), "channels"));
    }
    for (unsigned bits : {0u, 4u, 12u, 24u, 32u, 65535u}) {
        files.push_back(sound("bits_" + std::to_string(bits),
                              riff(chunk("fmt ", format(1, bits).body()) + data), "bits a sample"));
    }
    // 999 and 192001 lie one step outside the rates of 1000 and 192000 that good_sounds holds.
    for (uint32_t rate : {0u, 999u, 192001u, 524288u, 2147484u, 0xffffffffu}) {
        files.push_back(sound("rate_" + std::to_string(rate),
                              riff(chunk("fmt ", format(1, 16, rate).body()) + data), "a rate of"));
    }
    return files;
}

// The RIFF length of 4 covers only the word WAVE although chunks follow, and that file still
// counts as good. The LIST body is built with an explicit length of 16 because its zero bytes
// would otherwise end the string early.
std::vector<MediaFile> good_sounds()
{
    Fmt extended;
    extended.extra = 2;  // the size of an extension, 0
    return {
        sound("like_the_game_media", wav(Fmt())),
        sound("mono_8_bits", wav(format(1, 8, 11025))),
        sound("stereo_8_bits", wav(format(2, 8, 11025))),
        sound("stereo_16_bits", wav(format(2, 16, 44100))),
        sound("format_of_18_bytes", wav(extended)),
        sound("rate_1000", wav(format(1, 16, 1000), 100)),
        sound("rate_192000", wav(format(1, 16, 192000))),
        sound("one_frame", wav(Fmt(), 1)),
        sound("other_chunks_around",
              riff(chunk("LIST", std::string("INFOISFT\x04\0\0\0game", 16)) +
                   chunk("fmt ", Fmt().body()) + chunk("data", samples(Fmt(), 300)) +
                   chunk("cue ", "abc"))),
        sound("riff_length_short_of_the_file",
              riff_saying(4, chunk("fmt ", Fmt().body()) + chunk("data", samples(Fmt(), 300)))),
    };
}

MediaFile large_run_length_image(int side)
{
    Tga t = run_length(24);
    t.width = side;
    t.height = side;
    std::string out = t.header();
    for (int row = 0; row < side; ++row) {
        for (int x = 0; x < side; x += 128) {
            // Each row is one colour in runs of up to 128, four bytes a packet: a side of 300
            // gives runs of 128, 128 and 44. A side of 4096 packs 48 MiB of pixels into 512 KiB
            // and a header.
            const int count = std::min(128, side - x);
            out += static_cast<char>(0x80 | (count - 1));
            out += pixel(t, row);
        }
    }
    const std::string name = "run_length_" + std::to_string(side) + "_square";
    return image(name, out);
}

// Images come before sounds, and hostile files before good ones in each. Names such as "empty"
// occur among both kinds, and only the extension keeps them apart. The image of
// large_run_length_image is not included.
std::vector<MediaFile> every_file()
{
    std::vector<MediaFile> files;
    for (const auto &part : {hostile_images(), good_images(), hostile_sounds(), good_sounds()}) {
        files.insert(files.end(), part.begin(), part.end());
    }
    return files;
}

}  // namespace hostile
