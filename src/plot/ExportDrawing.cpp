/*
 * Produces the exported picture on an ExportSurface, sized by ExportSettings instead of the
 * window. exportGeometry first fits the panel stack into the requested height by shrinking the
 * value scale step by step, and derives the frame, tick lengths and scales. ExportDrawer then
 * draws the frame, time axis, captions, separators, value axes, each channel's zero line and
 * points, the overlays and the fitted curves. A ProgressScope can cancel it between rows or
 * channels. Only a finished drawing marks the picture unsaved and enables the controls, as the
 * screen drawing does.
 */
#include "plot/ExportDrawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fit/FitCurve.h"
#include "io/Format.h"
#include "plot/ChannelRenderer.h"
#include "plot/ControlStates.h"
#include "plot/PanelDrawing.h"
#include "plot/SummarySegments.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

constexpr int kMaxTicks = 100000;  // an absurd step would flood an axis

// Truncates toward zero after limiting to ±1e9. A NaN fails the first test and becomes −1e9.
int clampPixel(Extended p) {
    if (!(p > -1e9L)) return -1000000000;
    if (p > 1e9L) return 1000000000;
    return int(p);
}
int roundPixel(Extended p) {
    // The first clamp keeps rint within a range that clampPixel then narrows to ±1e9; NaN still
    // ends at −1e9.
    return clampPixel(std::rint(std::clamp(p, -2e9L, 2e9L)));
}

int shownChannels(const State& s) {
    return std::clamp(s.table.nChan, 0, kMaxChannels);
}

// The panel stack at one scale: returns the lowest boundary, and whether a
// smaller scale could lower it.
int stackPanels(const State& s, ExportGeometry& g, int L, Extended scale, bool& shrinkable) {
    const ViewState& v = s.view;
    const int n = shownChannels(s);
    int contribution = 0;
    // The common panel takes channel 1's range as its height and puts its bottom at panelTop[n].
    // The tops of the panels in between are not set here.
    if (g.allInOne) {
        g.panelTop[0] = g.R + 5 + L;
        const int h = clampPixel((v.yMax[1] - v.yMin[1]) * scale);
        contribution = h;
        g.panelTop[std::size_t(n)] = g.panelTop[0] + h + g.R;
    } else {
        g.panelTop[0] = g.R + L + 5;
        for (int ch = 1; ch <= n; ++ch) {
            const int h = clampPixel((v.yMax[std::size_t(ch)] - v.yMin[std::size_t(ch)]) * scale);
            contribution = std::max(contribution, h);
            // Each panel is its range times scale, followed by a gap of R pixels.
            g.panelTop[std::size_t(ch)] = g.panelTop[std::size_t(ch - 1)] + h + g.R;
        }
    }
    // Shrinking the scale can lower the stack only when some panel has height; without this the
    // caller would loop for nothing.
    shrinkable = contribution > 0 && scale > 0;
    return g.panelTop[std::size_t(n)];
}

}  // namespace

