#include "io/ParallelLines.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "core/Parallel.h"

namespace zyt {

namespace {
constexpr long long kBlock = 8192;         // items formatted by one task
constexpr long long kBlocksPerBatch = 32;  // blocks held before they are written

// Writes one batch on a thread of its own, so that the next batch is made
// meanwhile; an exception of the write is kept for the caller.
class BatchWriter {
  public:
    explicit BatchWriter(SafeFile& out) : out_(out) {}
    ~BatchWriter() { wait(); }
    void start(const std::vector<std::string>& parts, long long count) {
        wait();
        thread_ = std::thread([this, &parts, count] {
            try {
                for (long long k = 0; k < count; ++k) out_.write(parts[std::size_t(k)]);
            } catch (...) {
                failure_ = std::current_exception();
            }
        });
    }
    // Waits for the batch being written; rethrows its failure.
    void finish() {
        wait();
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

  private:
    void wait() {
        if (thread_.joinable()) thread_.join();
    }
    SafeFile& out_;
    std::thread thread_;
    std::exception_ptr failure_;
};

}  // namespace

bool writeLinesInParallel(SafeFile& out, long long n, const LineBlockFormatter& format,
                          ProgressScope* scope, long long progressBase) {
    const std::size_t perBatch =
        std::size_t(std::max(1LL, std::min(kBlocksPerBatch, (n + kBlock - 1) / kBlock)));
    // Two sets of blocks: one is written while the other is made.
    std::vector<std::string> parts[2] = {std::vector<std::string>(perBatch),
                                         std::vector<std::string>(perBatch)};
    BatchWriter writer(out);
    int set = 0;
    for (long long first = 0; first < n; first += kBlock * kBlocksPerBatch, set ^= 1) {
        const long long last = std::min(n, first + kBlock * kBlocksPerBatch);
        const long long blocks = (last - first + kBlock - 1) / kBlock;
        std::vector<std::string>& mine = parts[set];
        parallelChunks(blocks, 1, [&](long long b, long long e) {
            for (long long k = b; k < e; ++k) {
                std::string& text = mine[std::size_t(k)];
                text.clear();
                const long long from = first + k * kBlock;
                format(from, std::min(last, from + kBlock), text);
            }
        });
        writer.finish();
        writer.start(mine, blocks);
        if (scope && scope->step(progressBase + last)) {
            writer.finish();
            return false;
        }
    }
    writer.finish();
    if (scope && scope->step(progressBase + n)) return false;
    return true;
}

}  // namespace zyt
