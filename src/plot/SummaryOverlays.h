#pragma once
// The summary overlays of the channel panels, drawn for every shown channel
// while their switches are on:
// - interval line fits: each interval's line in red from its lower to its
//   upper bound, and a red vertical bar at its middle over level +- error;
// - running means: each group's mean as a blue line from its first to its
//   last counted point, with yellow lines the error of the mean above and
//   below it (left out when that error rounds to 0 pixels, where they would
//   only hide the mean).
#include "core/State.h"
#include "plot/Raster.h"

namespace zyt {

// Sets nIntervals to 90 when it is 0 and the overlay is on.
void drawIntervalLines(State& s, Raster& ras);
void drawRunningMeans(const State& s, Raster& ras);

}  // namespace zyt