ExportGeometry exportGeometry(const State& s, const ExportSettings& e, bool allInOne) {
    const ViewState& v = s.view;
    ExportGeometry g;
    g.W = e.width;
    g.H = e.height;
    g.R = std::max(e.radius, 0);
    g.S = e.fontSize;
    g.allInOne = allInOne;
    // L is the labelled tick length and Ls the short one. Example: fontSize 20 gives L = 5, Ls = 2
    // and plotLeft = 60.
    g.L = g.S / 4;
    g.Ls = g.L / 2;
    g.plotLeft = 3 * g.S;
    g.plotRight = g.W - g.L - 4;
    g.x0 = g.plotLeft - g.L;
    g.x1 = g.plotRight + g.L;
    const int T0 = -42;  // the hidden export image's top (-40) minus 2
    g.B0 = -40 + g.H - (2 * g.S) / 3;
    const int n = shownChannels(s);

    // The tallest stack that fits above B0.
    const Extended gaps = allInOne ? g.R : Extended(g.R) * n;
    // A first guess that ignores the top offset and truncation. Example: H 600, S 20, R 3, two
    // channels each spanning 5, ySpanSum 10: B0 = 547 and scale = (547 + 42 − 6) / 10 = 58.3. Each
    // panel is 291 pixels, so the bottom reaches 601 > 547 and the loop shrinks the scale.
    Extended scale = v.ySpanSum != 0 ? (g.B0 - T0 - gaps) / v.ySpanSum : 1;
    const Extended factor = allInOne ? 0.99L : 0.999L;
    // The scale shrinks by 1% (common panel) or 0.1% per round until the stack ends at B0 or
    // above. The round cap bounds the loop when the stack cannot get that low.
    for (int round = 0; round < 200000; ++round) {
        bool shrinkable = false;
        if (stackPanels(s, g, g.L, scale, shrinkable) <= g.B0 || !shrinkable) break;
        scale *= factor;
    }
    g.fitScale = scale;
    g.plotTop = g.panelTop[0];
    g.plotBottom = g.panelTop[std::size_t(n)];
    g.frameTop = g.plotTop - g.R - g.L - 2;
    g.frameBottom = g.plotBottom + g.R + g.L;

    g.xLeft = v.xLeft;
    g.xRight = v.xRight;
    g.xSpan = v.xRight - v.xLeft;
    // A zero time span becomes 1, so xScale is finite.
    if (g.xSpan == 0) g.xSpan = 1;
    g.xScale = (g.plotRight - g.plotLeft) / g.xSpan;
    g.ySpanSum = v.ySpanSum == 0 ? 1e-30L : v.ySpanSum;
    // The value scale for drawing comes from the final stack height, not from fitScale. Panel view
    // subtracts L and 4 pixels per inner boundary.
    const int inner = allInOne ? g.plotBottom - g.plotTop - 2 * g.R
                               : g.plotBottom - g.plotTop - g.L - 4 * (n - 1);
    g.yScale = inner / g.ySpanSum;
    g.allMax = v.yMax[1];
    g.allMin = v.yMin[1];
    return g;
}

std::string exportNumber(Extended t, int D, int I) {
    std::string s = fmtGeneral(t, 15, '.');
    std::replace(s.begin(), s.end(), ',', '.');
    // Exponent forms (times beyond 15 digits) are not padded.
    if (D <= 0 || s.find_first_of("Ee") != std::string::npos) return s;
    // A whole number gets its point first, so that the padding below
    // pads the integer digits, not the decimals.
    if (s.find('.') == std::string::npos) s += '.';
    const std::size_t sign = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Zeros go in after any sign, moving the point right until it stands at index I.
    for (std::size_t p = s.find('.'); p != std::string::npos && p < std::size_t(I); p = s.find('.'))
        s.insert(sign, "0");
    if (int(s.size()) == I) s += '.';
    while (int(s.size()) < I + D + 1) s += '0';
    return s;
}

namespace {

class ExportDrawer {
  public:
    // g_ is declared before map_, so exportMapping runs after g_ is built. Reordering those
    // members would break the mapping.
    ExportDrawer(State& s, ExportSurface& out, const ExportSettings& e, bool allInOne)
        : s_(s),
          v_(s.view),
          out_(out),
          e_(e),
          g_(exportGeometry(s, e, allInOne)),
          map_(exportMapping()) {}

