/*
 * Finds the rows whose cells in every shown channel are present. A byte mask over rows starts at
 * one and is ANDed with each channel's flag column in turn. The row numbers still marked are then
 * collected in ascending order. Negative nRows and out-of-range nChan are clamped first.
 */
#include "core/CompleteRows.h"

#include <algorithm>
#include <cstdint>

namespace zyt {

std::vector<int> completeRows(const Table& t) {
    const int n = std::max(t.nRows, 0);
    const int chans = std::clamp(t.nChan, 0, kMaxChannels);
    // One pass per flag column keeps the reads sequential.
    std::vector<uint8_t> all(std::size_t(n) + 1, 1);
    for (int c = 1; c <= chans; ++c) {
        const uint8_t* p = t.cells.flagColumn(c);
        for (int r = 1; r <= n; ++r) all[std::size_t(r)] &= uint8_t(p[r] != 0);
    }
    std::vector<int> rows;
    rows.reserve(std::size_t(n));
    for (int r = 1; r <= n; ++r)
        if (all[std::size_t(r)]) rows.push_back(r);
    return rows;
}

}  // namespace zyt
