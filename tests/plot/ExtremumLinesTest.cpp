#include <gtest/gtest.h>

#include <memory>

#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Two unmarked channels of five rows at t = 0..4, drawn 200 x 160.
struct TwoPanels {
    std::unique_ptr<State> s = std::make_unique<State>();
    PlotCanvas canvas;
    TwoPanels() {
        Table& t = s->table;
        t.fileList = std::vector<std::string>{"two.dat"};
        t.nRows = 5;
        t.lastChan = t.nChan = 2;
        for (int r = 1; r <= 5; ++r) {
            t.noteRowUsed(r);
            t.obs(r, kTimeCol) = r - 1;
            for (int c = 1; c <= 2; ++c) {
                t.obs(r, c) = (r % 3) + c;
                t.present(r, c) = 1;
                t.chanUnmarked[std::size_t(c)] = 1;
            }
        }
        t.curRow = 1;
        t.curChan = 2;
        s->view.symbolName = "point";
        s->view.imageWidth = 200;
        s->view.imageHeight = 160;
        s->view.xLeft = 0;
        s->view.xRight = 4;
        afterLoad(*s);
    }
    // Pixels of column x in the pen colour (black) between rows y0 and y1.
    int blackIn(int x, int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) n += (canvas.cursorless.pixel(x, y) | 0xff000000u) == kBlack;
        return n;
    }
};

TEST(ExtremumLines, ThreeLinesThroughTheFirstPanelOnly) {
    TwoPanels f;
    ExtremaState& e = f.s->extrema;
    e.extremaLinesOn = true;
    e.extremumFound = true;
    e.extremumTime = 1.3L;  // between the points' columns
    e.extremumTimeSigma = 0.4L;
    Pictures(*f.s, f.canvas);
    const ViewState& v = f.s->view;
    const int top = v.panelTop[0], bottom = v.panelTop[1];
    for (Extended t : {0.9L, 1.3L, 1.7L}) {
        const int x = plotX(v, t);
        EXPECT_EQ(f.blackIn(x, top, bottom), bottom - top)
            << double(t);  // the end pixel is not drawn
        EXPECT_EQ(f.blackIn(x, bottom, v.panelTop[2] - 3), 0) << double(t);
    }
    EXPECT_EQ(f.blackIn(plotX(v, 2.5L), top + 1, bottom - 2), 0);

    // Off, or no extremum from the last interval: no lines.
    for (bool on : {false, true}) {
        e.extremaLinesOn = on;
        e.extremumFound = !on;
        Pictures(*f.s, f.canvas);
        EXPECT_EQ(f.blackIn(plotX(v, 1.3L), top + 1, bottom - 2), 0) << on;
    }
}

TEST(ExtremumLines, StatusLineOfThePhaseViewAndOfQuadraticElements) {
    TwoPanels f;
    State& s = *f.s;
    s.le.leEpoch = 0.5L;
    s.le.lePeriod = 2;
    s.menu.fasecur1 = true;
    s.table.obs(1, kSpareCol) = 2459000.25L;
    EXPECT_EQ(statusLine(s).substr(statusLine(s).find(" t=")), " t=2459000.25 T0=0.5 P=2");
    // Outside the phase view the cycle of the value (3 for row 1,
    // channel 2): E0 = 1.25; with Q the root of Q E^2 + P E = 2.5.
    s.menu.fasecur1 = false;
    EXPECT_EQ(statusLine(s).substr(statusLine(s).find(" phase:=")), " phase:=0.2500");
    s.le.leQ = 0.5L;  // E^2/2 + 2E = 2.5: E = 1
    EXPECT_EQ(statusLine(s).substr(statusLine(s).find(" phase:=")), " phase:=0.0000");
}

}  // namespace
}  // namespace zyt