    // Returns false as soon as the progress scope reports a cancel, leaving the surface partly
    // drawn.
    bool draw(ProgressScope* scope) {
        out_.setFont(e_.fontName, labelPoints());
        frameSides();
        timeAxis();
        // Run after the time axis, as on the screen, before anything that depends on the visible
        // window.
        computeVisibleWindow(s_);
        phaseCaptions();
        separators();
        valueAxes();
        const int n = shownChannels(s_);
        for (int ch = 1; ch <= n; ++ch) {
            zeroLine(ch);
            if (!points(ch, scope)) return false;
            if (scope && scope->step(ch)) return false;
        }
        // The overlays as on the screen, P pixels wide: the interval lines
        // under the fitted curve, the running means over it.
        const SummarySegments summaries(s_, map_);
        summaries.forEachLine([&](const ClippedSegment& c) { overlay(c); });
        fitCurves();
        summaries.forEachMean([&](const ClippedSegment& c) { overlay(c); });
        return true;
    }

  private:
    // A monochrome export draws every colour in the foreground colour.
    QRgb colour(QRgb c) const { return e_.inColour ? c : v_.fgColor; }
    int lineWidth() const { return std::max(e_.lineWidth, 1); }
    // Label size in points. S = 20 gives 13.
    int labelPoints() const { return int(std::trunc(g_.S / 1.5)); }

    // The export mapping of every channel (exportY, rounded for the
    // overlays), and the overlays' boxes inside the frame and the
    // separators, kept clear of their strokes by half a pen.
    OverlayMapping exportMapping() const {
        OverlayMapping m;
        m.xLeft = g_.xLeft;
        m.xScale = g_.xScale;
        m.left = g_.plotLeft;
        m.yScale = g_.yScale;
        const int P = std::max(e_.penWidth, 1);
        // Half the line and pen widths plus 2 keeps the overlays off the frame strokes. With
        // lineWidth 1 and P 3 the edge is 3.
        const int edge = 2 + lineWidth() / 2 + P / 2;
        m.boxLeft = g_.x0 + edge;
        m.boxRight = g_.x1 - edge;
        const int n = shownChannels(s_);
        // Every channel up to kMaxChannels gets a mapping, not only the shown ones, so yOf can
        // serve any channel number.
        for (int ch = 1; ch <= kMaxChannels; ++ch) {
            const std::size_t c = std::size_t(ch);
            const bool up = uprightChannel(s_, ch);
            const Extended hi = g_.allInOne ? g_.allMax : v_.yMax[c];
            const Extended lo = g_.allInOne ? g_.allMin : v_.yMin[c];
            const int top = g_.allInOne ? g_.panelTop[0] : g_.panelTop[c - 1];
            // Upright channels use the range's maximum as reference with sign −1, so larger values
            // lie higher. The common panel shares one top and range for all channels.
            m.chan[c] = {Extended(top + g_.R), up ? hi : lo, Extended(up ? -1 : 1)};
            // Separators stand at panelTop - 1 .. - 3, the frame's top at
            // Ft - 1 .. Ft + 1 and its bottom at Fb - 1 .. Fb - 3.
            const bool first = g_.allInOne || ch == 1, last = g_.allInOne || ch == n;
            m.boxTop[c] = (first ? g_.frameTop + 1 : g_.panelTop[c - 1] - 1) + edge - 1;
            m.boxBottom[c] = (last ? g_.frameBottom - 3 : g_.panelTop[c] - 3) - edge + 1;
        }
        return m;
    }

    // exportY of a channel's value: the screen mapping plus R; in the
    // common panel every channel keeps its own direction.
    Extended yOf(int ch, Extended value) const {
        // Out-of-range channel numbers are clamped to a valid mapping entry.
        const ValueMap& m = map_.chan[std::size_t(std::clamp(ch, 1, kMaxChannels))];
        return m.sign * (value - m.ref) * g_.yScale + m.top;
    }
    int xOf(Extended t) const { return map_.x(t); }

    // A stroke of three one-pixel lines: at the given offsets across it.
    void vstroke(int x, int y1, int y2, QRgb c, std::initializer_list<int> offsets) {
        for (int d : offsets) out_.line(x + d, y1, x + d, y2, c, lineWidth());
    }
    void hstroke(int x1, int x2, int y, QRgb c, std::initializer_list<int> offsets) {
        for (int d : offsets) out_.line(x1, y + d, x2, y + d, c, lineWidth());
    }

