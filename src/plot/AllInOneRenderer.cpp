#include "plot/AllInOneRenderer.h"

#include <algorithm>
#include <cmath>

#include "plot/ChannelRenderer.h"
#include "plot/PanelDrawing.h"
#include "plot/SummaryOverlays.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

int roundRow(Extended p) {
    if (!(p > -1e9L)) return -1000000000;
    if (p > 1e9L) return 1000000000;
    return int(std::rint(p));
}

// The zero line of the common panel; its side follows "Non-Reverse Y Axis"
// alone (a channel's own inversion does not move it).
void drawZeroLine(const State& s, Raster& ras) {
    const ViewState& v = s.view;
    if (!(v.yMax[1] * v.yMin[1] < 0)) return;
    const Extended T = v.panelTop[0];
    const int y =
        s.menu.mag1 ? roundRow(v.yMax[1] * v.yScale + T) : roundRow(-v.yMin[1] * v.yScale + T);
    ras.setPen(kYellow);
    hline(ras, 43, v.plotRight + 7, y);
    ras.setPen(kBlue);
}

}  // namespace

void drawAllInOne(State& s, PlotCanvas& canvas) {
    const Table& t = s.table;
    if (!t.fileList || t.fileList->empty() || t.fileList->front().empty()) return;
    ensureGuiApplication();
    ViewState& v = s.view;
    const PictureState& p = s.pictures;
    computeVisibleWindow(s);
    QImage img = blankImage(v.imageWidth, v.imageHeight);
    setDrawingGeometry(s);  // the common range and scale
    const int n = std::clamp(t.nChan, 0, kMaxChannels);
    {
        Raster ras(img);
        TextPen tp(img);
        drawFrame(v, ras);
        drawZeroLine(s, ras);
        const int len = drawTimeAxis(s, ras, tp, {1.001L, 5});
        computeVisibleWindow(s);
        const int T = v.panelTop[0], B = v.panelTop[std::size_t(n)];
        ras.setPen(kBlue);
        hline(ras, 43, v.plotRight + 7, T - 2);
        hline(ras, 43, v.plotRight + 7, B - 2);
        const bool up = s.menu.mag1;
        drawPanelScale(s, ras, tp, len, T, B, up ? p.allMin : p.allMax, up ? p.allMax : p.allMin);
        v.colourPeriod = phaseColourPeriod(s);
        drawPoints(s, ras, img.width(), img.height(),
                   {1, t.lastChan, v.linesForUnmarked || p.lineForNonVariable});
        // The overlays of the shown channels in the common panel; no
        // extremum lines here.
        const SummaryOverlayDrawing summaries(s);
        summaries.drawLines(ras);
        drawFitCurves(s, ras);
        summaries.drawMeans(ras);
    }
    finishDrawing(s, canvas, img);
}

}  // namespace zyt
