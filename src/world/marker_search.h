#ifndef WORLD_MARKER_SEARCH_H
#define WORLD_MARKER_SEARCH_H

#include <cstddef>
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

    // The first cell from `from` on that holds a marker, or the length of the row.
    std::size_t find(const std::string &row, std::size_t from) const;

private:
    bool is_marker[256] = {};
    std::string chars;  // each marker once
#ifdef __SSE2__
    static const std::size_t MAX_WIDE = 16;
    __m128i wide[MAX_WIDE];  // each marker in all sixteen lanes
#endif
};

#endif
