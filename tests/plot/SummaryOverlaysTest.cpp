// The running means and interval lines over the channel panels.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <cmath>

#include "plot/Appearance.h"
#include "plot/ChannelRenderer.h"
#include "plot/ExportDrawing.h"
#include "plot/ExportImage.h"
#include "plot/ExportSurface.h"
#include "plot/ViewModel.h"
#include "support/ControlImage.h"
#include "support/TableFixture.h"

namespace zyt {
namespace {

using test::kAbsent;
using test::Row;

struct Overlays : ::testing::Test {
    std::unique_ptr<State> s;
    PlotCanvas canvas;
    void SetUp() override {
        ensureGuiApplication();
        QFont f("DejaVu Sans");
        f.setStyleHint(QFont::SansSerif);
        QGuiApplication::setFont(f);
    }
    void build(int w, int h, const std::vector<Row>& rows) {
        s = test::stateWith(rows);
        s->view.imageWidth = w;
        s->view.imageHeight = h;
        s->pictures.symbolShapeField = "point";  // the load takes it
        s->view.xLeft = rows.front()[0];
        s->view.xRight = rows.back()[0];
        for (int c = 1; c <= s->table.nChan; ++c) s->table.chanUnmarked[std::size_t(c)] = 1;
        afterLoad(*s);
    }
    // A small export: 420 x 300 pixels, unit 24, discs and pen 2.
    ExportSettings smallExport() const {
        ExportSettings e;
        e.width = 420;
        e.height = 300;
        e.radius = 2;
        e.penWidth = 2;
        e.fontSize = 24;
        e.lineWidth = 1;
        e.fontName = "DejaVu Serif";
        return e;
    }
    // Without the cursor marker.
    QRgb at(int x, int y) const { return canvas.cursorless.pixel(x, y) | 0xff000000u; }
    int count(QRgb c) const {
        int n = 0;
        for (int y = 0; y < canvas.cursorless.height(); ++y)
            for (int x = 0; x < canvas.cursorless.width(); ++x) n += at(x, y) == c;
        return n;
    }
};

double rowValue(int i) {
    return 10 + 0.3 * std::sin(0.7 * i) + 0.05 * i;
}

// Rows 0.01 apart of one channel with the values rowValue(i).
std::vector<Row> curve(int n) {
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) rows.push_back({0.01 * i, rowValue(i)});
    return rows;
}

TEST_F(Overlays, RunningMeansAreBlueLinesWithTheirErrorsInYellow) {
    // 20 points 0.01 apart: groups of 8, 8 and 4 (runMeanN 8, gap 1).
    build(400, 200, curve(20));
    s->red.runMeanN = 8;
    s->red.runMeanMaxGap = 1;
    s->summaries.runMeanOn = true;
    Pictures(*s, canvas);
    const int firsts[3] = {0, 8, 16}, counts[3] = {8, 8, 4};
    for (int k = 0; k < 3; ++k) {
        const int n = counts[k];
        double sum = 0, ss = 0;
        for (int i = firsts[k]; i < firsts[k] + n; ++i) sum += rowValue(i);
        const double mean = sum / n;
        for (int i = firsts[k]; i < firsts[k] + n; ++i) ss += std::pow(rowValue(i) - mean, 2);
        const int e = int(std::lrint(std::sqrt(ss / (n - 1) / n) * double(s->view.yScale)));
        ASSERT_GT(e, 0);
        const int x1 = plotX(s->view, 0.01 * firsts[k]);
        const int x2 = plotX(s->view, 0.01 * (firsts[k] + n - 1));
        const int y = panelY(*s, 1, mean);
        for (int x : {x1, (x1 + x2) / 2, x2 - 1}) {
            EXPECT_EQ(at(x, y), kBlue) << k << " " << x;
            EXPECT_EQ(at(x, y + e), kYellow) << k << " " << x;
            EXPECT_EQ(at(x, y - e), kYellow) << k << " " << x;
        }
        EXPECT_NE(at(x2, y), kBlue) << "the end pixel stays out";
    }
    s->summaries.runMeanOn = false;
    Pictures(*s, canvas);
    EXPECT_EQ(count(kYellow), 0);
}

TEST_F(Overlays, MeansOfRowsWhoseTimesDoNotAscend) {
    // One group of eight rows, two of them out of time order: its line runs
    // from the first row's time to the last one's.
    const double times[8] = {0, .01, .02, .05, .03, .04, .06, .07};
    std::vector<Row> rows;
    double sum = 0;
    for (int i = 0; i < 8; ++i) {
        rows.push_back({times[i], rowValue(i)});
        sum += rowValue(i);
    }
    build(300, 200, rows);
    s->view.xLeft = 0;
    s->view.xRight = 0.07;
    s->red.runMeanN = 8;
    s->red.runMeanMaxGap = 1;
    s->summaries.runMeanOn = true;
    Pictures(*s, canvas);
    const int y = panelY(*s, 1, sum / 8);
    const int x1 = plotX(s->view, 0), x2 = plotX(s->view, 0.07);
    EXPECT_EQ(at(x1, y), kBlue);
    EXPECT_EQ(at((x1 + x2) / 2, y), kBlue);
    EXPECT_EQ(at(x2 - 1, y), kBlue);
}

TEST_F(Overlays, AMeanWithoutErrorStaysBlueAndEveryShownChannelGetsItsMeans) {
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i) rows.push_back({0.01 * i, 4.0, 7 + 0.5 * (i % 2)});
    build(300, 200, rows);
    s->red.runMeanN = 3;
    s->red.runMeanMaxGap = 1;
    s->summaries.runMeanOn = true;
    Pictures(*s, canvas);
    const int xMid = plotX(s->view, 0.01);
    EXPECT_EQ(at(xMid, panelY(*s, 1, 4.0)), kBlue);
    // Channel 2: groups of 7, 7.5, 7 and 7.5, 7, 7.5.
    EXPECT_EQ(at(xMid, panelY(*s, 2, 43.0 / 6)), kBlue);
    EXPECT_EQ(at(plotX(s->view, 0.04), panelY(*s, 2, 22.0 / 3)), kBlue);
    // Yellow only around channel 2's means (channel 1 has no error).
    for (int y = 0; y < s->view.panelTop[1]; ++y)
        for (int x = 0; x < 300; ++x) ASSERT_NE(at(x, y), kYellow) << x << " " << y;
    EXPECT_GT(count(kYellow), 0);
}

