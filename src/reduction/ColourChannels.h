#pragma once
// Colour channels: channels that hold one star in different filters,
// observed one after the other, made comparable by filling their missing
// points by interpolation at the other channels' times, and colour indices
// (differences of neighbouring channels) formed as extra channels or in
// place of the channels.
//
// Rows are taken in their order, which is the order of time (the table keeps
// it so). All four commands act only on a table with data, rewrite it in
// place and ask for new ranges and a redraw; the fitted curve becomes stale.
#include <string>
#include <vector>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// One interpolation pass over the rows of a table: a source column s (values
// and flags) and a target channel d, with the largest neighbour distance
// dMax (a time span, > 0). When the source is the target, a cell filled at
// row r counts as a present neighbour for the rows after it.
class InterpolationPass {
  public:
    InterpolationPass(Table& t, const Extended* srcValues, const uint8_t* srcPresent, int target,
                      Extended dMax);
    // Every row r = 1..nRows in order whose source cell is absent gets
    // interpolateCell(r). Returns the number of cells that became present.
    long run();

    // Fills cell (r, d) from the present source cells around row r: the
    // nearest present one before it (B1) and after it (A1), each found by a
    // walk that goes on while the rows it passes lie closer than dMax to
    // t(r) and accepted when it lies no farther than dMax; with B1 and A1 a
    // second one beyond each (B2, then A2 only when B2 exists), dropped when
    // farther than dMax. Through B2, B1, A1, A2 the cubic Lagrange
    // polynomial, else the straight line through B1 and A1; without B1 or A1
    // the value 0 (never an extrapolation). The cell is present when the
    // value is a finite non-zero number, else absent. Rows before r must have
    // been passed in order (run() does so).
    void interpolateCell(int r);

  private:
    void passRow(int r);
    bool within(int far, int towardR, int r) const;
    Table& t_;
    const Extended* time_;
    const Extended* y_;
    const uint8_t* p_;
    Extended* dv_;
    uint8_t* dp_;
    Extended dMax_;
    std::vector<int> next_;      // next_[r]: the next present source row after r, 0 for none
    int prev1_ = 0, prev2_ = 0;  // the last two present source rows before the current one
};

// The smallest positive time step between consecutive rows; 0 when there is
// none (fewer than two rows, or all at one time).
Extended minimalStep(const Table& t);

// "Interpolation (replace original)": rows of equal times joined; for each
// channel c = 1..lastChan a copy of it is the source and c the target, with
// dMax = (2 lastChan + 1) h, h the minimal step, so filled cells never serve
// as neighbours. The copy of the last channel stays in the column after it
// (in storage of its own when all 20 columns are loaded). nChan := lastChan;
// the time window shows the whole table. The status line tells how many
// points were filled and how near a neighbour had to be.
Effects interpolationReplaceOriginal(State& s, Reporter& rep);

// "Interpolation 2->5" (two-colour data in channels 1 and 2): channel i + 2
// := channel i filled in place (dMax = 50 h) for i = 1, 2; channel 5 :=
// channel 3 - channel 4 where both are present. Five channels are shown;
// loaded channels beyond 5 stay loaded. With fewer than two channels a
// message and no change; otherwise the status line as above.
Effects interpolation2to5(State& s, Reporter& rep);

// "Add colors as channels": for j = 2..n (n = nChan) the difference channel
// j-1 minus channel j, present where both are, becomes the channel after the
// loaded ones (n + j - 1 when all loaded channels are shown), up to channel
// 20. The new channels are loaded and shown.
Effects addColoursAsChannels(State& s, Reporter& rep);

// "Replace channels 2.. with colors": for c = nChan down to 2, channel c :=
// channel c-1 - channel c where both are present, else absent.
Effects replaceChannelsWithColours(State& s);

// The status line of the interpolations.
std::string interpolationStatus(long filled, Extended dMax, char decimalSep);

// Messages of the colour commands.
inline constexpr const char* kNeedTwoChannels = "The colours need at least two channels";
inline constexpr const char* kNoFreeChannel = "No free channel for the colours";

}  // namespace zyt
