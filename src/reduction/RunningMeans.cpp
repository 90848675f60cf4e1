/*
 * Cuts a channel's rows into running-mean groups and gives each group's statistics. MeanGroupSteps
 * marks, once per table and in parallel, which rows may join or start a group by their time steps
 * alone. forEachMeanGroup walks those marks with one channel's presence flags and passes each
 * group of two or more present points to a callback, which may call meanStats.
 */
#include "reduction/RunningMeans.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Parallel.h"

namespace zyt {

bool MeanStats::finite() const {
    return std::isfinite(mean) && std::isfinite(errMean) && std::isfinite(sigma);
}

MeanStats meanStats(const MeanGroup& g) {
    Extended sy = 0, syy = 0;
    for (int r = g.first; r <= g.last; ++r) {
        if (!g.here[r]) continue;
        sy += g.val[r];
        syy += g.val[r] * g.val[r];
    }
    MeanStats st;
    st.mean = sy / g.n;
    // Example: present values 1 and 3 give mean 2, v = 10/2 - 4 = 1, errMean 1 and sigma sqrt(2) =
    // 1.41.
    const Extended v = std::max(syy / g.n - st.mean * st.mean, Extended(0));
    st.errMean = std::sqrt(v / (g.n - 1));
    st.sigma = std::sqrt(g.n * v / (g.n - 1));
    return st;
}

MeanGroupSteps::MeanGroupSteps(const Table& t, Extended maxGap)
    : t_(t), bits_(std::size_t(std::max(t.nRows, 0)) + 1, 0) {
    const Extended* time = t.cells.column(kTimeCol);
    if (t.nRows >= 1) bits_[1] = kJoins | kShort;
    // Rows 2..nRows, each on its own: the work splits over both cores.
    std::atomic<bool> descends{false};
    parallelChunks(std::max(t.nRows - 1, 0), 1 << 16, [&](long long b, long long e) {
        bool down = false;
        for (long long i = b; i < e; ++i) {
            const int r = int(i) + 2;
            const Extended step = time[r] - time[r - 1];
            bits_[std::size_t(r)] =
                uint8_t((step < maxGap ? kJoins : 0) | (step <= kRunMeanSkipStep ? kShort : 0));
            // A NaN step fails every test here, so its row neither joins nor starts a group, and
            // it clears ascending_.
            down = down || !(step >= 0);
        }
        if (down) descends.store(true, std::memory_order_relaxed);
    });
    ascending_ = !descends.load();
}

void forEachMeanGroup(const MeanGroupSteps& steps, int chan, int maxPoints,
                      const std::function<void(const MeanGroup&)>& emit) {
    const Table& t = steps.table();
    if (maxPoints < 2 || chan < 1 || chan > kMaxChannels) return;
    const int nRows = t.nRows;
    MeanGroup g;
    g.time = t.cells.column(kTimeCol);
    g.val = t.cells.column(chan);
    g.here = t.cells.flagColumn(chan);
    const uint8_t* here = g.here;

    int r = 1;
    while (r <= nRows) {
        int n = 0, first = 0, last = 0;
        // Only the first row of a pass is tested with starting set, so a short step may open a
        // group. An absent row still meets the step test before it is skipped uncounted.
        for (bool starting = true; r <= nRows && n < maxPoints; starting = false, ++r) {
            if (!steps.joins(r) && !(starting && steps.shortStep(r))) break;
            if (!here[r]) continue;
            if (n++ == 0) first = r;
            last = r;
        }
        if (n >= 2) {
            g.first = first;
            g.last = last;
            g.n = n;
            emit(g);
        }
        // (A step that is not a number counts as a long one: the walk goes on.)
        if (r <= nRows && r > 1 && !steps.shortStep(r)) ++r;
        // Example: times 0, 0.1, 0.2, 5, 5.1 with maxGap 1. Rows 1 to 3 are a group; row 4 breaks
        // it and, with a step of 4.8, is skipped. r is then 5, the last row, and the walk stops,
        // since a group opened there counts one point at most.
        if (r >= nRows) break;
    }
}

void forEachMeanGroup(const Table& t, int chan, int maxPoints, Extended maxGap,
                      const std::function<void(const MeanGroup&)>& emit) {
    if (maxPoints < 2) return;
    forEachMeanGroup(MeanGroupSteps(t, maxGap), chan, maxPoints, emit);
}

}  // namespace zyt
