#include "plot/SummaryOverlays.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Parallel.h"
#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"
#include "reduction/IntervalLines.h"
#include "reduction/RunningMeans.h"

namespace zyt {
namespace {

using Segment = SummaryOverlayDrawing::Segment;
using Segments = SummaryOverlayDrawing::Segments;

int shownChannels(const State& s) {
    return std::clamp(s.table.nChan, 0, kMaxChannels);
}

// Round(v) in pixels, half to even, kept representable.
int roundPixels(Extended v) {
    if (!(v > -1e9L)) return -1000000000;
    if (v > 1e9L) return 1000000000;
    return int(std::rint(v));
}

// The columns inside the frame (which stands at plotLeft - 7 and plotRight
// + 7).
struct Columns {
    int lo, hi;
    explicit Columns(const ViewState& v) : lo(v.plotLeft - 6), hi(v.plotRight + 6) {}
};

// The pixels of a channel's panel: inside the frame and between the
// separators above and below it.
struct PanelBox {
    int left, right, top, bottom;
    PanelBox(const ViewState& v, int ch)
        : left(Columns(v).lo),
          right(Columns(v).hi),
          top(v.panelTop[std::size_t(ch - 1)] - 1),
          bottom(v.panelTop[std::size_t(ch)] - 3) {}
};

// Draws the part of the segment inside the box. The segment is cut to the
// box as a straight line; an end that was cut off is drawn too, since only
// the segment's own end pixel stays out.
void drawClipped(Raster& ras, const Segment& g, const PanelBox& b) {
    const double dx = double(g.x2) - g.x1, dy = double(g.y2) - g.y1;
    double t0, t1;
    if (!clipToBox(g.x1, g.y1, dx, dy, b.left, b.top, b.right, b.bottom, t0, t1)) return;
    ras.setPen(g.colour);
    if (t0 == 0 && t1 == 1) {
        ras.moveTo(g.x1, g.y1);
        ras.lineTo(g.x2, g.y2);
        return;
    }
    const int x1 = int(std::lround(g.x1 + t0 * dx)), y1 = int(std::lround(g.y1 + t0 * dy));
    const int x2 = int(std::lround(g.x1 + t1 * dx)), y2 = int(std::lround(g.y1 + t1 * dy));
    ras.moveTo(x1, y1);
    ras.lineTo(x2, y2);
    if (t1 < 1) ras.pixel(x2, y2, g.colour);
}

// The pixel columns of rows whose times ascend, found without looking at
// each row: for every column lo..hi + 1 the first row that plotX puts there
// or beyond. A row left of lo counts as column lo - 1, one right of hi as
// hi + 1, which draws horizontal lines cut at the frame just the same.
class RowColumns {
  public:
    RowColumns(const State& s, const Columns& c) : lo_(c.lo) {
        const Extended* time = s.table.cells.column(kTimeCol);
        const int n = s.table.nRows;
        for (int k = c.lo; k <= c.hi + 1; ++k) {
            int a = 1, b = n + 1;  // the first row in a..b with a column >= k
            while (a < b) {
                const int m = a + (b - a) / 2;
                if (plotX(s.view, time[m]) >= k)
                    b = m;
                else
                    a = m + 1;
            }
            starts_.push_back(a);
        }
    }
    // Columns of rows asked for in ascending order: the place among the
    // starts only moves forward.
    class Cursor {
      public:
        explicit Cursor(const RowColumns& c) : c_(c) {}
        int column(int r) {
            while (k_ < c_.starts_.size() && c_.starts_[k_] <= r) ++k_;
            return c_.lo_ - 1 + int(k_);
        }

      private:
        const RowColumns& c_;
        std::size_t k_ = 0;
    };

