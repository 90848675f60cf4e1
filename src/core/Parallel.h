#pragma once
// Splitting long loops over both cores. The work is cut into chunks that
// worker threads take in turn; the calling thread meanwhile reports progress
// and polls Cancel through the reporter, so that a window stays responsive
// and no window-library call happens off the thread that owns it.
#include <functional>

#include "core/Reporter.h"

namespace zyt {

// Number of worker threads used (the hardware threads, at least 1).
int workerCount();

// Runs work(begin, end) over [0, n) in chunks of `chunk` indices (the last
// one shorter) on workerCount() threads. `work` must write only to places
// that belong to its own indices. When `scope` is given, its progress counts
// finished indices and a cancel stops the handing out of new chunks; returns
// false when the work was cancelled (some chunks then never ran, or a cancel
// came with the last report of progress). An
// exception thrown by `work` stops the other chunks and is rethrown here.
bool parallelChunks(long long n, long long chunk,
                    const std::function<void(long long begin, long long end)>& work,
                    ProgressScope* scope = nullptr);

}  // namespace zyt