    void frameSides() {
        // Three adjacent lines, offsets −1, +1 and 0, make each side three pixels wide.
        for (int x : {g_.x0, g_.x1}) vstroke(x, g_.frameTop, g_.frameBottom, kBlack, {-1, 1, 0});
    }

    void timeAxis() {
        const TimeTicks tt = timeTicks(g_.xSpan);
        if (!(tt.step > 0) || !std::isfinite(tt.step)) return;
        Extended kFirst;
        if (g_.allInOne) {
            // The common panel starts ticks 0.801 steps later and moves a negative start one index
            // lower.
            kFirst = std::trunc((g_.xLeft - 5 / g_.xScale) / tt.step + 0.801L);
            if (kFirst < 0) kFirst -= 1;
        } else {
            kFirst = std::trunc((g_.xLeft - 5 / g_.xScale) / tt.step);
        }
        const Extended kLast = std::trunc((g_.xRight + 5 / g_.xScale) / tt.step);
        if (!(kLast - kFirst < kMaxTicks)) return;
        const int h = int(std::trunc(std::log10(tt.step)));
        // Decimals in the label come from the step's magnitude. Step 0.05 gives trunc(−1.30) = −1
        // → D = 1; steps of 1 or more give 0, so labels are not padded.
        const int D = h <= 0 ? -h : 0;
        const Extended mag = std::fabs(g_.xRight);
        // Integer places come from the right end's magnitude. For example, 2450123.5 gives 7.
        const int I = mag > 0 && std::isfinite(mag) ? int(std::trunc(std::log10(mag))) + 1 : 1;
        out_.setFont(e_.fontName, labelPoints());
        // A tick up to a step outside the data area would stand beside the
        // frame, among the value labels: only ticks on the axis are drawn.
        auto tickX = [&](Extended k, int& x) {
            x = clampPixel((k * tt.step - g_.xLeft) * g_.xScale + g_.plotLeft);
            return g_.x0 <= x && x <= g_.x1;
        };
        int x = 0;
        // All labels are drawn first, then all ticks, so the ticks lie over the label boxes.
        for (Extended k = kFirst; k <= kLast; k += 1) {
            if (std::fmod(k, Extended(tt.every)) != 0 || !tickX(k, x)) continue;
            const std::string label = exportNumber(k * tt.step, D, I);
            // Labels are centred on their tick, S/5 pixels below the plot's bottom.
            out_.text(x - out_.textWidth(label) / 2, g_.plotBottom + g_.S / 5, label, v_.fgColor,
                      kWhite);
        }
        for (Extended k = kFirst; k <= kLast; k += 1) {
            if (!tickX(k, x)) continue;
            const int len = std::fmod(k, Extended(tt.every)) == 0 ? g_.L : g_.Ls;
            vstroke(x, g_.frameTop, g_.frameTop + len, v_.fgColor, {0, 1, -1});
            vstroke(x, g_.frameBottom - 2, g_.frameBottom - 2 - len, v_.fgColor, {0, 1, -1});
        }
    }

    void phaseCaptions() {
        if (g_.allInOne) {
            if (s_.menu.fasecur1)
                out_.text((4 * g_.W - 8 * g_.S) / 8 + 44, g_.H - g_.S - 13, "Phase", v_.fgColor,
                          kWhite);
            return;
        }
        // Panel view shows its captions only while phase02 is set.
        if (!v_.phase02) return;
        out_.text(8, 0, "m  ", v_.fgColor, kWhite);
        out_.text(g_.W - 4 * g_.S, g_.H - g_.S - 13, "Phase  ", v_.fgColor, kWhite);
    }

