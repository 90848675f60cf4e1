#include <gtest/gtest.h>

#include <cmath>

#include "edit/Mouse.h"
#include "plot/AllInOneRenderer.h"
#include "plot/Appearance.h"
#include "plot/PanelDrawing.h"
#include "plot/PictureFixture.h"
#include "support/ControlImage.h"

namespace zyt {
namespace {

// Three channels at times 0, 1, 2 with binary-fraction values, so that the
// spans and scales below are exact: channel 1 10.0..10.5 (marked), channel
// 2 11.0..11.25, channel 3 9.75..10.0. Points are single pixels.
struct CommonPanel : test::PictureFixture {
    void build(int w, int h) {
        Table& t = s->table;
        t.fileList = std::vector<std::string>{"fixture.dat"};
        t.dataFileName = "fixture.dat";
        t.nRows = 3;
        t.lastChan = t.nChan = 3;
        const Extended vals[3][3] = {
            {10.0L, 10.5L, 10.25L}, {11.0L, 11.25L, 11.0L}, {9.75L, 10.0L, 9.875L}};
        for (int r = 1; r <= 3; ++r) {
            t.obs(r, 0) = r - 1;
            for (int ch = 1; ch <= 3; ++ch) {
                t.obs(r, ch) = vals[ch - 1][r - 1];
                t.present(r, ch) = 1;
            }
            t.noteRowUsed(r);
        }
        t.chanUnmarked = {};
        t.chanUnmarked[2] = t.chanUnmarked[3] = 1;
        initialiseViewState(*s);
        s->view.imageWidth = w;
        s->view.imageHeight = h;
        s->view.xLeft = 0;
        s->view.xRight = 2;
        s->pictures.symbolShapeField = "point";
        afterLoad(*s);
        t.curRow = 0;  // no cursor marker over the points
        setAllInOne(*s, true);
    }
    // The mapping of the common panel, computed here from its definition.
    int expectedY(Extended v, bool upright) const {
        const ViewState& w = s->view;
        const Extended T = w.panelTop[0];
        const Extended y = upright ? (s->pictures.allMax - v) * w.yScale + T
                                   : (v - s->pictures.allMin) * w.yScale + T;
        return int(std::nearbyint(y));
    }
    int expectedX(Extended t) const { return int(std::nearbyint(t * s->view.xScale + 50)); }
};

TEST_F(CommonPanel, SpansEveryChannelOverTheWholeHeight) {
    build(300, 200);
    Pictures(*s, canvas);
    const ViewState& v = s->view;
    EXPECT_EQ(s->pictures.allMax, 11.25L);
    EXPECT_EQ(s->pictures.allMin, 9.75L);
    // The common panel reaches down to the last panel of the stacked layout.
    EXPECT_EQ(v.plotTop, v.panelTop[0]);
    EXPECT_EQ(v.plotBottom, v.panelTop[3]);
    EXPECT_GT(v.plotBottom, v.panelTop[1]);
    EXPECT_EQ(v.yScale, (v.plotBottom - v.plotTop - 18) / 1.5L);
    EXPECT_EQ(v.xScale, (289 - 50) / 2.0L);
    // Reversed axis (the default): the largest value at the bottom.
    EXPECT_EQ(at(expectedX(1), expectedY(11.25L, false)), kBlack);
    EXPECT_EQ(expectedY(9.75L, false), v.plotTop);
    EXPECT_EQ(at(expectedX(0), expectedY(9.75L, false)), kBlack);
    EXPECT_EQ(v.pictureSaved, 0);
    EXPECT_TRUE(v.enabled.at("SpeedButton4"));
}

TEST_F(CommonPanel, HiddenChannelsAreDrawnAndWidenTheRangeButNotTheScale) {
    build(300, 200);
    ASSERT_TRUE(setSpinValue(*s, 2));  // channels 1 and 2 shown, 3 loaded
    Pictures(*s, canvas);
    const ViewState& v = s->view;
    EXPECT_EQ(s->pictures.allMin, 9.75L);  // channel 3's range still counts
    EXPECT_EQ(v.yScale, (v.panelTop[2] - v.panelTop[0] - 18) / 1.25L);
    // Channel 3's value 9.75 is drawn at the top of the common panel.
    EXPECT_EQ(at(expectedX(0), expectedY(9.75L, false)), kBlack);
}

TEST_F(CommonPanel, InvertingOneChannelFlipsOnlyItsPoints) {
    build(300, 200);
    s->table.chanInvertY[2] = 1;
    computeRanges(*s);
    Pictures(*s, canvas);
    EXPECT_EQ(at(expectedX(1), expectedY(11.25L, true)), kBlack);  // channel 2, upright
    EXPECT_EQ(expectedY(11.25L, true), s->view.plotTop);
    // Channel 1 stays reversed ("point" pixels are in the foreground colour).
    EXPECT_EQ(at(expectedX(2), expectedY(10.25L, false)), kBlack);
    EXPECT_EQ(at(expectedX(2), expectedY(10.25L, true)), kWhite);
}

TEST_F(CommonPanel, LineForNonVariableColumnsJoinsTheUnmarkedChannels) {
    build(300, 200);
    s->view.symbolName = "circle";
    s->view.symbolSize = 2;
    Pictures(*s, canvas);
    // Column 110 lies between the points of rows 1 and 2 (x 50 and 170).
    const int y0 = expectedY(11.0L, false), y1 = expectedY(11.25L, false);
    auto blackInColumn = [&] {
        int n = 0;
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) n += at(110, y) == kBlack;
        return n;
    };
    EXPECT_EQ(blackInColumn(), 0);
    s->pictures.lineForNonVariable = true;
    Pictures(*s, canvas);
    EXPECT_GT(blackInColumn(), 0);
    // The marked channel keeps its circles: nothing between its points.
    const int yb = expectedY(10.25L, false);
    EXPECT_EQ(at(expectedX(2), yb), kBlue);
    EXPECT_NE(at(230, yb), kBlue);
}

TEST_F(CommonPanel, StatusLineSaysFaseAndTheMouseUsesTheCommonMapping) {
    build(300, 200);
    s->le.lePeriod = 2;
    s->table.curRow = 2;
    s->table.curChan = 3;
    Pictures(*s, canvas);
    EXPECT_NE(s->view.label8.find(" fase:="), std::string::npos);
    // A press on channel 3's point picks it, although channel 3 has no
    // panel of its own.
    s->mouse.mouseX = expectedX(1);
    s->mouse.mouseY = expectedY(10.0L, false);
    s->table.curRow = 1;
    pickNearestPoint(*s);
    EXPECT_EQ(s->table.curRow, 2);
    EXPECT_EQ(s->table.curChan, 3);
    EXPECT_NEAR(double(valueAtY(*s, 3, s->mouse.mouseY)), 10.0, 1 / double(s->view.yScale));
    setAllInOne(*s, false);
    Pictures(*s, canvas);
    EXPECT_NE(s->view.label8.find(" phase:="), std::string::npos);
}

using FixtureFile = test::PictureFixture;

TEST_F(FixtureFile, AllInOneControlImage) {
    open(320, 240);
    setAllInOne(*s, true);
    s->table.curRow = 6;
    Pictures(*s, canvas);
    EXPECT_TRUE(test::matchesControlImage(canvas.picture, "all-in-one"));
    // Switching back gives the channel panels again.
    setAllInOne(*s, false);
    Pictures(*s, canvas);
    EXPECT_EQ(s->view.plotBottom, s->view.panelTop[3]);
    EXPECT_LT(s->view.yMax[1], 13);  // channel 1's own range again
}

}  // namespace
}  // namespace zyt
