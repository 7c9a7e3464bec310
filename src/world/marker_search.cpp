#include "world/marker_search.h"

#include <cstdint>

#include "world/mov_help.h"

MarkerSet::MarkerSet(const std::string &listed)
{
    for (char c : listed) {
        const unsigned char code = static_cast<unsigned char>(c);
        if (c != TILE_AIR && !is_marker[code]) {
            is_marker[code] = true;
            chars += c;
        }
    }
#ifdef __SSE2__
    for (std::size_t i = 0; i < chars.size() && i < MAX_WIDE; ++i) {
        wide[i] = _mm_set1_epi8(chars[i]);
    }
#endif
}

std::size_t MarkerSet::find(const std::string &row, std::size_t from) const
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