TEST_F(Overlays, IntervalLinesAndTheirErrorBarsInRed) {
    // Two intervals 0..1 and 1..2, a line of its own in each; the curve bends
    // in the second so that its line has an error.
    std::vector<Row> rows;
    for (int i = 0; i <= 20; ++i) {
        const double t = 0.1 * i;
        rows.push_back({t, t < 1 ? 5 + 2 * t : 9 - 2 * t + 3 * (t - 1.5) * (t - 1.5)});
    }
    build(400, 240, rows);
    s->red.nIntervals = 0;  // means 90 ...
    s->summaries.lineFitsOn = true;
    Pictures(*s, canvas);
    EXPECT_EQ(s->red.nIntervals, 90);  // ... and is stored so
    s->red.nIntervals = 2;
    Pictures(*s, canvas);
    // The first interval's line starts at (0, 5) and runs to (1, 7); on its
    // way the raster line keeps within a pixel of the exact one.
    EXPECT_EQ(at(plotX(s->view, 0), panelY(*s, 1, 5)), kRed);
    const int xq = plotX(s->view, 0.5), yq = panelY(*s, 1, 6);
    EXPECT_TRUE(at(xq, yq - 1) == kRed || at(xq, yq) == kRed || at(xq, yq + 1) == kRed);
    // The second interval's error bar stands at its middle t = 1.5, around
    // the value there of the least-squares line through its ten points
    // (t = 1.0 .. 1.9, centred at 1.45), worked out by the centred formulas.
    auto y2 = [](double t) { return 9 - 2 * t + 3 * (t - 1.5) * (t - 1.5); };
    double mean = 0, sq = 0, sxy = 0;
    for (int i = 10; i <= 19; ++i) mean += y2(0.1 * i) / 10;
    for (int i = 10; i <= 19; ++i) {
        const double t = 0.1 * i;
        sq += (t - 1.45) * (t - 1.45);
        sxy += (t - 1.45) * (y2(t) - mean);
    }
    const double level = mean + sxy / sq * 0.05;
    const int x = plotX(s->view, 1.5), y = panelY(*s, 1, level);
    EXPECT_EQ(at(x, y - 1), kRed);
    EXPECT_EQ(at(x, y + 1), kRed);
    s->summaries.lineFitsOn = false;
    Pictures(*s, canvas);
    EXPECT_EQ(count(kRed), 0);
}

TEST_F(Overlays, OverlaysStayInsideTheFrameWhenTheWindowShowsPartOfTheData) {
    build(300, 200, curve(60));
    s->red.runMeanN = 4;
    s->red.runMeanMaxGap = 1;
    s->red.nIntervals = 5;
    s->summaries.runMeanOn = s->summaries.lineFitsOn = true;
    s->view.xLeft = 0.2;
    s->view.xRight = 0.35;
    computeRanges(*s);
    Pictures(*s, canvas);
    const int lo = s->view.plotLeft - 6, hi = s->view.plotRight + 6;
    int inside = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            const QRgb c = at(x, y);
            const bool overlay = c == kYellow || c == kRed;
            if (x < lo || x > hi) {
                ASSERT_FALSE(overlay) << x << " " << y;
            } else {
                inside += overlay;
            }
        }
    }
    EXPECT_GT(inside, 100);
}

