/*
 * Draws three vertical lines across the first panel, at the extremum time and at one sigma on
 * either side.
 */
#include "plot/ExtremumLines.h"

#include <cmath>

#include "plot/ViewModel.h"

namespace zyt {

void drawExtremumLines(const State& s, Raster& ras) {
    const ExtremaState& e = s.extrema;
    if (!e.extremaLinesOn || !e.extremumFound || s.table.nChan < 1) return;
    if (!std::isfinite(e.extremumTime) || !std::isfinite(e.extremumTimeSigma)) return;
    const ViewState& v = s.view;
    // k = -1, 0 and 1 give time + sigma, time and time - sigma.
    for (int k = -1; k <= 1; ++k) {
        const int x = plotX(v, e.extremumTime - k * e.extremumTimeSigma);
        ras.moveTo(x, v.panelTop[0]);
        ras.lineTo(x, v.panelTop[1]);
    }
}

}  // namespace zyt
