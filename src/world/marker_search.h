#ifndef WORLD_MARKER_SEARCH_H
#define WORLD_MARKER_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The marker characters of a companion file, searched for in level rows that may be very long.
// 'A' is never a marker, however the file lists it: a marker leaves air behind, and a cell that
// is rewritten to a marker would be found again for ever.
class MarkerSet {
public:
    explicit MarkerSet(const std::string &listed);

    bool contains(char c) const { return is_marker[static_cast<unsigned char>(c)]; }

    // The first cell from `from` on that holds a marker, or the length of the row. Inline: a
    // wide level calls it once for each of its thousands of markers.
    std::size_t find(const std::string &row, std::size_t from) const;

private:
    bool is_marker[256] = {};
    std::string chars;  // each marker once
#ifdef __SSE2__
    static const std::size_t MAX_WIDE = 16;
    __m128i wide[MAX_WIDE];  // each marker in all sixteen lanes
#endif
};

inline std::size_t MarkerSet::find(const std::string &row, std::size_t from) const
{
    const char *cells = row.data();
    const std::size_t end = row.size();
    if (chars.empty()) {
        return end;
    }
#ifdef __SSE2__
    // Markers are rare: 64 cells at a time are compared with every marker character, in four
    // independent blocks of sixteen, and most stretches hold none.
    if (chars.size() <= MAX_WIDE) {
        for (; from + 64 <= end; from += 64) {
            const __m128i *stretch = reinterpret_cast<const __m128i *>(cells + from);
            const __m128i b0 = _mm_loadu_si128(stretch);
            const __m128i b1 = _mm_loadu_si128(stretch + 1);
            const __m128i b2 = _mm_loadu_si128(stretch + 2);
            const __m128i b3 = _mm_loadu_si128(stretch + 3);
            __m128i h0 = _mm_setzero_si128();
            __m128i h1 = h0, h2 = h0, h3 = h0;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                h0 = _mm_or_si128(h0, _mm_cmpeq_epi8(b0, wide[i]));
                h1 = _mm_or_si128(h1, _mm_cmpeq_epi8(b1, wide[i]));
                h2 = _mm_or_si128(h2, _mm_cmpeq_epi8(b2, wide[i]));
                h3 = _mm_or_si128(h3, _mm_cmpeq_epi8(b3, wide[i]));
            }
            const uint64_t hits = static_cast<uint64_t>(_mm_movemask_epi8(h0)) |
                                  static_cast<uint64_t>(_mm_movemask_epi8(h1)) << 16 |
                                  static_cast<uint64_t>(_mm_movemask_epi8(h2)) << 32 |
                                  static_cast<uint64_t>(_mm_movemask_epi8(h3)) << 48;
            if (hits != 0) {
                return from + __builtin_ctzll(hits);
            }
        }
    }
#endif
    while (from < end && !is_marker[static_cast<unsigned char>(cells[from])]) {
        ++from;
    }
    return from;
}

#endif
