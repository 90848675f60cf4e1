/*
 * Runs a chunked loop on worker threads. An atomic counter hands out chunk starts, and workers add
 * up the indices they finish. The calling thread waits on a condition variable in 50 ms slices,
 * reporting progress and polling Cancel between waits. The first exception is kept under the
 * mutex, stops the handing out of chunks, and is rethrown after every thread has joined.
 */
#include "core/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace zyt {

int workerCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : int(n);
}

bool parallelChunks(long long n, long long chunk,
                    const std::function<void(long long, long long)>& work, ProgressScope* scope) {
    if (n <= 0) return true;
    chunk = std::max(1LL, chunk);
    std::atomic<long long> next{0};
    std::atomic<long long> finished{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex m;
    std::condition_variable wake;
    int running = 0;

    auto worker = [&] {
        for (;;) {
            if (stop.load(std::memory_order_relaxed)) break;
            // The counter can run past n; a start at or beyond n ends that worker. With n = 10 and
            // chunk = 4, the chunks are [0,4), [4,8) and [8,10), and a later fetch returns 12.
            const long long b = next.fetch_add(chunk);
            if (b >= n) break;
            const long long e = std::min(n, b + chunk);
            try {
                work(b, e);
            } catch (...) {
                std::lock_guard<std::mutex> lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
            }
            // A chunk that threw is still counted as finished.
            finished.fetch_add(e - b);
        }
        std::lock_guard<std::mutex> lock(m);
        --running;
        wake.notify_all();
    };

    // There are never more threads than chunks: 10 indices in chunks of 4 use at most 3 threads.
    const int nThreads = int(std::min<long long>(workerCount(), (n + chunk - 1) / chunk));
    std::vector<std::thread> threads;
    running = nThreads;
    threads.reserve(std::size_t(nThreads));
    for (int i = 0; i < nThreads; ++i) threads.emplace_back(worker);

    bool cancelled = false;
    {
        std::unique_lock<std::mutex> lock(m);
        while (running > 0) {
            wake.wait_for(lock, std::chrono::milliseconds(50));
            if (scope) {
                // The lock is released around step so workers can decrement running while progress
                // is reported.
                lock.unlock();
                if (scope->step(finished.load()) && !cancelled) {
                    cancelled = true;
                    stop = true;
                }
                lock.lock();
            }
        }
    }
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
    // The last report of progress may still ask to stop: work that ended
    // before the first look at the progress is cancelled all the same, so a
    // caller commits nothing after a Cancel, however short the work was.
    if (scope && !cancelled && scope->step(finished.load())) cancelled = true;
    return !cancelled;
}

}  // namespace zyt
