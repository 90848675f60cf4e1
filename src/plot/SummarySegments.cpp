#include "plot/SummarySegments.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Parallel.h"
#include "plot/ChannelRenderer.h"
#include "plot/Raster.h"
#include "reduction/IntervalLines.h"
#include "reduction/RunningMeans.h"

namespace zyt {
namespace {

using Segment = OverlaySegment;
using Segments = SummarySegments::Segments;

int shownChannels(const State& s) {
    return std::clamp(s.table.nChan, 0, kMaxChannels);
}

// Round(v) in pixels, half to even, kept representable.
int roundPixels(Extended v) {
    if (!(v > -1e9L)) return -1000000000;
    if (v > 1e9L) return 1000000000;
    return int(std::rint(v));
}

// The pixel columns of rows whose times ascend, found without looking at
// each row: for every column lo..hi + 1 the first row that the mapping puts
// there or beyond. A row left of lo counts as column lo - 1, one right of hi
// as hi + 1, which draws horizontal lines cut at the box just the same.
class RowColumns {
  public:
    RowColumns(const Table& t, const OverlayMapping& m) : lo_(m.boxLeft) {
        const Extended* time = t.cells.column(kTimeCol);
        const int n = t.nRows;
        for (int k = m.boxLeft; k <= m.boxRight + 1; ++k) {
            int a = 1, b = n + 1;  // the first row in a..b with a column >= k
            while (a < b) {
                const int mid = a + (b - a) / 2;
                if (m.x(time[mid]) >= k)
                    b = mid;
                else
                    a = mid + 1;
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

void intervalSegments(const State& s, const OverlayMapping& m, const IntervalPlan& plan,
                      std::size_t from, std::size_t to, std::vector<Segments>& byChannel) {
    IntervalLine l;
    // Interval by interval, so that its times are still at hand for the
    // next channel.
    for (std::size_t i = from; i < to; ++i) {
        for (int ch = 1; ch <= shownChannels(s); ++ch) {
            Segments& out = byChannel[std::size_t(ch)];
            if (!plan.line(i, ch, l)) continue;
            out.push_back(
                {m.x(l.lower), m.y(ch, l.atLower()), m.x(l.upper), m.y(ch, l.atUpper()), kRed});
            const int x = m.x(l.mid);
            out.push_back({x, m.y(ch, l.level + l.error), x, m.y(ch, l.level - l.error), kRed});
        }
    }
}

void meanSegments(const State& s, const OverlayMapping& m, const MeanGroupSteps& steps,
                  const RowColumns* cols, int ch, Segments& out) {
    Segment last[3] = {};
    std::optional<RowColumns::Cursor> cursor;
    if (cols) cursor.emplace(*cols);
    forEachMeanGroup(steps, ch, s.red.runMeanN, [&](const MeanGroup& g) {
        // Times out of order: each end's column from its time.
        const int x1 = cursor ? cursor->column(g.first) : m.x(g.tFirst());
        const int x2 = cursor ? cursor->column(g.last) : m.x(g.tLast());
        // A line to its own first pixel draws nothing: so is a group whose
        // points fall on one pixel column, or one wholly outside the box.
        if (x1 == x2 || std::max(x1, x2) < m.boxLeft || std::min(x1, x2) > m.boxRight) return;
        const MeanStats st = meanStats(g);
        if (!st.finite()) return;
        const int y = m.y(ch, st.mean);
        const int e = roundPixels(st.errMean * m.yScale);
        const Segment mean{x1, y, x2, y, kBlue};
        // Yellow lines on the mean itself would only hide it.
        Segment above{}, below{};
        if (e != 0) {
            above = {x1, y + e, x2, y + e, kYellow};
            below = {x1, y - e, x2, y - e, kYellow};
        }
        // A group drawn exactly like the one before adds no pixel.
        if (mean == last[0] && above == last[1] && below == last[2]) return;
        // The error lines first: a pen wider than their distance from the
        // mean would otherwise paint over it. (One pixel wide, lines on
        // different rows never meet, and the order changes nothing.)
        if (e != 0) {
            out.push_back(above);
            out.push_back(below);
        }
        out.push_back(mean);
        last[0] = mean;
        last[1] = above;
        last[2] = below;
    });
}

// The part of the segment inside the box of channel ch, if any.
std::optional<ClippedSegment> clipped(const Segment& g, const OverlayMapping& m, int ch) {
    const double dx = double(g.x2) - g.x1, dy = double(g.y2) - g.y1;
    double t0, t1;
    if (!clipToBox(g.x1, g.y1, dx, dy, m.boxLeft, m.boxTop[std::size_t(ch)], m.boxRight,
                   m.boxBottom[std::size_t(ch)], t0, t1))
        return std::nullopt;
    if (t0 == 0 && t1 == 1) return ClippedSegment{g.x1, g.y1, g.x2, g.y2, g.colour, false};
    return ClippedSegment{int(std::lround(g.x1 + t0 * dx)),
                          int(std::lround(g.y1 + t0 * dy)),
                          int(std::lround(g.x1 + t1 * dx)),
                          int(std::lround(g.y1 + t1 * dy)),
                          g.colour,
                          t1 < 1};
}

}  // namespace

int OverlayMapping::x(Extended t) const {
    return roundPixels((t - xLeft) * xScale + left);
}

int OverlayMapping::y(int ch, Extended v) const {
    const ValueMap& c = chan[std::size_t(std::clamp(ch, 1, kMaxChannels))];
    return roundPixels(c.sign * (v - c.ref) * yScale + c.top);
}

OverlayMapping screenOverlayMapping(const State& s) {
    const ViewState& v = s.view;
    OverlayMapping m;
    m.xLeft = v.xLeft;
    m.xScale = v.xScale;
    m.left = v.plotLeft;
    m.yScale = v.yScale;
    // Inside the frame, which stands at plotLeft - 7 and plotRight + 7, and
    // between the separators above and below the panel.
    m.boxLeft = v.plotLeft - 6;
    m.boxRight = v.plotRight + 6;
    const int n = shownChannels(s);
    for (int ch = 1; ch <= n; ++ch) {
        const std::size_t c = std::size_t(ch);
        m.chan[c] = valueMap(s, ch);
        m.boxTop[c] = (v.allInOne ? v.panelTop[0] : v.panelTop[c - 1]) - 1;
        m.boxBottom[c] = (v.allInOne ? v.panelTop[std::size_t(n)] : v.panelTop[c]) - 3;
    }
    return m;
}

SummarySegments::SummarySegments(State& s, const OverlayMapping& m)
    : m_(m), nChan_(shownChannels(s)) {
    const bool lines = s.summaries.lineFitsOn;
    const bool means = s.summaries.runMeanOn && s.red.runMeanN >= 2;
    if (!lines && !means) return;
    if (lines && s.red.nIntervals == 0) s.red.nIntervals = 90;
    const int n = nChan_;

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
        if (steps->ascending() && m.xScale > 0) cols.emplace(s.table, m_);
    }

    // Then the pieces, all in one go so that both cores stay busy: a
    // channel's means each, and runs of intervals for all channels.
    const long long meanPieces = means ? n : 0;
    const long long size = plan ? static_cast<long long>(plan->size()) : 0;
    const long long per = std::max(1LL, (size + 15) / 16);
    const long long linePieces = (size + per - 1) / per;
    means_.assign(std::size_t(meanPieces), std::vector<Segments>(std::size_t(n) + 1));
    lines_.assign(std::size_t(linePieces), std::vector<Segments>(std::size_t(n) + 1));
    const State& cs = s;
    parallelChunks(meanPieces + linePieces, 1, [&](long long b, long long e) {
        for (long long p = b; p < e; ++p) {
            if (p < meanPieces) {
                const int ch = int(p) + 1;
                meanSegments(cs, m_, *steps, cols ? &*cols : nullptr, ch,
                             means_[std::size_t(p)][std::size_t(ch)]);
            } else {
                const long long k = p - meanPieces;
                intervalSegments(cs, m_, *plan, std::size_t(k * per),
                                 std::min(plan->size(), std::size_t((k + 1) * per)),
                                 lines_[std::size_t(k)]);
            }
        }
    });
}

// Channel after channel, piece after piece: the order of a drawing done
// channel by channel in one go.
void SummarySegments::forEach(const Lists& lists,
                              const std::function<void(const ClippedSegment&)>& draw) const {
    for (int ch = 1; ch <= nChan_; ++ch)
        for (const auto& piece : lists)
            for (const Segment& g : piece[std::size_t(ch)])
                if (const auto c = clipped(g, m_, ch)) draw(*c);
}

void SummarySegments::forEachLine(const std::function<void(const ClippedSegment&)>& draw) const {
    forEach(lines_, draw);
}

void SummarySegments::forEachMean(const std::function<void(const ClippedSegment&)>& draw) const {
    forEach(means_, draw);
}

}  // namespace zyt