TEST_F(Overlays, ASteepLineStaysInItsChannelsPanel) {
    // Channel 1 rises by 100 over the interval 0..1 but holds values 0..2
    // only; channel 2 has one point in the interval and so no line.
    build(300, 240, {{0, 0, 5}, {0.01, 1, kAbsent}, {0.02, 2, kAbsent}, {1, kAbsent, 6}});
    s->red.nIntervals = 1;
    s->summaries.lineFitsOn = true;
    Pictures(*s, canvas);
    const int separator = s->view.panelTop[1] - 2;
    int inPanel1 = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 300; ++x)
            if (at(x, y) == kRed) {
                ASSERT_LT(y, separator) << x << " " << y;
                ++inPanel1;
            }
    EXPECT_GT(inPanel1, 10);
}

// Three channels of a noisy light curve with a short break in the middle
// (longer than the groups' maximal step): a variable, a comparison and a
// check star with absent cells.
std::vector<Row> noisyStars() {
    std::vector<Row> rows;
    uint32_t seed = 7;
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return ((seed >> 8) / 16777216.0 - 0.5) * 0.06;
    };
    for (int i = 0; i < 120; ++i) {
        const double t = 2459000.2 + 0.004 * i + (i >= 60 ? 0.05 : 0);
        rows.push_back({t, 12.3 + 0.25 * std::sin(25 * t) + noise(), 11.0 + noise(),
                        i % 7 == 3 ? kAbsent : 13.1 - 0.2 * std::cos(15 * t) + noise()});
    }
    return rows;
}

// The noisy stars (channel 2 marked) with groups of 6 and 6 intervals.
void bothOverlaysOn(Overlays& f, int w, int h) {
    f.build(w, h, noisyStars());
    State& s = *f.s;
    s.table.chanUnmarked[2] = 0;
    s.red.runMeanN = 6;
    s.red.runMeanMaxGap = 0.02L;
    s.red.nIntervals = 6;
    s.summaries.runMeanOn = s.summaries.lineFitsOn = true;
}

TEST_F(Overlays, ControlPictureOfBothOverlays) {
    bothOverlaysOn(*this, 420, 300);
    s->table.curRow = 20;
    Pictures(*s, canvas);
    EXPECT_TRUE(test::matchesControlImage(canvas.picture, "summary-overlays"));
}

TEST_F(Overlays, ControlPicturesOfBothOverlaysInTheCommonPanelAndInTheExports) {
    bothOverlaysOn(*this, 420, 300);
    s->table.curRow = 20;
    setAllInOne(*s, true);
    Pictures(*s, canvas);
    EXPECT_TRUE(test::matchesControlImage(canvas.picture, "summary-overlays-all-in-one"));
    const ExportSettings e = smallExport();
    EXPECT_TRUE(test::matchesControlImage(renderExportPicture(*s, e),
                                          "summary-overlays-export-all-in-one"));
    setAllInOne(*s, false);
    EXPECT_TRUE(
        test::matchesControlImage(renderExportPicture(*s, e), "summary-overlays-export-panels"));
}

// The common panel's mapping, from its definition: an upright channel from
// `hi` down, a reversed one from `lo` up, below the panel's top.
int commonRow(bool upright, Extended hi, Extended lo, Extended scale, Extended top, Extended v) {
    return int(std::nearbyint((upright ? hi - v : v - lo) * scale + top));
}

