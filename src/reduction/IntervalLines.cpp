#include "reduction/IntervalLines.h"

#include <cmath>
#include <limits>

namespace zyt {
namespace {

// The bounds of the intervals, each computed by one formula wherever it is
// needed, so that neighbouring intervals share their bound exactly.
struct Bounds {
    Extended t1 = 0, tn = 0;
    long n = 1;
    bool phase = false;
    Extended at(long k) const {
        if (phase) return Extended(2 * k) / n - 0.5L;
        return t1 + (tn - t1) * k / n;
    }
    // The first interval k >= from whose upper bound lies above t; n + 1
    // when there is none.
    long intervalOf(Extended t, long from) const {
        if (std::isnan(t)) return n + 1;
        const Extended guess =
            phase ? std::floor((t + 0.5L) * n / 2) + 1 : std::floor((t - t1) / (tn - t1) * n) + 1;
        long k = from;
        if (std::isfinite(guess) && guess > Extended(from))
            k = guess > Extended(n) ? n : long(guess);
        while (k > from && t < at(k - 1)) --k;
        while (k <= n && !(t < at(k))) ++k;
        return k;
    }
};

struct Sums {
    int n = 0, first = 0, last = 0;
    Extended sx = 0, sy = 0, sxy = 0, sxx = 0;
};

// The sums over the present cells of rows [from, to).
Sums sumsOf(const Extended* time, const Extended* val, const uint8_t* here, int from, int to,
            Extended mid) {
    Sums s;
    for (int i = from; i < to; ++i) {
        if (!here[i]) continue;
        const Extended y = val[i], x = time[i] - mid;
        if (s.n++ == 0) s.first = i;
        s.last = i;
        s.sx += x;
        s.sy += y;
        s.sxy += x * y;
        s.sxx += x * x;
    }
    return s;
}

void fitLine(const Extended* time, const Extended* val, const uint8_t* here, const Sums& s,
             IntervalLine& l) {
    const int n = s.n;
    const Extended D = s.sx * s.sx - n * s.sxx;
    // -D = n sum (x - mean x)^2: when the times are all equal, or so nearly
    // that their spread is lost in rounding, no slope can be told.
    const bool noSpread = !(-D > n * s.sxx * 64 * std::numeric_limits<Extended>::epsilon());
    l.slope = noSpread ? 0 : (s.sy * s.sx - n * s.sxy) / D;
    l.level = (s.sy - l.slope * s.sx) / n;
    const Extended mean = s.sy / n;
    Extended R = 0, Q = 0;
    for (int r = s.first; r <= s.last; ++r) {
        if (!here[r]) continue;
        const Extended x = time[r] - l.mid, y = val[r];
        const Extended e = y - l.level - l.slope * x;
        R += e * e;
        Q += (y - mean) * (y - mean);
    }
    Q = Q / (n - 1) / n;
    if (n > 2 && !noSpread) R = R / (n - 2) * s.sxx / (n * s.sxx - s.sx * s.sx);
    if (noSpread || R > Q) {
        l.slope = 0;
        l.level = mean;
        l.error = std::sqrt(Q);
    } else {
        l.error = R > 0 ? std::sqrt(R) : 0;
    }
}

}  // namespace

IntervalPlan::IntervalPlan(const Table& t, int nIntervals, bool phaseView) : t_(t) {
    const int nRows = t.nRows;
    if (nIntervals < 1 || nRows < 1) return;
    const Extended* time = t.cells.column(kTimeCol);
    Bounds b;
    b.t1 = time[1];
    b.tn = time[nRows];
    b.n = nIntervals;
    b.phase = phaseView;
    int i = 1;
    long k = b.intervalOf(time[1], 1);
    while (k <= b.n && i <= nRows) {
        Piece p;
        p.k = int(k);
        p.lower = b.at(k - 1);
        p.upper = b.at(k);
        p.from = i;
        while (i <= nRows && time[i] < p.upper) ++i;
        p.to = i;
        if (p.to - p.from >= 2) pieces_.push_back(p);
        if (i > nRows) break;
        k = b.intervalOf(time[i], k + 1);
    }
}

bool IntervalPlan::line(std::size_t piece, int chan, IntervalLine& l) const {
    if (chan < 1 || chan > kMaxChannels) return false;
    const Piece& p = pieces_[piece];
    const Extended* time = t_.cells.column(kTimeCol);
    const Extended* val = t_.cells.column(chan);
    const uint8_t* here = t_.cells.flagColumn(chan);
    l.k = p.k;
    l.lower = p.lower;
    l.upper = p.upper;
    l.mid = (l.lower + l.upper) / 2;
    const Sums s = sumsOf(time, val, here, p.from, p.to, l.mid);
    // A value or time that is not a finite number spoils the sums: no line.
    if (s.n < 2 || !std::isfinite(s.sy + s.sxx)) return false;
    l.n = s.n;
    l.first = s.first;
    l.last = s.last;
    fitLine(time, val, here, s, l);
    return std::isfinite(l.level) && std::isfinite(l.slope) && std::isfinite(l.error);
}

void forEachIntervalLine(const Table& t, int chan, int nIntervals, bool phaseView,
                         const std::function<void(const IntervalLine&)>& emit) {
    const IntervalPlan plan(t, nIntervals, phaseView);
    IntervalLine l;
    for (std::size_t i = 0; i < plan.size(); ++i)
        if (plan.line(i, chan, l)) emit(l);
}

}  // namespace zyt