  private:
    int lo_;
    std::vector<int> starts_;
};

void intervalSegments(const State& s, const IntervalPlan& plan, std::size_t from, std::size_t to,
                      std::vector<Segments>& byChannel) {
    IntervalLine l;
    // Interval by interval, so that its times are still at hand for the
    // next channel.
    for (std::size_t i = from; i < to; ++i) {
        for (int ch = 1; ch <= shownChannels(s); ++ch) {
            Segments& out = byChannel[std::size_t(ch)];
            if (!plan.line(i, ch, l)) continue;
            out.push_back({plotX(s.view, l.lower), panelY(s, ch, l.atLower()),
                           plotX(s.view, l.upper), panelY(s, ch, l.atUpper()), kRed});
            const int x = plotX(s.view, l.mid);
            out.push_back(
                {x, panelY(s, ch, l.level + l.error), x, panelY(s, ch, l.level - l.error), kRed});
        }
    }
}

void meanSegments(const State& s, const MeanGroupSteps& steps, const RowColumns* cols, int ch,
                  Segments& out) {
    const Columns columns(s.view);
    Segment last[3] = {};
    std::optional<RowColumns::Cursor> cursor;
    if (cols) cursor.emplace(*cols);
    forEachMeanGroup(steps, ch, s.red.runMeanN, [&](const MeanGroup& g) {
        // Times out of order: each end's column from its time.
        const int x1 = cursor ? cursor->column(g.first) : plotX(s.view, g.tFirst());
        const int x2 = cursor ? cursor->column(g.last) : plotX(s.view, g.tLast());
        // A line to its own first pixel draws nothing: so is a group whose
        // points fall on one pixel column, or one wholly outside the frame.
        if (x1 == x2 || std::max(x1, x2) < columns.lo || std::min(x1, x2) > columns.hi) return;
        const MeanStats st = meanStats(g);
        if (!st.finite()) return;
        const int y = panelY(s, ch, st.mean);
        const int e = roundPixels(st.errMean * s.view.yScale);
        const Segment mean{x1, y, x2, y, kBlue};
        // Yellow lines on the mean itself would only hide it.
        Segment above{}, below{};
        if (e != 0) {
            above = {x1, y + e, x2, y + e, kYellow};
            below = {x1, y - e, x2, y - e, kYellow};
        }
        // A group drawn exactly like the one before adds no pixel.
        if (mean == last[0] && above == last[1] && below == last[2]) return;
        out.push_back(mean);
        if (e != 0) {
            out.push_back(above);
            out.push_back(below);
        }
        last[0] = mean;
        last[1] = above;
        last[2] = below;
    });
}

}  // namespace

SummaryOverlayDrawing::SummaryOverlayDrawing(State& s) : s_(s) {
    const bool lines = s.summaries.lineFitsOn;
    const bool means = s.summaries.runMeanOn && s.red.runMeanN >= 2;
    if (!lines && !means) return;
    if (lines && s.red.nIntervals == 0) s.red.nIntervals = 90;
    const int n = shownChannels(s);

    // What does not depend on the channel first: the intervals' rows, the
    // groups' step tests and the rows' pixel columns.
    std::optional<IntervalPlan> plan;
    if (lines) plan.emplace(s.table, intervalsUsed(s.red.nIntervals), s.menu.fasecur1);
    std::optional<MeanGroupSteps> steps;
    std::optional<RowColumns> cols;
    if (means) {
        steps.emplace(s.table, s.red.runMeanMaxGap);
        // Columns from the rows where they begin need times and columns that
        // rise together.
        if (steps->ascending() && s.view.xScale > 0) cols.emplace(s, Columns(s.view));
    }

    // Then the pieces, all in one go so that both cores stay busy: a
    // channel's means each, and runs of intervals for all channels.
    const long long meanPieces = means ? n : 0;
    const long long size = plan ? static_cast<long long>(plan->size()) : 0;
    const long long per = std::max(1LL, (size + 15) / 16);
    const long long linePieces = (size + per - 1) / per;
    means_.assign(std::size_t(meanPieces), std::vector<Segments>(std::size_t(n) + 1));
    lines_.assign(std::size_t(linePieces), std::vector<Segments>(std::size_t(n) + 1));
    parallelChunks(meanPieces + linePieces, 1, [&](long long b, long long e) {
        for (long long p = b; p < e; ++p) {
            if (p < meanPieces) {
                const int ch = int(p) + 1;
                meanSegments(s_, *steps, cols ? &*cols : nullptr, ch,
                             means_[std::size_t(p)][std::size_t(ch)]);
            } else {
                const long long k = p - meanPieces;
                intervalSegments(s_, *plan, std::size_t(k * per),
                                 std::min(plan->size(), std::size_t((k + 1) * per)),
                                 lines_[std::size_t(k)]);
            }
        }
    });
}

// Channel after channel, piece after piece: the order of a drawing done
// channel by channel in one go.
void SummaryOverlayDrawing::draw(Raster& ras, const Lists& lists) const {
    for (int ch = 1; ch <= shownChannels(s_); ++ch) {
        const PanelBox box(s_.view, ch);
        for (const auto& piece : lists)
            for (const Segment& g : piece[std::size_t(ch)]) drawClipped(ras, g, box);
    }
}

void SummaryOverlayDrawing::drawLines(Raster& ras) const {
    draw(ras, lines_);
}

void SummaryOverlayDrawing::drawMeans(Raster& ras) const {
    draw(ras, means_);
}

}  // namespace zyt
