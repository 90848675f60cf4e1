#pragma once
// Running means: the rows of a channel cut into consecutive groups of up to
// runMeanN present points, and the mean of each group with its errors. The
// plot's mean-value overlay and "save histogram" both walk these groups.
//
// The walk goes once over rows 1..nRows. A row joins the current group while
// the group holds fewer than runMeanN present points and the time step
// t(r) - t(r-1) from the row above is below runMeanMaxGap (row 1 always
// joins). Absent cells join (and so take part in the step test) but are not
// counted. A group that ended at a row whose step exceeds 0.3 leaves that row
// out of every group. The first row of a group joins it also when its step
// is at least runMeanMaxGap but not more than 0.3, so that the walk always
// advances.
//
// A group's sums are read from the table only when asked for: the walk
// itself looks at the presence flags alone, so a drawing pays for the values
// of the groups it can show only. A group holding a value that is not a
// finite number has statistics that are not either; it is neither drawn nor
// saved.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Extended.h"
#include "core/Table.h"

namespace zyt {

// One group with at least 2 counted points: its rows and, when asked for,
// its times and statistics.
struct MeanGroup {
    const Extended* time = nullptr;  // the table's time column
    const Extended* val = nullptr;   // the channel's values and flags
    const uint8_t* here = nullptr;
    int first = 0, last = 0;  // first and last counted rows
    int n = 0;                // counted (present) points
    Extended tFirst() const { return time[first]; }
    Extended tLast() const { return time[last]; }
    Extended midTime() const { return (tFirst() + tLast()) / 2; }
    Extended span() const { return tLast() - tFirst(); }
};

// The statistics of a group: mean = sum(y)/n; v = sum(y^2)/n - mean^2, not
// below 0 (rounding can make the variance of equal values slightly
// negative); error of the mean sqrt(v/(n-1)); standard deviation
// sqrt(n v/(n-1)).
struct MeanStats {
    Extended mean = 0, errMean = 0, sigma = 0;
    bool finite() const;
};
MeanStats meanStats(const MeanGroup& g);

// Longest step between neighbouring rows that a group may still cross when it
// starts; a larger step after a group leaves its row out.
inline constexpr Extended kRunMeanSkipStep = 0.3L;

// The step tests of every row, which do not depend on the channel: made
// once, they serve the walks of all channels.
class MeanGroupSteps {
  public:
    MeanGroupSteps(const Table& t, Extended maxGap);
    // The row joins a group that has room (row 1, or a step below maxGap).
    bool joins(int r) const { return bits_[std::size_t(r)] & kJoins; }
    // The step is not more than 0.3: such a row may start a group.
    bool shortStep(int r) const { return bits_[std::size_t(r)] & kShort; }
    // No time is below the one of the row before it.
    bool ascending() const { return ascending_; }
    const Table& table() const { return t_; }

  private:
    static constexpr uint8_t kJoins = 1, kShort = 2;
    const Table& t_;
    std::vector<uint8_t> bits_;
    bool ascending_ = true;
};

// Calls `emit` for every group of channel `chan` (1..20) with n >= 2, in row
// order. Nothing when maxPoints < 2 (no group could have two points).
void forEachMeanGroup(const MeanGroupSteps& steps, int chan, int maxPoints,
                      const std::function<void(const MeanGroup&)>& emit);
// The same with the steps made for this one channel.
void forEachMeanGroup(const Table& t, int chan, int maxPoints, Extended maxGap,
                      const std::function<void(const MeanGroup&)>& emit);

}  // namespace zyt
