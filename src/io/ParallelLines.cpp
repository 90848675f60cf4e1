#include "io/ParallelLines.h"

#include <algorithm>
#include <vector>

#include "core/Parallel.h"

namespace zyt {

namespace {
constexpr long long kBlock = 8192;         // items formatted by one task
constexpr long long kBlocksPerBatch = 32;  // blocks held before they are written
}  // namespace

bool writeLinesInParallel(SafeFile& out, long long n, const LineBlockFormatter& format,
                          ProgressScope* scope, long long progressBase) {
    std::vector<std::string> parts(
        std::size_t(std::min(kBlocksPerBatch, (n + kBlock - 1) / kBlock)));
    for (long long first = 0; first < n; first += kBlock * kBlocksPerBatch) {
        const long long last = std::min(n, first + kBlock * kBlocksPerBatch);
        const long long blocks = (last - first + kBlock - 1) / kBlock;
        parallelChunks(blocks, 1, [&](long long b, long long e) {
            for (long long k = b; k < e; ++k) {
                std::string& text = parts[std::size_t(k)];
                text.clear();
                const long long from = first + k * kBlock;
                format(from, std::min(last, from + kBlock), text);
            }
        });
        for (long long k = 0; k < blocks; ++k) out.write(parts[std::size_t(k)]);
        if (scope && scope->step(progressBase + last)) return false;
    }
    return true;
}

}  // namespace zyt
