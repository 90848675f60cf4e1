/*
 * Fills absent channel cells by interpolating between present neighbours in time, and forms
 * differences of adjacent channels. InterpolationPass builds next_ once, giving for each row the
 * next present source row. While run walks the rows in order, prev1_ and prev2_ follow the last
 * two present rows. interpolateCell thus finds B1, B2, A1 and A2 without searching. Both
 * interpolation commands first join equal times and take the minimal step h, from which the
 * neighbour limit dMax follows. showChannels then sets the selector to the resulting channels.
 */
#include "reduction/ColourChannels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "io/DataReader.h"
#include "io/Format.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

constexpr Effects kValuesAndWindow{true, true, true, true, false};
constexpr Effects kValuesChanged{true, true, false, true, false};

// Shows channels 1..n as loaded channels: the selector's maximum covers
// every loaded channel and its value is n.
void showChannels(State& s, int n) {
    Table& t = s.table;
    t.nChan = n;
    // lastChan only grows here, so loaded channels beyond n stay counted.
    t.lastChan = std::max(t.lastChan, n);
    s.view.spinMax = std::max(t.lastChan, 1);
    // Example: n = 5 and lastChan = 8 give a maximum of 8 and a value of 5.
    s.view.spinValue = std::clamp(n, 1, s.view.spinMax);
}

void copyColumn(const Table& t, int from, Extended* toValues, uint8_t* toPresent) {
    // Columns are row-indexed from 1, so nRows + 1 entries including slot 0 are copied.
    const std::size_t rows = std::size_t(t.nRows) + 1;
    std::memcpy(toValues, t.cells.column(from), rows * sizeof(Extended));
    std::memcpy(toPresent, t.cells.flagColumn(from), rows);
}

// Both interpolation commands start alike: equal times joined, then the
// minimal step.
Extended prepareInterpolation(State& s) {
    // Joining first means the step is measured on the same rows the passes will walk.
    mergeEqualTimes(s.table);
    return minimalStep(s.table);
}

}  // namespace

InterpolationPass::InterpolationPass(Table& t, const Extended* srcValues, const uint8_t* srcPresent,
                                     int target, Extended dMax)
    : t_(t),
      time_(t.cells.column(kTimeCol)),
      y_(srcValues),
      p_(srcPresent),
      dv_(t.cells.column(target)),
      dp_(t.cells.flagColumn(target)),
      dMax_(dMax),
      next_(std::size_t(std::max(t.nRows, 0)) + 2, 0) {
    // Built from the end: next_[r] is r+1 when row r+1 is present, else next_[r+1]. Example: nRows
    // 5 with rows 2 and 5 present gives next_ = 2,2,5,5,5,0. It is fixed here, so a cell filled
    // later never serves as a neighbour ahead.
    for (int r = t.nRows - 1; r >= 0; --r)
        next_[std::size_t(r)] = p_[r + 1] ? r + 1 : next_[std::size_t(r) + 1];
}

long InterpolationPass::run() {
    prev1_ = prev2_ = 0;
    long filled = 0;
    for (int r = 1; r <= t_.nRows; ++r) {
        if (!p_[r]) {
            interpolateCell(r);
            // dp_[r] is 0 or 1, so this counts cells that became present.
            filled += dp_[r];
        }
        // After interpolateCell: in an in-place pass p_ is the target's flags, so a freshly filled
        // cell becomes prev1_.
        passRow(r);
    }
    return filled;
}

void InterpolationPass::passRow(int r) {
    if (!p_[r]) return;
    prev2_ = prev1_;
    prev1_ = r;
}

// A neighbour at row `far` of the walk from row r: the walk reached it (every
// row it passed on the way, the one next to `far` being the farthest, lay
// closer than dMax) and it lies no farther than dMax.
bool InterpolationPass::within(int far, int towardR, int r) const {
    // Row 0 means no neighbour was found.
    if (far == 0) return false;
    const Extended tr = time_[r];
    // The row next to `far` toward r must lie strictly within dMax, while `far` itself may lie
    // exactly at dMax. Example: dMax 3, t(r) = 10, B1 at 7 with the following row at 8: 2 < 3 and
    // 3 is not > 3, so accepted.
    return std::fabs(tr - time_[far + towardR]) < dMax_ && !(std::fabs(tr - time_[far]) > dMax_);
}

void InterpolationPass::interpolateCell(int r) {
    const int b1 = prev1_, a1 = next_[std::size_t(r)];
    Extended v = 0;
    if (within(b1, +1, r) && within(a1, -1, r)) {
        const int b2 = within(prev2_, +1, r) ? prev2_ : 0;
        // A2 is tried only with B2; next_[a1] is the present row after A1.
        const int a2 = b2 && within(next_[std::size_t(a1)], -1, r) ? next_[std::size_t(a1)] : 0;
        const Extended t0 = time_[r];
        if (b2 && a2) {
            const int rows[4] = {b2, b1, a1, a2};
            for (int i = 0; i < 4; ++i) {
                Extended term = y_[rows[i]];
                for (int j = 0; j < 4; ++j)
                    if (j != i) term *= (t0 - time_[rows[j]]) / (time_[rows[i]] - time_[rows[j]]);
                v += term;
            }
        } else {
            // Example: y = 1 at t = 0 and y = 3 at t = 2 give 2 at t0 = 1.
            v = y_[b1] + (y_[a1] - y_[b1]) * (t0 - time_[b1]) / (time_[a1] - time_[b1]);
        }
        // A non-finite result, e.g. from two neighbours at equal times, becomes 0 and so stays
        // absent.
        if (!std::isfinite(v)) v = 0;
    }
    dv_[r] = v;
    // An exact 0 also counts as absent.
    dp_[r] = v != 0;
}

