#pragma once
// Sums over many rows on both cores that come out the same on every run:
// each fixed chunk of rows has its own accumulator, and the accumulators
// are added in chunk order.
#include <vector>

#include "core/Parallel.h"

namespace zyt {

inline constexpr long long kSumChunk = 65536;

// Acc is default-constructible (zero) and has +=. add(acc, begin, end) adds
// the items [begin, end) to acc; it runs on worker threads.
template <class Acc, class Add>
Acc sumInChunks(long long n, Add&& add) {
    const long long chunks = (n + kSumChunk - 1) / kSumChunk;
    std::vector<Acc> parts(std::size_t(std::max(chunks, 0LL)));
    parallelChunks(n, kSumChunk,
                   [&](long long b, long long e) { add(parts[std::size_t(b / kSumChunk)], b, e); });
    Acc total{};
    for (const Acc& p : parts) total += p;
    return total;
}

}  // namespace zyt
