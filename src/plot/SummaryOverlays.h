#pragma once
// The summary overlays (interval line fits, running means) on the screen
// picture, for every shown channel while their switches are on: in each
// channel's panel, or in the all-in-one view all in the common panel with
// its mapping. The segments are those of plot/SummarySegments.h, drawn one
// pixel wide.
#include "core/State.h"
#include "plot/Raster.h"
#include "plot/SummarySegments.h"

namespace zyt {

// The overlays of one drawing. Made before the first of them is drawn (after
// the drawing's geometry is set), it works both out at once; each is then
// drawn at its step (the lines under the fitted curve, the means over it).
class SummaryOverlayDrawing {
  public:
    // Sets nIntervals to 90 when it is 0 and the line overlay is on.
    explicit SummaryOverlayDrawing(State& s);
    void drawLines(Raster& ras) const;
    void drawMeans(Raster& ras) const;

  private:
    SummarySegments segments_;
};

}  // namespace zyt