TEST_F(Overlays, InTheCommonPanelEachShownChannelsMeansKeepTheirChannelsDirection) {
    // Groups of three rows: channels 1 and 2 alternate by 0.2 from 5 and
    // by 0.5 from 7, channel 3 stays at 6. Every channel is unmarked, so
    // that blue is the means' alone.
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i) rows.push_back({0.01 * i, 5 + 0.2 * (i % 2), 7 + 0.5 * (i % 2), 6});
    const double mean1 = 15.2 / 3, mean2 = 21.5 / 3, mean3 = 6;
    struct Case {
        bool invert2;
        int shown;
    };
    // clang-format off
    const Case cases[] = {
        {false, 3},
        {true, 3},
        {false, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.invert2 << ", shown " << c.shown);
        build(300, 200, rows);
        s->red.runMeanN = 3;
        s->red.runMeanMaxGap = 1;
        s->summaries.runMeanOn = true;
        s->table.chanInvertY[2] = c.invert2;
        setSpinValue(*s, c.shown);
        setAllInOne(*s, true);
        Pictures(*s, canvas);
        // The common range spans every loaded channel, 5..7.5.
        ASSERT_EQ(s->pictures.allMax, 7.5);
        ASSERT_EQ(s->pictures.allMin, 5);
        const ViewState& v = s->view;
        auto y = [&](int ch, double value) {
            const bool up = s->menu.mag1 != (ch == 2 && c.invert2);
            return commonRow(up, 7.5, 5, v.yScale, v.panelTop[0], value);
        };
        const int x = plotX(v, 0.01);
        EXPECT_EQ(at(x, y(1, mean1)), kBlue);
        EXPECT_EQ(at(x, y(2, mean2)), kBlue);
        EXPECT_EQ(at(x, y(3, mean3)) == kBlue, c.shown == 3) << "only shown channels get means";

        // The export's common panel: the same rule with its own scale, R
        // pixels below the top of the stack, and the merged range of the
        // shown channels.
        const ExportSettings e = smallExport();
        const ExportGeometry g = exportGeometry(*s, e, true);
        const QImage img = renderExportPicture(*s, e);
        const Extended hi = v.yMax[1], lo = v.yMin[1];
        auto ey = [&](int ch, double value) {
            const bool up = s->menu.mag1 != (ch == 2 && c.invert2);
            return commonRow(up, hi, lo, g.yScale, g.panelTop[0] + g.R, value);
        };
        const int ex = int(std::nearbyint((0.01 - g.xLeft) * g.xScale + g.plotLeft));
        auto colourAt = [&](int px, int py) { return img.pixel(px, py) | 0xff000000u; };
        EXPECT_EQ(colourAt(ex, ey(1, mean1)), kBlue);
        EXPECT_EQ(colourAt(ex, ey(2, mean2)), kBlue);
        if (c.shown == 3) {
            EXPECT_EQ(colourAt(ex, ey(3, mean3)), kBlue);
        }
    }
}

// Strongly red, blue or yellow: the overlays' colours, also where a smooth
// pen blends them with white.
bool overlayHue(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    return r - std::max(g, b) > 100 || b - std::max(r, g) > 100 || std::min(r, g) - b > 100;
}

TEST_F(Overlays, WithoutColourAnExportDrawsTheOverlaysInTheForegroundColour) {
    bothOverlaysOn(*this, 420, 300);
    s->table.chanUnmarked[2] = 1;  // no blue points: colour is the overlays' alone
    const QRgb fg = qRgb(0, 100, 0);
    s->view.fgColor = fg;
    for (const bool common : {false, true}) {
        SCOPED_TRACE(common ? "common panel" : "channel panels");
        setAllInOne(*s, common);
        ExportSettings e = smallExport();
        const QImage colour = renderExportPicture(*s, e);
        e.inColour = false;
        const QImage plain = renderExportPicture(*s, e);
        // The drawings differ in colour alone: where an overlay drew red,
        // blue or yellow, the plain one has the foreground colour.
        int counts[3] = {0, 0, 0};
        for (int y = 0; y < colour.height(); ++y) {
            for (int x = 0; x < colour.width(); ++x) {
                const QRgb c = colour.pixel(x, y) | 0xff000000u;
                const QRgb p = plain.pixel(x, y) | 0xff000000u;
                ASSERT_FALSE(p == kRed || p == kBlue || p == kYellow) << x << " " << y;
                const int k = c == kRed ? 0 : c == kBlue ? 1 : c == kYellow ? 2 : -1;
                if (k < 0) continue;
                ++counts[k];
                ASSERT_EQ(p, fg) << x << " " << y;
            }
        }
        EXPECT_GT(counts[0], 100);  // interval lines
        EXPECT_GT(counts[1], 100);  // means
        EXPECT_GT(counts[2], 100);  // their errors

        // The vector page (a PDF's drawing) the same way, on a picture.
        auto page = [&](const ExportSettings& settings) {
            QImage img = blankImage(settings.width, settings.height);
            VectorSurface out(img, settings.width, settings.height);
            if (common)
                exportAllInOne(*s, out, settings);
            else
                exportChannelPanels(*s, out, settings);
            EXPECT_TRUE(out.finish());
            int hued = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) hued += overlayHue(img.pixel(x, y));
            return hued;
        };
        e.inColour = true;
        EXPECT_GT(page(e), 300);
        e.inColour = false;
        EXPECT_EQ(page(e), 0);
    }
}

}  // namespace
}  // namespace zyt