Extended minimalStep(const Table& t) {
    const Extended* time = t.cells.column(kTimeCol);
    Extended h = 0;
    for (int r = 2; r <= t.nRows; ++r) {
        const Extended d = time[r] - time[r - 1];
        // Example: times 1, 1, 1.5, 3 give steps 0, 0.5, 1.5, so h = 0.5.
        if (d > 0 && (h == 0 || d < h)) h = d;
    }
    return h;
}

std::string interpolationStatus(long filled, Extended dMax, char decimalSep) {
    const std::string text = "Interpolated points: " + std::to_string(filled);
    // !(dMax > 0) catches 0 as well as NaN.
    if (!(dMax > 0)) return text + " (no time step between the rows)";
    return text + " (neighbours within " + fmtGeneral(dMax, 15, decimalSep) + ")";
}

Effects interpolationReplaceOriginal(State& s, Reporter& rep) {
    Table& t = s.table;
    if (!haveData(s)) return kNothing;
    const Extended h = prepareInterpolation(s);
    const int last = std::clamp(t.lastChan, 0, kMaxChannels);
    // Example: lastChan 4 and h 0.01 give dMax = 9 × 0.01 = 0.09.
    const Extended dMax = (2 * last + 1) * h;
    long filled = 0;
    // With h = 0 or no channel nothing is filled, but the status line, selector and window are
    // still set.
    if (h > 0 && last >= 1) {
        // The copy goes to the column after the last channel, or to storage
        // of its own when there is none.
        std::vector<Extended> ownValues;
        std::vector<uint8_t> ownPresent;
        Extended* copyValues;
        uint8_t* copyPresent;
        // The column after the last channel serves as scratch and is overwritten for each channel.
        if (last < kMaxChannels) {
            copyValues = t.cells.column(last + 1);
            copyPresent = t.cells.flagColumn(last + 1);
        } else {
            ownValues.resize(std::size_t(t.nRows) + 1);
            ownPresent.resize(std::size_t(t.nRows) + 1);
            copyValues = ownValues.data();
            copyPresent = ownPresent.data();
        }
        for (int c = 1; c <= last; ++c) {
            copyColumn(t, c, copyValues, copyPresent);
            // A copy as the source means that cells filled in c never act as neighbours in the
            // same pass.
            filled += InterpolationPass(t, copyValues, copyPresent, c, dMax).run();
        }
    }
    rep.status(interpolationStatus(filled, dMax, t.decimalSep));
    showChannels(s, std::max(last, 1));
    setTimeWindowToTable(s);
    return kValuesAndWindow;
}

Effects interpolation2to5(State& s, Reporter& rep) {
    Table& t = s.table;
    if (!haveData(s)) return kNothing;
    if (t.lastChan < 2) {
        rep.message(kNeedTwoChannels);
        return kNothing;
    }
    const Extended h = prepareInterpolation(s);
    long filled = 0;
    for (int i = 1; i <= 2; ++i) {
        const int d = i + 2;
        // Channel i is copied to i+2, then filled in place, so a filled cell can serve as a
        // neighbour for the rows after it.
        copyColumn(t, i, t.cells.column(d), t.cells.flagColumn(d));
        if (h > 0)
            filled +=
                InterpolationPass(t, t.cells.column(d), t.cells.flagColumn(d), d, 50 * h).run();
    }
    rep.status(interpolationStatus(filled, 50 * h, t.decimalSep));
    for (int r = 1; r <= t.nRows; ++r) {
        const bool both = t.present(r, 3) && t.present(r, 4);
        if (both) t.obs(r, 5) = t.obs(r, 3) - t.obs(r, 4);
        // When the flag is cleared, the old value of channel 5 is left in the cell.
        t.present(r, 5) = both;
    }
    showChannels(s, 5);
    setTimeWindowToTable(s);
    return kValuesAndWindow;
}

Effects addColoursAsChannels(State& s, Reporter& rep) {
    Table& t = s.table;
    if (!haveData(s)) return kNothing;
    const int n = std::clamp(t.nChan, 0, kMaxChannels);
    if (n < 2) {
        rep.message(kNeedTwoChannels);
        return kNothing;
    }
    // Loaded channels hidden by the selector keep their data: the colours
    // follow the last loaded channel.
    const int base = std::clamp(std::max(t.lastChan, n), n, kMaxChannels);
    if (base == kMaxChannels) {
        rep.message(kNoFreeChannel);
        return kNothing;
    }
    // Stops at channel 20: base 19 and n 4 give only channel 20, for j = 2.
    for (int j = 2; j <= n && base + j - 1 <= kMaxChannels; ++j) {
        const int d = base + j - 1;
        for (int r = 1; r <= t.nRows; ++r) {
            const bool both = t.present(r, j - 1) && t.present(r, j);
            if (both) t.obs(r, d) = t.obs(r, j - 1) - t.obs(r, j);
            t.present(r, d) = both;
        }
    }
    // Example: base 5 and n 3 give 7 shown channels.
    showChannels(s, std::min(base + n - 1, kMaxChannels));
    return kValuesChanged;
}

Effects replaceChannelsWithColours(State& s) {
    Table& t = s.table;
    if (!haveData(s)) return kNothing;
    // Working downward keeps channel c-1 unchanged while channel c is formed. Example: a, b, c
    // become a, a−b, b−c. Absent cells keep their value with the flag cleared.
    for (int c = std::min(t.nChan, kMaxChannels); c >= 2; --c) {
        for (int r = 1; r <= t.nRows; ++r) {
            if (t.present(r, c) && t.present(r, c - 1))
                t.obs(r, c) = t.obs(r, c - 1) - t.obs(r, c);
            else
                t.present(r, c) = 0;
        }
    }
    return kValuesChanged;
}

}  // namespace zyt
