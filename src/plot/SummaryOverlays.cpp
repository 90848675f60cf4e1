#include "plot/SummaryOverlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Parallel.h"
#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"
#include "reduction/IntervalLines.h"
#include "reduction/RunningMeans.h"

namespace zyt {
namespace {

// A line from (x1, y1) to (x2, y2) without its end pixel, in a colour.
struct Segment {
    int x1, y1, x2, y2;
    QRgb colour;
    bool operator==(const Segment&) const = default;
};
using Segments = std::vector<Segment>;

int shownChannels(const State& s) {
    return std::clamp(s.table.nChan, 0, kMaxChannels);
}

// Round(v) in pixels, half to even, kept representable.
int roundPixels(Extended v) {
    if (!(v > -1e9L)) return -1000000000;
    if (v > 1e9L) return 1000000000;
    return int(std::rint(v));
}

// The segments are worked out on both cores in pieces (a channel, or a run
// of intervals), each piece keeping a list per channel; the lists are then
// drawn channel after channel, piece after piece, which is the order of a
// drawing done channel by channel in one go.
using PieceWork = std::function<void(long long piece, std::vector<Segments>& byChannel)>;

void drawInPieces(const State& s, Raster& ras, long long nPieces, const PieceWork& work) {
    const int n = shownChannels(s);
    std::vector<std::vector<Segments>> lists(std::size_t(nPieces),
                                             std::vector<Segments>(std::size_t(n) + 1));
    parallelChunks(nPieces, 1, [&](long long b, long long e) {
        for (long long p = b; p < e; ++p) work(p, lists[std::size_t(p)]);
    });
    for (int ch = 1; ch <= n; ++ch) {
        for (const auto& piece : lists) {
            for (const Segment& g : piece[std::size_t(ch)]) {
                ras.setPen(g.colour);
                ras.moveTo(g.x1, g.y1);
                ras.lineTo(g.x2, g.y2);
            }
        }
    }
}

}  // namespace

void drawIntervalLines(State& s, Raster& ras) {
    if (!s.summaries.lineFitsOn) return;
    if (s.red.nIntervals == 0) s.red.nIntervals = 90;
    const State& cs = s;
    const IntervalPlan plan(cs.table, intervalsUsed(cs.red.nIntervals), cs.menu.fasecur1);
    const auto size = static_cast<long long>(plan.size());
    const long long per = std::max(1LL, (size + 15) / 16);
    const long long nPieces = (size + per - 1) / per;
    drawInPieces(cs, ras, nPieces, [&](long long piece, std::vector<Segments>& byChannel) {
        const std::size_t end = std::min(plan.size(), std::size_t((piece + 1) * per));
        IntervalLine l;
        for (int ch = 1; ch <= shownChannels(cs); ++ch) {
            Segments& out = byChannel[std::size_t(ch)];
            for (std::size_t i = std::size_t(piece * per); i < end; ++i) {
                if (!plan.line(i, ch, l)) continue;
                out.push_back({plotX(cs.view, l.lower), panelY(cs, ch, l.atLower()),
                               plotX(cs.view, l.upper), panelY(cs, ch, l.atUpper()), kRed});
                const int x = plotX(cs.view, l.mid);
                out.push_back({x, panelY(cs, ch, l.level + l.error), x,
                               panelY(cs, ch, l.level - l.error), kRed});
            }
        }
    });
}

void drawRunningMeans(const State& s, Raster& ras) {
    if (!s.summaries.runMeanOn || s.red.runMeanN < 2) return;
    const MeanGroupSteps steps(s.table, s.red.runMeanMaxGap);
    drawInPieces(s, ras, shownChannels(s), [&](long long piece, std::vector<Segments>& byChannel) {
        const int ch = int(piece) + 1;
        Segments& out = byChannel[std::size_t(ch)];
        Segment last[3] = {};
        forEachMeanGroup(steps, ch, s.red.runMeanN, [&](const MeanGroup& g) {
            const int x1 = plotX(s.view, g.tFirst), x2 = plotX(s.view, g.tLast);
            // A line to its own first pixel draws nothing: so is a group
            // whose points fall on one pixel column.
            if (x1 == x2) return;
            const int y = panelY(s, ch, g.mean());
            const int e = roundPixels(g.errMean() * s.view.yScale);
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
    });
}

}  // namespace zyt
