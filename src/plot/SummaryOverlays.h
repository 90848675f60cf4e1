#pragma once
// The summary overlays of the channel panels, drawn for every shown channel
// while their switches are on:
// - interval line fits: each interval's line in red from its lower to its
//   upper bound, and a red vertical bar at its middle over level +- error;
// - running means: each group's mean as a blue line from its first to its
//   last counted point, with yellow lines the error of the mean above and
//   below it (left out when that error rounds to 0 pixels, where they would
//   only hide the mean).
// Both are cut at the edges of their channel's panel, so that what lies
// outside the time window does not run over the value labels, nor a steep
// line into the panels of other channels.
#include <vector>

#include "core/State.h"
#include "plot/Raster.h"

namespace zyt {

// The overlays of one drawing. Made before the first of them is drawn, it
// works both out at once on both cores; each is then drawn at its step (the
// lines under the fitted curve, the means over it).
class SummaryOverlayDrawing {
  public:
    // Sets nIntervals to 90 when it is 0 and the line overlay is on.
    explicit SummaryOverlayDrawing(State& s);
    void drawLines(Raster& ras) const;
    void drawMeans(Raster& ras) const;

    // A line from (x1, y1) to (x2, y2) without its end pixel, in a colour.
    struct Segment {
        int x1, y1, x2, y2;
        QRgb colour;
        bool operator==(const Segment&) const = default;
    };
    using Segments = std::vector<Segment>;
    // Lists by piece of work, then by channel 1..nChan.
    using Lists = std::vector<std::vector<Segments>>;

  private:
    void draw(Raster& ras, const Lists& lists) const;
    const State& s_;
    Lists lines_, means_;
};

}  // namespace zyt