    void separators() {
        const QRgb c = v_.fgColor;
        const int n = shownChannels(s_);
        if (!g_.allInOne)
            for (int i = 1; i <= n - 1; ++i)
                hstroke(g_.x0, g_.x1, g_.panelTop[std::size_t(i)], c, {-2, -1, -3});
        hstroke(g_.x0, g_.x1, g_.frameTop, c, {0, 1, -1});
        hstroke(g_.x0, g_.x1, g_.frameBottom, c, {-1, -2, -3});
    }

    // One value axis: ticks at both frames and labels left of the left one.
    // `ch` gives the direction and the mapping (the common panel: any).
    void valueAxis(int ch, const TimeTicks& tt, Extended lo, Extended hi) {
        Extended kFirst, kLast;
        if (g_.allInOne) {
            // The common panel widens the tick range by 0.8 step below and one step above.
            kFirst = std::trunc((lo - 5 / g_.yScale) / tt.step - 0.8L);
            kLast = std::trunc((hi + 5 / g_.yScale) / tt.step) + 1;
        } else {
            kFirst = std::trunc((lo - 5 / g_.yScale) / tt.step + 0.001L);
            kLast = std::trunc((hi + 5 / g_.yScale) / tt.step);
        }
        if (!(kLast - kFirst < kMaxTicks)) return;
        // A range without a labelled tick labels every second, then every tick.
        int every = tt.every;
        auto labelled = [&](int ev) {
            // True when some multiple of ev lies between kFirst and kLast. kFirst 6, kLast 9: for
            // 5, trunc(1.8) − trunc(1.2) = 0, so no; for 2, 4 − 3 = 1, so every second tick is
            // labelled.
            return std::trunc(kLast / ev) - std::trunc(kFirst / ev) >= 1;
        };
        if (!labelled(every)) every = labelled(2) ? 2 : 1;
        const int labelLeft = std::max(g_.x0, 1) - 4;
        for (Extended k = kFirst; k <= kLast; k += 1) {
            const Extended value = k * tt.step;
            // Only values within 5 pixels of the range get a tick.
            if (!(lo - 5 / g_.yScale < value && value < hi + 5 / g_.yScale)) continue;
            const int y = clampPixel(g_.allInOne ? commonY(value) : yOf(ch, value));
            const bool major = std::fmod(k, Extended(every)) == 0;
            const int len = major ? g_.L : g_.Ls;
            for (int d : {0, 1, -1})
                out_.line(g_.x0, y + d, g_.x0 + len, y + d, v_.fgColor, lineWidth());
            for (int d : {0, -1, 1})
                out_.line(g_.x1, y + d, g_.x1 - len, y + d, v_.fgColor, lineWidth());
            if (!major) continue;
            const std::string label = fmtGeneral(value, 15, s_.table.decimalSep);
            // Labels are right-aligned just left of the left frame and raised by 0.8·S/1.5 pixels,
            // 10 for S = 20.
            out_.text(labelLeft - out_.textWidth(label), y - int(std::trunc(g_.S * 0.8L / 1.5L)),
                      label, v_.fgColor, kWhite);
        }
    }
    // The common panel's labels follow "Non-Reverse Y Axis" alone.
    Extended commonY(Extended value) const {
        // With mag1 set, allMax maps to the panel's top; otherwise allMin does.
        return (s_.menu.mag1 ? (g_.allMax - value) : (value - g_.allMin)) * g_.yScale +
               g_.panelTop[0] + g_.R;
    }

    void valueAxes() {
        // The step comes from the summed span, so every panel shares one tick step.
        const TimeTicks tt = timeTicks(g_.ySpanSum);
        if (!(tt.step > 0) || !std::isfinite(tt.step)) return;
        out_.setFont(e_.fontName, labelPoints());
        if (g_.allInOne) {
            valueAxis(1, tt, v_.yMin[1], v_.yMax[1]);
            return;
        }
        for (int ch = 1; ch <= shownChannels(s_); ++ch)
            valueAxis(ch, tt, v_.yMin[std::size_t(ch)], v_.yMax[std::size_t(ch)]);
    }

