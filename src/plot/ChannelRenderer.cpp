/*
 * Draws the channel-panel picture into a QImage. drawChannelPanels lays out the frame and time
 * axis, then the value axes, points, extremum lines, summary overlays and fitted curves, in that
 * order, onto a blank image. finishDrawing keeps a cursor-free copy in the canvas and only then
 * adds the red cursor marker and the status line. That copy lets redrawCursor move the marker
 * without drawing the rest again. The tick, phase-colour and pixel helpers here are shared with
 * the export drawing.
 */
#include "plot/ChannelRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "fit/FitCurve.h"
#include "fit/Phase.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "plot/AllInOneRenderer.h"
#include "plot/ControlStates.h"
#include "plot/PanelDrawing.h"
#include "plot/ExtremumLines.h"
#include "plot/Raster.h"
#include "plot/SummaryOverlays.h"
#include "plot/ViewModel.h"

namespace zyt {

TimeTicks timeTicks(Extended xSpan) {
    TimeTicks tt;
    // The 0.01 shift moves an exact power of ten into the top band. For xSpan 10: L = 0.99, e = 0,
    // m ≈ 9.77, so the step is 1/2 = 0.5 with every = 4, giving a labelled tick every 2 units.
    const Extended L = std::log10(xSpan) - 0.01L;
    const Extended e = std::floor(L);
    const Extended m = std::pow(10.0L, L - e);
    tt.step = std::pow(10.0L, e);
    // Example for this band: xSpan 15 gives L ≈ 1.166, e = 1 and m ≈ 1.47, so the step is 1 and
    // every fifth tick is labelled.
    if (m < 2.1L) {
        tt.step /= 10;
        tt.every = 5;
    } else if (m < 5.1L) {
        tt.step /= 5;
        tt.every = 5;
    } else {
        tt.step /= 2;
        tt.every = 4;
    }
    // digits counts the integer digits of a labelled tick's spacing, or for spacings below one is
    // 3 plus the negated log. xSpan 0.01 gives step 0.0005, (0.0105 × 4) → log10 ≈ −1.38 → d = −1
    // → digits 4.
    const int d = int(std::trunc(std::log10((tt.step + 0.01L) * tt.every)));
    tt.digits = d >= 0 ? d : 3 - d;
    return tt;
}

Extended phaseColourPeriod(const State& s) {
    Extended p = 1;
    // Modes 0 and 1 share the light-elements period; the drawing code still treats mode 0
    // differently by overriding the colour.
    switch (s.view.phaseColourMode) {
        case 0:
        case 1:
            p = s.le.lePeriod;
            break;
        case 2:
            p = 1;
            break;
        case 3:
            p = 365.25L;
            break;
        // Mode 4, and any value outside 0..4, reads the typed period text.
        default: {
            // The field as the dialog left it, in the decimal character of
            // the number format.
            std::string f = s.view.phaseColourPeriodText;
            const char sep = s.table.decimalSep;
            std::replace_if(
                f.begin(), f.end(), [](char c) { return c == '.' || c == ','; }, sep);
            const auto v = parseNumber(f, sep);
            // An unparsable or non-finite field becomes 0 here, so the return below turns it into
            // period 1.
            p = v && std::isfinite(*v) ? *v : 0;
        }
    }
    // A zero period would divide by zero in phaseColour, so it becomes 1.
    return p == 0 ? 1 : p;
}

QRgb phaseColour(Extended tb, Extended epoch, Extended period, QRgb dflt) {
    // Rounds the cycle count with +0.5 and then truncates toward zero. For tb − epoch = 7.6 and
    // period 2: 3.8 + 0.5 → c = 4 → q = 4, giving the fifth colour.
    const Extended c = std::trunc((tb - epoch) / period + 0.5L);
    // q keeps the sign of c. For −3 with period 1: −2.5 → c = −2 → q = −2, which falls through to
    // dflt.
    const Extended q = c - 5 * std::trunc(c / 5);
    static const QRgb cycle[5] = {kBlue, kRed, kGreen, kPurple, kBlack};
    if (q >= 0 && q < 5) return cycle[int(q)];
    return dflt;
}

// Every label is drawn in an 11-pixel font, and the metrics are taken once for later width and
// height queries.
TextPen::TextPen(QImage& img) : p_(&img) {
    QFont f = p_.font();
    f.setPixelSize(11);
    p_.setFont(f);
    fm_ = std::make_unique<QFontMetrics>(p_.font());
}

TextPen::~TextPen() = default;

// y is the top of the text: the background box is filled from y, and the baseline is set ascent
// pixels lower.
void TextPen::text(int x, int y, const std::string& s, QRgb fg, QRgb bg) {
    const QString q = QString::fromStdString(s);
    p_.fillRect(QRect(x, y, fm_->horizontalAdvance(q), fm_->height()), QColor::fromRgb(bg));
    p_.setPen(QColor::fromRgb(fg));
    p_.drawText(x, y + fm_->ascent(), q);
}

std::string dotted(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// Clamps before the int conversion so huge values cannot overflow. A NaN fails the first test and
// ends at −1e9.
int truncPixel(Extended p) {
    if (!(p > -1e9L)) return -1000000000;
    if (p > 1e9L) return 1000000000;
    return int(std::trunc(p));
}

namespace {
// Channel loops and the panelTop index are capped at kMaxChannels, and a negative count becomes 0.
int nShown(const State& s) {
    return std::clamp(s.table.nChan, 0, kMaxChannels);
}
}  // namespace

// Returns the length of the last tick drawn (7 for a labelled tick, otherwise rule.shortTick), or
// 0 when none was drawn. drawValueAxes uses it as the length of its scale marks.
int drawTimeAxis(const State& s, Raster& ras, TextPen& tp, TimeAxisRule rule) {
    const ViewState& v = s.view;
    const int n = nShown(s);
    const TimeTicks tt = timeTicks(v.xSpan);
    if (!(tt.step > 0) || !std::isfinite(tt.step)) return 0;
    // The range starts and ends 5 pixels beyond the data in time units, and rule.firstOffset can
    // move the first tick index. Ticks outside xLeft..xRight are skipped below.
    const Extended kf = std::trunc((v.xLeft - 5 / v.xScale) / tt.step + rule.firstOffset);
    const Extended kl = std::trunc((v.xRight + 5 / v.xScale) / tt.step);
    if (!(kl - kf < 100000)) return 0;  // an absurd step would flood the axis
    int len = 0;
    ras.setPen(v.fgColor);
    // Ticks hang down from the top separator and rise from the bottom one, each 2 pixels above its
    // panel boundary.
    const int top = v.panelTop[0] - 2, bottom = v.panelTop[std::size_t(n)] - 2;
    for (Extended k = kf; k <= kl; k += 1) {
        const Extended t = k * tt.step;
        if (!(v.xLeft <= t && t <= v.xRight)) continue;
        // The data area begins at pixel 50, seven pixels right of the left frame line at 43.
        const int x = truncPixel((t - v.xLeft) * v.xScale + 50);
        const bool major = std::fmod(k, Extended(tt.every)) == 0;
        len = major ? 7 : rule.shortTick;
        ras.moveTo(x, top);
        ras.lineTo(x, top + len);
        ras.moveTo(x, bottom);
        ras.lineTo(x, bottom - len);
        if (major)
            tp.text(x - (tt.digits * 3) / 2, v.panelTop[std::size_t(n)],
                    dotted(fmtGeneral(t, 15, '.')), v.fgColor, kWhite);
    }
    return len;
}

void hline(Raster& ras, int x1, int x2, int y) {
    ras.moveTo(x1, y);
    ras.lineTo(x2, y);
}

void drawFrame(const ViewState& v, Raster& ras) {
    ras.setPen(v.fgColor);
    ras.moveTo(43, v.plotTop - 2);
    ras.lineTo(43, v.plotBottom);
    ras.moveTo(v.plotRight + 7, v.plotTop - 2);
    ras.lineTo(v.plotRight + 7, v.plotBottom);
}

// T and B are the panel's top and next boundary. The bottom label goes 13 pixels above B and the
// top label at T, both at the left edge with 4 decimals in 9 characters. Marks of length len are
// drawn at both frame sides.
void drawPanelScale(const State& s, Raster& ras, TextPen& tp, int len, int T, int B,
                    Extended bottomValue, Extended topValue) {
    const ViewState& v = s.view;
    const int right = v.plotRight + 7;
    hline(ras, 43, 43 + len, T);
    tp.text(0, B - 13, dotted(fmtFixedPrec(bottomValue, 9, 4, '.')), v.fgColor, kWhite);
    hline(ras, 43, 43 + len, B - 4);
    tp.text(0, T, dotted(fmtFixedPrec(topValue, 9, 4, '.')), v.fgColor, kWhite);
    hline(ras, right - len, right, T);
    hline(ras, right - len, right, B - 4);
}

namespace {

// Steps 5 and 6: separators, zero lines, value labels and ticks.
void drawValueAxes(const State& s, Raster& ras, TextPen& tp, int len) {
    const ViewState& v = s.view;
    const int n = nShown(s);
    const int right = v.plotRight + 7;
    ras.setPen(kBlue);
    // Separators are drawn at every boundary from 0 to n, so the top and bottom of the stack get
    // one too.
    for (int i = 0; i <= n; ++i) hline(ras, 43, right, v.panelTop[std::size_t(i)] - 2);
    for (int i = 1; i <= n; ++i) {
        // A negative product means the range straddles zero; a range ending exactly at zero gets
        // no yellow line.
        if (v.yMax[std::size_t(i)] * v.yMin[std::size_t(i)] < 0) {
            ras.setPen(kYellow);
            hline(ras, 43, right, panelY(s, i, 0));
            ras.setPen(kBlue);
        }
    }
    for (int ch = 1; ch <= n; ++ch) {
        const bool up = uprightChannel(s, ch);
        const Extended lo = v.yMin[std::size_t(ch)], hi = v.yMax[std::size_t(ch)];
        // A non-upright channel swaps its labels, so the top label always matches the value drawn
        // at the top.
        drawPanelScale(s, ras, tp, len, v.panelTop[std::size_t(ch - 1)],
                       v.panelTop[std::size_t(ch)], up ? lo : hi, up ? hi : lo);
    }
}

}  // namespace

// Builds the offsets a circle symbol paints: the outline from ellipsePixels for the box −r..r,
// plus a small inner ellipse for marked channels.
std::vector<PixelOffset> circleStamp(int r, bool marked) {
    std::vector<PixelOffset> a, b;
    ellipsePixels(-r, -r, r, r, 0, 0, a, b);
    a.insert(a.end(), b.begin(), b.end());
    if (marked) {
        std::vector<PixelOffset> c, d;
        ellipsePixels(2, 1, -2, -1, 0, 0, c, d);
        a.insert(a.end(), c.begin(), c.end());
        a.insert(a.end(), d.begin(), d.end());
    }
    // Sorting by row and then by column lets unique drop the offsets the pieces share, so stamp
    // paints each pixel once.
    std::sort(a.begin(), a.end(), [](PixelOffset p, PixelOffset q) {
        return p.dy != q.dy ? p.dy < q.dy : p.dx < q.dx;
    });
    a.erase(std::unique(a.begin(), a.end(),
                        [](PixelOffset p, PixelOffset q) { return p.dx == q.dx && p.dy == q.dy; }),
            a.end());
    return a;
}

void drawPoints(const State& s, Raster& ras, int width, int height, PointRules rules) {
    const ViewState& v = s.view;
    const Table& t = s.table;
    // Rows are limited to 1..nRows; an empty window draws nothing.
    const int vf = std::max(v.viewFirst, 1), vl = std::min(v.viewLast, t.nRows);
    if (vl < vf) return;
    const Extended* tcol = t.cells.column(kTimeCol);
    const Extended* spare = t.cells.column(kSpareCol);
    std::vector<int> xs(std::size_t(vl - vf + 1));
    // The x pixel of each row is computed once and reused for every channel.
    for (int r = vf; r <= vl; ++r) xs[std::size_t(r - vf)] = plotX(v, tcol[r]);

    const bool phase = s.menu.fasecur1;
    const bool errors = s.menu.evenchanneliserror1;
    const bool bars = s.menu.errorbar1;
    const Extended cp = phaseColourPeriod(s);
    const std::string& style = v.symbolName;
    const int rad = v.symbolSize;
    std::vector<uint64_t> seen;
    for (int ch = std::max(rules.firstChan, 1); ch <= std::min(rules.lastChan, kMaxChannels);
         ++ch) {
        const bool unmarked = t.chanUnmarked[std::size_t(ch)] == 1;
        const QRgb base = unmarked ? v.fgColor : kBlue;
        const bool asLine = style == "line" || (rules.linesForUnmarked && unmarked);
        const bool asCircle = !asLine && style == "circle";
        const bool asPoint = !asLine && style == "point";
        // Marked channels get the inner dot in their circle.
        const auto stamp = circleStamp(rad, !unmarked);
        // Points on one pixel with one colour give the same picture when
        // drawn once.
        const bool dedup = !phase && !errors && (asCircle || asPoint);
        // One bit per image pixel, packed 64 to a word. The bitmap is reset for each channel, so
        // only points within one channel are merged.
        if (dedup) seen.assign((std::size_t(width) * std::size_t(height) + 63) / 64, 0);
        const Extended* val = t.cells.column(ch);
        const uint8_t* here = t.cells.flagColumn(ch);
        // panelY of this channel, with its constants taken out of the loop.
        const ValueMap map = valueMap(s, ch);
        const Extended top = map.top, ref = map.ref, sign = map.sign, scale = v.yScale;
        auto yOf = [&](Extended value) {
            // This matches panelY but rounds with rint, while truncPixel truncates.
            const Extended p = sign * (value - ref) * scale + top;
            if (!(p > -1e9L)) return -1000000000;
            if (p > 1e9L) return 1000000000;
            return int(std::rint(p));
        };
        int count = 0;
        for (int r = vf; r <= vl; ++r) {
            if (!here[r] || !std::isfinite(val[r])) continue;
            const int x = xs[std::size_t(r - vf)];
            const int y = yOf(val[r]);
            QRgb col = base;
            if (phase) {
                col = phaseColour(spare[r], s.le.leEpoch, cp, base);
                // Mode 0 keeps every point in the foreground colour even while phase colouring is
                // on.
                if (v.phaseColourMode == 0) col = v.fgColor;
            }
            ras.setPen(col);
            ras.setFill(col);
            // count includes points skipped below as duplicates. Only line mode reads it, and line
            // mode never deduplicates.
            ++count;
            // The unsigned casts turn negative coordinates into large values, so one comparison
            // checks both bounds. Off-image points are not deduplicated.
            if (dedup && unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height)) {
                const std::size_t bit = std::size_t(y) * std::size_t(width) + std::size_t(x);
                uint64_t& word = seen[bit >> 6];
                const uint64_t mask = uint64_t(1) << (bit & 63);
                if (word & mask) continue;
                word |= mask;
            }
            if (asPoint) {
                ras.pixel(x, y, v.fgColor);
            } else if (asCircle) {
                ras.stamp(stamp, x, y, col);
            } else if (asLine) {
                if (count == 1)
                    ras.moveTo(x, y);
                else
                    ras.lineTo(x, y);
            }
            if (errors) {
                double e = 0;
                // Rows or channels outside the error table get a zero error.
                if (!t.errRows.empty() && r <= t.errRows.rows && ch <= t.errRows.cols)
                    e = t.errRows.at(r, ch);
                const int y1 = panelY(s, ch, val[r] - e), y2 = panelY(s, ch, val[r] + e);
                if (bars) {
                    ras.moveTo(x, y1);
                    ras.lineTo(x, y2);
                } else {
                    ras.pixel(x, y1, v.fgColor);
                    ras.pixel(x, y2, v.fgColor);
                }
                // Returns the pen to the point, so the next line segment starts there rather than
                // at the end of the error bar.
                ras.moveTo(x, y);
            }
        }
    }
}

void drawFitCurves(State& s, Raster& ras) {
    const int k = std::min(fitCurveCount(s), nShown(s));
    if (k < 1) return;
    struct Line {
        Extended sigmas;
        QRgb colour;
        int x = 0, y = 0;
    };
    // The fitted curve plus bands at ±1σ in red and ±2σ in green. Each entry keeps its own last
    // pixel.
    Line lines[5] = {{0, s.view.fgColor}, {1, kRed}, {-1, kRed}, {2, kGreen}, {-2, kGreen}};
    FitCurve curve;
    for (int ch = 1; ch <= k; ++ch) {
        if (!fitCurveShown(s, ch)) continue;
        fitCurveSamples(s, ch, curve);
        for (std::size_t i = 0; i < curve.t.size(); ++i) {
            const int x = plotX(s.view, curve.t[i]);
            for (Line& l : lines) {
                const int y = panelY(s, ch, curve.f[i] + l.sigmas * curve.sigma[i]);
                // The first sample of each channel only records its position. That also stops a
                // segment joining the last sample of the previous channel.
                if (i > 0) {
                    ras.setPen(l.colour);
                    ras.moveTo(l.x, l.y);
                    ras.lineTo(x, y);
                }
                l.x = x;
                l.y = y;
            }
        }
    }
}

namespace {

bool cursorDrawable(const State& s) {
    const Table& t = s.table;
    // Unlike statusLine, the cursor channel must be among the shown channels.
    return t.curRow >= 1 && t.curRow <= t.nRows && t.curChan >= 1 && t.curChan <= nShown(s);
}

void drawCursorMarker(const State& s, QImage& img) {
    if (!cursorDrawable(s)) return;
    const Table& t = s.table;
    Raster ras(img);
    const int x = plotX(s.view, t.obs(t.curRow, kTimeCol));
    const int y = panelY(s, t.curChan, t.obs(t.curRow, t.curChan));
    const int r = s.view.symbolSize;
    ras.setPen(kRed);
    ras.setFill(kRed);
    // Two concentric rings, with radii 2·symbolSize and one pixel less.
    ras.ellipse(x - 2 * r, y - 2 * r, x + 2 * r, y + 2 * r);
    ras.ellipse(x - 2 * r + 1, y - 2 * r + 1, x + 2 * r - 1, y + 2 * r - 1);
}

}  // namespace

std::string statusLine(const State& s, bool cursorMove) {
    const Table& t = s.table;
    const int r = t.curRow;
    // Any cursor outside the table yields an empty status line.
    if (r < 1 || r > t.nRows || t.curChan < 1 || t.curChan > kMaxChannels) return "";
    // The single view shows its channel under its own number; the value is
    // the one drawn (column 1).
    const bool single = t.viewModeName == kViewSingle;
    const int shownCh = single ? s.view.singleChan : t.curChan;
    const int col = t.curChan;
    const char sep = t.decimalSep;
    auto F = [&](Extended x) { return fmtFixedPrec(x, 15, 7, sep); };
    const Extended time = t.obs(r, kTimeCol), val = t.obs(r, col);
    std::string text = "Current point = " + std::to_string(r) + "   " + std::to_string(shownCh) +
                       "  x=" + F(time) + " y=" + F(val);
    // The reciprocal is added only for a present value with a nonzero time.
    if (t.present(r, col) && time != 0) text += "  1/x=" + F(1 / time);
    if (s.menu.fasecur1) {
        text += " t=" + fmtGeneral(t.obs(r, kSpareCol), 15, sep) +
                " T0=" + fmtGeneral(s.le.leEpoch, 15, sep) +
                " P=" + fmtGeneral(s.le.lePeriod, 15, sep);
    } else if (s.le.lePeriod > 0) {
        const Extended E = cycleOf(s.le, val);
        // Keeps the fractional cycle in [0, 1). For E = −2.3: −2.3 − (−2) = −0.3, then +1 gives
        // 0.7.
        Extended ph = E - std::trunc(E);
        if (ph < 0) ph += 1;
        // A cursor move and the all-in-one drawing word it as the channel
        // panels' drawing never does.
        const bool fase = cursorMove || s.view.allInOne;
        text += (fase ? " fase:=" : " phase:=") + fmtFixedPrec(ph, 6, 4, sep);
    }
    return text;
}

void drawChannelPanels(State& s, PlotCanvas& canvas) {
    const Table& t = s.table;
    // Without a non-empty first file name nothing is drawn, and the canvas and state stay as they
    // were.
    if (!t.fileList || t.fileList->empty() || t.fileList->front().empty()) return;
    ensureGuiApplication();
    ViewState& v = s.view;
    computeVisibleWindow(s);
    QImage img = blankImage(v.imageWidth, v.imageHeight);
    setDrawingGeometry(s);
    {
        Raster ras(img);
        TextPen tp(img);
        drawFrame(v, ras);
        const int len = drawTimeAxis(s, ras, tp, {});
        computeVisibleWindow(s);
        drawValueAxes(s, ras, tp, len);
        // Stored so later code reads the period this drawing used.
        v.colourPeriod = phaseColourPeriod(s);
        drawPoints(s, ras, img.width(), img.height(), {1, nShown(s), v.linesForUnmarked});
        drawExtremumLines(s, ras);
        const SummaryOverlayDrawing summaries(s);
        summaries.drawLines(ras);
        drawFitCurves(s, ras);
        // The running means come after the fitted curves, so they lie on top of them.
        summaries.drawMeans(ras);
    }
    finishDrawing(s, canvas, img);
}

void finishDrawing(State& s, PlotCanvas& canvas, QImage& img) {
    // The copy is taken before the marker is drawn; redrawCursor starts from it.
    canvas.cursorless = img;
    drawCursorMarker(s, img);
    canvas.picture = img;
    s.view.label8 = statusLine(s);
    s.view.pictureSaved = 0;
    enableAfterDrawing(s);
    s.view.captionsVisible = true;
}

void Pictures(State& s, PlotCanvas& canvas) {
    if (s.view.allInOne)
        drawAllInOne(s, canvas);
    else
        drawChannelPanels(s, canvas);
}

void redrawCursor(State& s, PlotCanvas& canvas) {
    // Nothing has been drawn yet, so there is no base image to move the marker on.
    if (canvas.cursorless.isNull()) return;
    // A copy, so the stored cursor-free image stays without a marker.
    QImage img = canvas.cursorless.copy();
    drawCursorMarker(s, img);
    canvas.picture = img;
    s.view.label8 = statusLine(s, true);
}

}  // namespace zyt
