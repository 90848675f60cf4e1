#pragma once
// The extremum of the last local fit in the first panel, while the extrema
// window is in use (extremaLinesOn) and the last interval gave one: vertical lines at extremumTime
// and at extremumTime -+ extremumTimeSigma, from the top of panel 1 to its bottom, in the pen
// colour the points left.
#include "core/State.h"
#include "plot/Raster.h"

namespace zyt {

void drawExtremumLines(const State& s, Raster& ras);

}  // namespace zyt