    void zeroLine(int ch) {
        int y;
        if (g_.allInOne) {
            // The common panel draws one zero line, on the call for channel 1.
            if (ch != 1 || !(v_.yMax[1] * v_.yMin[1] < 0)) return;
            const Extended T = g_.panelTop[0] + g_.R;
            // This is commonY(0), with yMax[1] and yMin[1] standing for allMax and allMin.
            y = roundPixel(s_.menu.mag1 ? v_.yMax[1] * g_.yScale + T : -v_.yMin[1] * g_.yScale + T);
        } else {
            const std::size_t c = std::size_t(ch);
            if (!(v_.yMax[c] * v_.yMin[c] < 0)) return;
            y = roundPixel(yOf(ch, 0));
        }
        out_.line(g_.x0, y, g_.x1, y, colour(kYellow), std::max(e_.penWidth, 1));
    }

    // The points of one channel; false when cancelled.
    bool points(int ch, ProgressScope* scope) {
        const Table& t = s_.table;
        const int vf = std::max(v_.viewFirst, 1), vl = std::min(v_.viewLast, t.nRows);
        if (vl < vf) return true;
        const bool unmarked = t.chanUnmarked[std::size_t(ch)] == 1;
        const QRgb fg = v_.fgColor;
        const QRgb base = unmarked ? fg : colour(kBlue);
        const bool lineRule =
            g_.allInOne ? unmarked && (v_.linesForUnmarked || s_.pictures.lineForNonVariable)
                        : unmarked && v_.linesForUnmarked;
        const std::string& style = v_.symbolName;
        const bool asLine = style == "line" || lineRule;
        const bool asDisc = !asLine && style == "circle";
        const bool asPoint = !asLine && style == "point";
        // Phase colouring applies only to colour exports.
        const bool phase = s_.menu.fasecur1 && e_.inColour;
        const bool errors = s_.menu.evenchanneliserror1;
        const bool bars = s_.menu.errorbar1;
        const Extended cp = phaseColourPeriod(s_);
        // Points on one pixel with one colour look the same drawn once.
        const bool dedup = !phase && !errors && (asDisc || asPoint);
        std::vector<uint64_t> seen;
        const std::size_t W = std::size_t(out_.width()), H = std::size_t(out_.height());
        if (dedup) seen.assign((W * H + 63) / 64, 0);
        const Extended* tcol = t.cells.column(kTimeCol);
        const Extended* spare = t.cells.column(kSpareCol);
        const Extended* val = t.cells.column(ch);
        const uint8_t* here = t.cells.flagColumn(ch);
        int count = 0, px = 0, py = 0;
        for (int r = vf; r <= vl; ++r) {
            // Checks for a cancel once every 65536 rows.
            if (((r - vf) & 0xffff) == 0xffff && scope && scope->step(ch - 1)) return false;
            if (!here[r] || !std::isfinite(val[r])) continue;
            const int x = xOf(tcol[r]);
            const int y = roundPixel(yOf(ch, val[r]));
            QRgb c = base;
            if (phase) {
                c = phaseColour(spare[r], s_.le.leEpoch, cp, base);
                if (v_.phaseColourMode == 0) c = fg;
            }
            ++count;
            if (dedup && std::size_t(unsigned(x)) < W && std::size_t(unsigned(y)) < H) {
                const std::size_t bit = std::size_t(y) * W + std::size_t(x);
                uint64_t& word = seen[bit >> 6];
                const uint64_t mask = uint64_t(1) << (bit & 63);
                if (word & mask) continue;
                word |= mask;
            }
            if (asPoint) {
                out_.pixel(x, y, fg);
            } else if (asDisc) {
                out_.disc(x, y, g_.R, c);
            } else if (asLine && count > 1) {
                out_.line(px, py, x, y, c, lineWidth());
            }
            if (errors) {
                double err = 0;
                // As on the screen, rows or channels beyond the error table get zero error.
                if (!t.errRows.empty() && r <= t.errRows.rows && ch <= t.errRows.cols)
                    err = t.errRows.at(r, ch);
                const int y1 = roundPixel(yOf(ch, val[r] - err));
                const int y2 = roundPixel(yOf(ch, val[r] + err));
                if (bars) {
                    out_.line(x, y1, x, y2, fg, lineWidth());
                } else {
                    out_.pixel(x, y1, fg);
                    out_.pixel(x, y2, fg);
                }
            }
            px = x;
            py = y;
        }
        return true;
    }

