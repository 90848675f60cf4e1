#include "plot/SummaryOverlays.h"

namespace zyt {
namespace {

// A line without its end pixel, unless the end was cut off at the box.
void drawSegment(Raster& ras, const ClippedSegment& g) {
    ras.setPen(g.colour);
    ras.moveTo(g.x1, g.y1);
    ras.lineTo(g.x2, g.y2);
    if (g.endCut) ras.pixel(g.x2, g.y2, g.colour);
}

}  // namespace

SummaryOverlayDrawing::SummaryOverlayDrawing(State& s) : segments_(s, screenOverlayMapping(s)) {}

void SummaryOverlayDrawing::drawLines(Raster& ras) const {
    segments_.forEachLine([&](const ClippedSegment& g) { drawSegment(ras, g); });
}

void SummaryOverlayDrawing::drawMeans(Raster& ras) const {
    segments_.forEachMean([&](const ClippedSegment& g) { drawSegment(ras, g); });
}

}  // namespace zyt
