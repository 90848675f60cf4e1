/*
 * drawSpectrum paints a SpectrumData into a white picture. spectrumLayout fixes the plot area and
 * the linear maps from frequency and value to pixels. The level lines, the curve and the marks are
 * drawn clipped to that area, and the frame, ticks and captions are drawn outside it. markNear and
 * gridIndexAt run the same maps backwards for mouse positions, so they agree with the picture only
 * when given the layout of the same data and size. The frequency grid is read as ascending: its
 * first and last entries bound the axis, and gridIndexAt searches it by bisection.
 */
#include "plot/PeriodogramView.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

#include "io/Format.h"

namespace zyt {
namespace {

// The margins leave room for the value labels left of the frame, the title above it, and the tick
// labels and axis name below it.
constexpr int kMarginLeft = 64, kMarginRight = 14, kMarginTop = 26, kMarginBottom = 36;
const QColor kCurve(20, 40, 140), kMark(220, 0, 0), kLevel(110, 110, 110), kFrame(0, 0, 0);

// A round step (1, 2 or 5 times a power of ten) giving at most maxTicks
// ticks over the range.
double niceStep(double range, int maxTicks) {
    // Zero, negative, NaN and infinite ranges get a step of 1. For a range of 7 and five ticks,
    // raw is 1.4 and p is 1, and the first factor reaching 1.4 is 2, so the step is 2.
    if (!(range > 0) || !std::isfinite(range)) return 1;
    const double raw = range / std::max(maxTicks, 1);
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

std::string tickText(double v, double step) {
    // Decimals follow the step's power of ten. A step of 0.05 gives floor(-1.30) = -2, so two
    // decimals, and steps of 1 or more give none. The 1e-9 stops a step that is exactly a power of
    // ten from gaining a decimal when its logarithm comes out a hair low.
    const int decimals = std::clamp(int(-std::floor(std::log10(step) + 1e-9)), 0, 12);
    return fmtF(v, 0, decimals);
}

// The period a mark stands for, in few digits.
QString periodLabel(double f) {
    // Zero, negative or NaN frequencies give an empty label instead of being divided by.
    if (!(f > 0)) return {};
    return QString::fromStdString("P=" + fmtGeneral(1 / f, 7));
}

void drawTicks(QPainter& p, const SpectrumLayout& l, const QFontMetrics& fm) {
    // There is about one frequency tick per 90 pixels of width and one value tick per 40 of
    // height, never fewer than two. Ticks start at the first multiple of the step at or above the
    // low end, and the tiny tolerance keeps a tick that lands on the high end despite rounding.
    const double fs = niceStep(l.fMax - l.fMin, std::max(2, (l.right - l.left) / 90));
    for (double f = std::ceil(l.fMin / fs) * fs; f <= l.fMax + fs * 1e-9; f += fs) {
        const int x = l.x(f);
        p.drawLine(x, l.bottom, x, l.bottom + 5);
        const QString t = QString::fromStdString(tickText(f, fs));
        p.drawText(x - fm.horizontalAdvance(t) / 2, l.bottom + 7 + fm.ascent(), t);
    }
    const double vs = niceStep(l.vMax - l.vMin, std::max(2, (l.bottom - l.top) / 40));
    for (double v = std::ceil(l.vMin / vs) * vs; v <= l.vMax + vs * 1e-9; v += vs) {
        const int y = l.y(v);
        p.drawLine(l.left - 5, y, l.left, y);
        const QString t = QString::fromStdString(tickText(v, vs));
        // Value labels end 8 pixels left of the frame and sit on their tick by half the ascent.
        p.drawText(l.left - 8 - fm.horizontalAdvance(t), y + fm.ascent() / 2 - 1, t);
    }
}

// Every pixel column from the lowest to the highest value falling in it,
// joined to its neighbours.
void drawCurve(QPainter& p, const SpectrumData& d, const SpectrumLayout& l) {
    p.setPen(QPen(kCurve, 1));
    // INT32_MIN means no column has been seen yet, so the first flush draws nothing; any tells
    // whether there is a previous column to join from.
    int column = INT32_MIN, lo = 0, hi = 0, lastY = 0;
    bool any = false;
    auto flush = [&] {
        if (column == INT32_MIN) return;
        // lo and hi are pixel rows, so lo is the top of the column's span. The join runs from the
        // previous column's midpoint to this column's midpoint.
        if (any) p.drawLine(column - 1, lastY, column, (lo + hi) / 2);
        p.drawLine(column, lo, column, hi);
        lastY = (lo + hi) / 2;
        any = true;
    };
    for (std::size_t i = 0; i < d.frequency.size(); ++i) {
        if (!std::isfinite(d.value[i])) continue;
        const int x = l.x(d.frequency[i]), y = l.y(d.value[i]);
        // Grid points falling in the same pixel column only widen its span, so a narrow peak among
        // many points still shows. A new column first draws the finished one.
        if (x != column) {
            flush();
            column = x, lo = hi = y;
        } else {
            lo = std::min(lo, y), hi = std::max(hi, y);
        }
    }
    // The last column is drawn here, because no later column change would flush it.
    flush();
}

void drawLevels(QPainter& p, const SpectrumData& d, const SpectrumLayout& l,
                const QFontMetrics& fm) {
    QPen pen(kLevel, 1, Qt::DashLine);
    for (const FapLevel& lv : d.fapLevels) {
        const double v = double(lv.value);
        if (v < l.vMin || v > l.vMax) continue;
        const int y = l.y(v);
        p.setPen(pen);
        p.drawLine(l.left + 1, y, l.right - 1, y);
        // A probability of 0.01 is labelled "FAP 1%". The label is right-aligned 4 pixels inside
        // the frame and sits 3 pixels above its line.
        const QString t =
            QString::fromStdString("FAP " + fmtGeneral(lv.probability * 100, 3) + "%");
        p.drawText(l.right - 4 - fm.horizontalAdvance(t), y - 3, t);
    }
}

void drawMarks(QPainter& p, const SpectrumData& d, const SpectrumLayout& l,
               const QFontMetrics& fm) {
    // Antialiasing is on only for the triangles and labels and is turned off at the end, so the
    // curve and lines drawn elsewhere keep hard pixels.
    p.setRenderHint(QPainter::Antialiasing, true);
    std::vector<QRect> taken;  // the labels drawn so far, best mark first
    for (std::size_t k = 0; k < d.marks.size(); ++k) {
        const SpectrumMark& m = d.marks[k];
        const int x = l.x(double(m.frequency));
        const int y = l.y(double(m.value));
        // Above a peak, below the minimum of PDM.
        const int dir = d.minimumIsBest ? 1 : -1;
        // The tip is 3 pixels from the value and the base 9 pixels beyond it, both on the side dir
        // points to: up for peaks, down for minima.
        const int tip = y + dir * 3, base = tip + dir * 9;
        QPainterPath tri;
        tri.moveTo(x, tip);
        tri.lineTo(x - 5, base);
        tri.lineTo(x + 5, base);
        tri.closeSubpath();
        p.fillPath(tri, kMark);
        p.setPen(kMark);
        const QString t = QString::number(k + 1) + " " + periodLabel(double(m.frequency));
        // The label is centred on its triangle but kept 2 pixels inside the frame's sides.
        const int tx = std::clamp(x - fm.horizontalAdvance(t) / 2, l.left + 2,
                                  l.right - 2 - fm.horizontalAdvance(t));
        // The first baseline is just beyond the base, clamped so the text stays inside the frame.
        const int ty = dir < 0 ? std::max(base - 3, l.top + fm.ascent() + 1)
                               : std::min(base + fm.ascent() + 1, l.bottom - 2);
        // A label that would cover another moves a line further from the
        // curve, a few times; failing that only the triangle stands (the
        // mouse still tells its period).
        for (int shift = 0; shift < 4; ++shift) {
            const int y0 = ty + dir * shift * fm.height();
            const QRect r(tx, y0 - fm.ascent(), fm.horizontalAdvance(t), fm.height());
            // Each further try lies further out in the same direction, so once one leaves the
            // frame the search stops.
            if (r.top() < l.top || r.bottom() > l.bottom) break;
            const bool clear = std::none_of(taken.begin(), taken.end(),
                                            [&](const QRect& o) { return o.intersects(r); });
            // Earlier marks have already put their rectangles in taken, so they win any overlap.
            if (!clear) continue;
            p.drawText(tx, y0, t);
            taken.push_back(r);
            break;
        }
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

int SpectrumLayout::x(double f) const {
    const double span = fMax - fMin;
    return left + int(std::lround(span > 0 ? (f - fMin) / span * (right - left) : 0));
}

int SpectrumLayout::y(double v) const {
    const double span = vMax - vMin;
    // Values grow upward: vMin sits on bottom and vMax on top.
    return bottom - int(std::lround(span > 0 ? (v - vMin) / span * (bottom - top) : 0));
}

double SpectrumLayout::frequencyAt(int px) const {
    // This is the inverse of x without rounding; a plot area with no width answers fMin.
    return right > left ? fMin + (fMax - fMin) * double(px - left) / double(right - left) : fMin;
}

SpectrumLayout spectrumLayout(const SpectrumData& d, int w, int h) {
    SpectrumLayout l;
    l.left = kMarginLeft;
    // The plot area keeps at least 10 pixels of width and height however small the picture is.
    l.right = std::max(l.left + 10, w - kMarginRight);
    l.top = kMarginTop;
    l.bottom = std::max(l.top + 10, h - kMarginBottom);
    if (d.frequency.empty()) return l;
    l.fMin = d.frequency.front();
    l.fMax = d.frequency.back();
    // A one-point grid, or one whose last frequency does not exceed its first, gets an axis one
    // unit wide.
    if (!(l.fMax > l.fMin)) l.fMax = l.fMin + 1;
    double lo = INFINITY, hi = -INFINITY;
    for (double v : d.value)
        if (std::isfinite(v)) lo = std::min(lo, v), hi = std::max(hi, v);
    // FAP levels can only raise the top, so a level above the whole curve stays in view.
    for (const FapLevel& lv : d.fapLevels) hi = std::max(hi, double(lv.value));
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    // Periodograms and the window start at 0; PDM and AoV show their range.
    if (d.kind == SpectrumKind::periodogram || d.kind == SpectrumKind::window)
        lo = std::min(lo, 0.0);
    if (!(hi > lo)) hi = lo + 1;
    // 12% of the range is added on the side where the best values lie, leaving room for the
    // triangles and labels, and 2% is added on the other side. A periodogram from 0 to 10 gets
    // 0..11.2. A PDM curve from 0.5 to 1.0, where the minimum is best, gets 0.44..1.01.
    const double pad = (hi - lo) * 0.12;
    l.vMin = d.kind == SpectrumKind::periodogram || d.kind == SpectrumKind::window
                 ? lo
                 : lo - (d.minimumIsBest ? pad : 0.02 * (hi - lo));
    l.vMax = hi + (d.minimumIsBest ? 0.02 * (hi - lo) : pad);
    return l;
}

QImage drawSpectrum(const SpectrumData& d, int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QFontMetrics fm(p.font());
    p.setPen(kFrame);
    if (d.frequency.empty()) {
        p.drawText(img.rect(), Qt::AlignCenter,
                   "No spectrum yet: run a periodogram, peaks, PDM, AoV or the spectral window");
        return img;
    }
    const SpectrumLayout l = spectrumLayout(d, w, h);
    // Clipping keeps the level lines, curve and mark labels inside the frame. It is lifted before
    // the frame, ticks and captions, which lie in the margins.
    p.setClipRect(QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom)));
    drawLevels(p, d, l, fm);
    drawCurve(p, d, l);
    drawMarks(p, d, l, fm);
    p.setClipping(false);
    p.setPen(kFrame);
    p.drawRect(QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom)));
    drawTicks(p, l, fm);
    p.drawText(l.left, l.top - 8, QString::fromStdString(d.title));
    const QString axis = QString::fromStdString("frequency (cycles per time unit)");
    p.drawText((l.left + l.right - fm.horizontalAdvance(axis)) / 2, h - 4, axis);
    const QString name = QString::fromStdString(d.valueName);
    p.drawText(l.right - fm.horizontalAdvance(name), l.top - 8, name);
    return img;
}

int markNear(const SpectrumData& d, const SpectrumLayout& l, int px, int py, int radius) {
    int best = -1;
    long long bestD = 0;
    for (std::size_t k = 0; k < d.marks.size(); ++k) {
        const int x = l.x(double(d.marks[k].frequency));
        // The target is 8 pixels from the value on the triangle's side, which falls inside the
        // triangle drawMarks draws.
        const int y = l.y(double(d.marks[k].value)) + (d.minimumIsBest ? 8 : -8);
        const long long dx = px - x, dy = py - y;
        // Only the horizontal distance is limited by radius, so a click far above or below still
        // finds the mark in its column.
        if (std::abs(dx) > radius) continue;
        // The column counts most: a click anywhere near the peak's line.
        const long long dist = dx * dx * 16 + std::min(dy * dy, 400LL);
        // dy² is capped at 400 (20 pixels), so beyond that only dx decides. A mark at dx 2, dy 30
        // scores 64 + 400 = 464 and loses to one at dx 3, dy 0, which scores 144. On equal scores
        // the earlier mark stays.
        if (best < 0 || dist < bestD) best = int(k), bestD = dist;
    }
    return best;
}

long long gridIndexAt(const SpectrumData& d, const SpectrumLayout& l, int px) {
    if (d.frequency.empty()) return -1;
    const double f = l.frequencyAt(px);
    // This finds the first grid frequency at or above f, which needs the grid in ascending order.
    const auto it = std::lower_bound(d.frequency.begin(), d.frequency.end(), f);
    // Columns right of the last frequency give the last index; columns left of the first frequency
    // give 0 through the lower bound.
    if (it == d.frequency.end()) return (long long)d.frequency.size() - 1;
    const long long i = it - d.frequency.begin();
    // The lower neighbour wins only when strictly closer. For a grid 0.1, 0.2 and f = 0.14, the
    // search finds index 1, and since 0.04 < 0.06 index 0 is returned.
    if (i > 0 && f - d.frequency[std::size_t(i - 1)] < *it - f) return i - 1;
    return i;
}

}  // namespace zyt
