/*
 * Builds the lookup table and the duplicate-free list that find reads; past sixteen markers, find
 * ignores the wide copies and scans by table.
 */
#include "world/marker_search.h"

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
