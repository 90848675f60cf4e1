#pragma once
// Interval line fits: the time range (or the phase range -0.5..1.5 while the
// phase curve is shown) cut into N equal intervals, and a straight line
// fitted by least squares to the present points of a channel in each. The
// plot's line overlay and "save line" both walk these lines.
//
// Interval k = 1..N runs from L = t1 + (tn - t1)(k-1)/N to U = t1 + (tn -
// t1)k/N, t1 and tn the times of rows 1 and nRows; in the phase view L =
// (2k-2)/N - 0.5 and U = 2k/N - 0.5. A row pointer starts at row 1 and never
// moves back: interval k takes every row from it on while t < U, so the rows
// are shared out in order (the lower bound is not tested) and a row at or
// beyond the last U belongs to no interval.
//
// With x = t - m (m the interval's middle) over the counted points: the
// slope b = (Sy Sx - n Sxy) / ((Sx)^2 - n Sxx) (0 when the denominator is 0),
// the level a = (Sy - b Sx)/n at the middle. R = sum (y - a - b x)^2, and for
// n > 2 R := R/(n-2) Sxx/(n Sxx - (Sx)^2), the squared error of a; Q =
// sum (y - Sy/n)^2 / (n-1) / n, the squared error of the plain mean. When R >
// Q the line gives way to the mean: b = 0, a = Sy/n, error sqrt(Q); else the
// error is sqrt(R) (0 when R is not above 0). Points that all share one
// time (the denominator 0, or a spread of times lost in rounding) give the
// mean with the error sqrt(Q).
// An interval holding a value (or time) that is not a finite number gives no
// line.
#include <cstddef>
#include <functional>
#include <vector>

#include "core/Extended.h"
#include "core/Table.h"

namespace zyt {

// One interval with at least 2 counted points.
struct IntervalLine {
    int k = 0;                // 1..N
    int n = 0;                // counted points
    int first = 0, last = 0;  // first and last counted rows
    Extended lower = 0, upper = 0, mid = 0;
    Extended level = 0;  // value at the middle
    Extended slope = 0;
    Extended error = 0;  // error of the level
    Extended atUpper() const { return level + slope * (upper - mid); }
    Extended atLower() const { return level + slope * (lower - mid); }
};

// The number of intervals used for a stored nIntervals: 90 when it is not
// above 0.
inline int intervalsUsed(int nIntervals) {
    return nIntervals > 0 ? nIntervals : 90;
}

// The rows of the intervals, which do not depend on the channel: the
// intervals that took at least 2 rows, in order, each with its rows. The
// lines of different intervals and channels can then be worked out in any
// order (and on several cores).
class IntervalPlan {
  public:
    // `nIntervals` must be above 0 (nothing otherwise). Empty intervals are
    // passed over without looking at each, so the cost is linear in the rows
    // and the intervals that hold rows, whatever N is.
    IntervalPlan(const Table& t, int nIntervals, bool phaseView);
    std::size_t size() const { return pieces_.size(); }
    // The line of channel `chan` in the piece-th interval; false when fewer
    // than 2 of its cells are present or its numbers are not finite.
    bool line(std::size_t piece, int chan, IntervalLine& l) const;

  private:
    struct Piece {
        int k = 0;
        int from = 0, to = 0;  // rows [from, to)
        Extended lower = 0, upper = 0;
    };
    const Table& t_;
    std::vector<Piece> pieces_;
};

// Calls `emit` for every interval of channel `chan` (1..20) holding at least
// 2 counted points, in order. `nIntervals` must be above 0.
void forEachIntervalLine(const Table& t, int chan, int nIntervals, bool phaseView,
                         const std::function<void(const IntervalLine&)>& emit);

}  // namespace zyt