    // One overlay segment, P pixels wide, in the foreground colour when
    // colour is off. A line to its own first pixel draws nothing, as on
    // the screen.
    void overlay(const ClippedSegment& c) {
        const int P = std::max(e_.penWidth, 1);
        const QRgb col = colour(c.colour);
        if (c.x1 != c.x2 || c.y1 != c.y2) out_.line(c.x1, c.y1, c.x2, c.y2, col, P);
        // With a one-pixel pen, a cut segment's end pixel is added explicitly.
        if (c.endCut && P == 1) out_.pixel(c.x2, c.y2, col);
    }

    // The fitted curves with their bands, P pixels wide.
    void fitCurves() {
        const int k = std::min(fitCurveCount(s_), shownChannels(s_));
        const int P = std::max(e_.penWidth, 1);
        struct Band {
            Extended sigmas;
            QRgb colour;
            int x = 0, y = 0;
        };
        FitCurve curve;
        for (int ch = 1; ch <= k; ++ch) {
            if (!fitCurveShown(s_, ch)) continue;
            // Bands are reset for each channel, so the first sample of a channel never joins the
            // previous one.
            Band bands[5] = {{0, v_.fgColor},
                             {1, colour(kRed)},
                             {-1, colour(kRed)},
                             {2, colour(kGreen)},
                             {-2, colour(kGreen)}};
            fitCurveSamples(s_, ch, curve);
            for (std::size_t i = 0; i < curve.t.size(); ++i) {
                const int x = xOf(curve.t[i]);
                for (Band& b : bands) {
                    const int y = roundPixel(yOf(ch, curve.f[i] + b.sigmas * curve.sigma[i]));
                    // A segment is drawn only when the pixel changes, which skips zero-length
                    // lines.
                    if (i > 0 && (x != b.x || y != b.y)) out_.line(b.x, b.y, x, y, b.colour, P);
                    b.x = x;
                    b.y = y;
                }
            }
        }
    }

    State& s_;
    const ViewState& v_;
    ExportSurface& out_;
    const ExportSettings& e_;
    ExportGeometry g_;
    OverlayMapping map_;
};

bool exportDrawing(State& s, ExportSurface& out, const ExportSettings& e, bool allInOne,
                   ProgressScope* scope) {
    ExportDrawer drawer(s, out, e, allInOne);
    // A cancelled export leaves pictureSaved and the controls as they were.
    if (!drawer.draw(scope)) return false;
    s.view.pictureSaved = 0;
    enableAfterDrawing(s);
    s.view.captionsVisible = true;
    return true;
}

}  // namespace

bool exportChannelPanels(State& s, ExportSurface& out, const ExportSettings& e,
                         ProgressScope* scope) {
    // Without a file list nothing is drawn, but the export still reports success.
    if (!s.table.fileList) return true;
    return exportDrawing(s, out, e, false, scope);
}

bool exportAllInOne(State& s, ExportSurface& out, const ExportSettings& e, ProgressScope* scope) {
    // The common panel checks the data file name instead; an empty name also counts as success
    // with nothing drawn.
    if (s.table.dataFileName.empty()) return true;
    return exportDrawing(s, out, e, true, scope);
}

}  // namespace zyt
