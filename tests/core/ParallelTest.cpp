/*
 * Checks parallelChunks, which splits the indices 0..n-1 into chunks of a given size, passes each
 * chunk to a callback as a half-open range (begin, end) and returns true when every chunk has run.
 * Progress goes through an optional ProgressScope, which reports to a CollectingReporter. A
 * reporter that asks to cancel makes the call return false. An exception thrown inside a chunk
 * reaches the caller.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/Parallel.h"

namespace zyt {
namespace {

// A sum of n over n counters, each at least 1, means every index ran exactly once. The {5, 100}
// case has a chunk larger than the range, so it is one call with (0, 5).
TEST(ParallelTest, EveryIndexRunsOnceWhateverTheChunk) {
    struct Case {
        long long n, chunk;
    } cases[] = {{1, 1}, {10, 3}, {1000, 1000}, {1000, 7}, {5, 100}};
    for (const Case& c : cases) {
        std::vector<int> hits(std::size_t(c.n), 0);
        const bool done = parallelChunks(c.n, c.chunk, [&](long long b, long long e) {
            for (long long i = b; i < e; ++i) ++hits[std::size_t(i)];
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(std::accumulate(hits.begin(), hits.end(), 0), c.n) << c.n << " " << c.chunk;
        EXPECT_EQ(*std::min_element(hits.begin(), hits.end()), 1);
    }
}

TEST(ParallelTest, ProgressReachesTheTotalAndCancelStopsHandingOutChunks) {
    CollectingReporter rep;
    {
        ProgressScope scope(rep, "work", 100);
        EXPECT_TRUE(parallelChunks(
            100, 10, [](long long, long long) {}, &scope));
    }
    EXPECT_EQ(rep.lastProgress, 100);

    // Cancel at once: chunks already handed out finish, the rest never run.
    CollectingReporter cancelling;
    // With cancelAt 0 the reporter asks to cancel from the start. The 200 µs sleep per one-index
    // chunk keeps the million chunks from all being handed out before the cancel is seen.
    cancelling.cancelAt = 0;
    std::atomic<long long> ran{0};
    ProgressScope scope(cancelling, "work", 1000000);
    const bool done = parallelChunks(
        1000000, 1,
        [&](long long b, long long e) {
            ran += e - b;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        },
        &scope);
    EXPECT_FALSE(done);
    EXPECT_LT(ran.load(), 1000000);
}

TEST(ParallelTest, AnExceptionOfTheWorkReachesTheCaller) {
    // The throw comes from one worker chunk (b == 50), not from the calling thread, yet it must
    // surface as the same exception type.
    EXPECT_THROW(parallelChunks(100, 1,
                                [](long long b, long long) {
                                    if (b == 50) throw std::runtime_error("bad");
                                }),
                 std::runtime_error);
}

}  // namespace
}  // namespace zyt
