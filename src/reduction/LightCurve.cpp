// The light curve against the artificial comparison star, the single-star
// correction, RUN and Set comparison.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Parallel.h"
#include "io/Format.h"
#include "io/ParallelLines.h"
#include "io/Settings.h"
#include "io/TextFile.h"
#include "plot/ViewModel.h"
#include "reduction/ArtificialStar.h"
#include "reduction/ReductionCommon.h"
#include "reduction/ResultNames.h"

namespace zyt {
namespace {

// A present value that comes out exactly 0 is stored as this, so that it
// stays apart from an empty cell.
constexpr Extended kPresentZero = 1e-50L;

// compChan as a shown channel, or a message that says why not.
bool comparisonIsShown(const State& s, Reporter& rep) {
    std::string why;
    if (comparisonIsShown(s, &why)) return true;
    rep.message(why);
    return false;
}

Extended presentOrZero(Extended v) {
    return v == 0 ? kPresentZero : v;
}

// The artificial star of one row, relative to its mean over the complete
// rows, and the scatter of the comparison stars in that row.
struct RowStar {
    Extended m = 0;
    Extended s = 0;
};

RowStar rowStar(const State& st, int r, int N) {
    const Table& t = st.table;
    const ReductionState& red = st.red;
    Extended sw = 0, swy = 0, swyy = 0;
    int k = 0;
    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        const Extended v = t.obs(r, ch);
        // A deleted point keeps its value in the table; it does not count.
        if (!t.present(r, ch) || v == 0 || !(red.compWeight[c] > 0) || t.chanUnmarked[c] != 1)
            continue;
        const Extended y = v - red.chanMean[c];
        const Extended w = red.compWeight[c];
        sw += w;
        swy += w * y;
        swyy += w * y * y;
        ++k;
    }
    RowStar out;
    out.m = sw > 0 ? swy / sw : 0;
    // With a single comparison star that did not enter (marked, or without
    // weight), the comparison channel of the row stands in, centred like
    // the others.
    const int comp = red.compChan;
    if (k == 0 && st.comp.nCompStars == 1 && t.present(r, comp) && t.obs(r, comp) != 0)
        out.m = t.obs(r, comp) - red.chanMean[std::size_t(comp)];
    if (k > 1 && sw > 0) out.s = std::sqrt(std::fabs(swyy / sw - out.m * out.m) / Extended(k - 1));
    return out;
}

void formatFinRows(const State& st, const std::vector<RowStar>& stars, int N, long long begin,
                   long long end, std::string& text) {
    const Table& t = st.table;
    const int comp = st.red.compChan;
    const Extended compMean = st.red.chanMean[std::size_t(comp)];
    // chanMean[compChan] and compChan read the same in every line.
    std::string same = fmtF(compMean, 8, 4) + fmtI(comp, 3);
    std::string s;
    for (long long i = begin; i < end; ++i) {
        const int r = int(i) + 1;
        const RowStar& a = stars[std::size_t(r)];
        s.clear();
        appendF(s, a.s, 8, 4);
        LineFormatter line(text);
        line.F(t.obs(r, kTimeCol), 11, 5);
        for (int ch = 1; ch <= N; ++ch)
            line.F(t.present(r, ch) ? presentOrZero(t.obs(r, ch) - a.m) : 0, 9, 4);
        line.F(a.m + compMean, 8, 4);
        line.text(s);
        line.text(same);
        line.F(a.m, 8, 4);
        line.text(s);
        line.crlf();
    }
}

// Adds `shift(row)` to every present cell of channels 1..N and to the kept
// values of deleted points, so that an undo brings back a value on the new
// scale.
template <class Shift>
void shiftPresentCells(Table& t, int N, Shift&& shift) {
    parallelChunks(N, 1, [&](long long b, long long e) {
        for (long long ch = b + 1; ch <= e; ++ch) {
            Extended* v = t.cells.column(int(ch));
            const uint8_t* p = t.cells.flagColumn(int(ch));
            for (int r = 1; r <= t.nRows; ++r)
                if (p[r]) v[r] = shift(r, v[r]);
        }
    });
    for (UndoEntry& e : t.undo)
        if (e.chan >= 1 && e.chan <= N && e.row >= 1 && e.row <= t.nRows)
            e.value = shift(e.row, e.value);
}

}  // namespace

bool lightCurve(State& s, Reporter& rep) {
    if (!comparisonIsShown(s, rep)) return false;
    Table& t = s.table;
    const int N = shownChannels(t);
    const long long n = std::max(t.nRows, 0);
    ProgressScope scope(rep, "Light curve: rows", n);

    std::vector<RowStar> stars(std::size_t(n) + 1);
    parallelChunks(n, kRowChunk, [&](long long b, long long e) {
        for (long long i = b; i < e; ++i) stars[std::size_t(i) + 1] = rowStar(s, int(i) + 1, N);
    });
    if (scope.step(0)) return false;

    SafeFile fin(nameWithSuffix(resultBase(s), "fin"));
    std::string head;
    for (int ch = 1; ch <= N; ++ch) appendF(head, s.red.compWeight[std::size_t(ch)], 8, 5);
    head += fmtI(s.red.nCompleteRows, 3);
    head += kCrLf;
    fin.write(head);
    if (!writeLinesInParallel(
            fin, n,
            [&](long long b, long long e, std::string& text) {
                formatFinRows(s, stars, N, b, e, text);
            },
            &scope, 0))
        return false;
    fin.commit();

    // The table takes the new values only once the file is complete.
    shiftPresentCells(
        t, N, [&](int r, Extended v) { return presentOrZero(v - stars[std::size_t(r)].m); });
    parallelChunks(N, 1, [&](long long b, long long e) {
        for (long long ch = b + 1; ch <= e; ++ch) {
            Extended* v = t.cells.column(int(ch));
            const uint8_t* p = t.cells.flagColumn(int(ch));
            for (int r = 1; r <= t.nRows; ++r)
                if (!p[r]) v[r] = 0;
        }
    });
    return true;
}

Effects lightCurveCommand(State& s, Reporter& rep) {
    return lightCurve(s, rep) ? kValuesChanged : kNothing;
}

Effects correctForComparison(State& s, Reporter& rep) {
    if (!comparisonIsShown(s, rep)) return kNothing;
    Table& t = s.table;
    t.undo.clear();
    const int N = shownChannels(t);
    const int comp = s.red.compChan;
    const Extended compMag = s.red.compMag;
    int without = 0;
    for (int r = 1; r <= t.nRows; ++r) {
        if (!t.present(r, comp)) {
            // Nothing to reduce this row against.
            bool any = false;
            for (int ch = 1; ch <= N; ++ch) {
                any = any || t.present(r, ch);
                t.present(r, ch) = 0;
            }
            without += any ? 1 : 0;
            continue;
        }
        const Extended delta = compMag - t.obs(r, comp);
        for (int ch = 1; ch <= N; ++ch)
            if (ch != comp && t.present(r, ch)) t.obs(r, ch) += delta;
        t.obs(r, comp) = compMag + kPresentZero;
    }
    if (without > 0)
        rep.status(std::to_string(without) +
                   " rows without the comparison star: their values are now absent");
    return kValuesChanged;
}

bool reductionAllowed(const State& s) {
    return haveData(s) && s.table.viewModeName == kViewOriginal;
}

ComparisonAsked askComparison(State& s, Reporter& rep, const ComparisonDialogRunner& dialog) {
    updateSetComparisonCaption(s);
    prepareComparisonDialog(s);
    const std::optional<Effects> ok = dialog(s);
    if (!ok) return {};
    if (s.comp.dialogCaption == kBadMagnitudeCaption) {
        rep.message(std::string(kBadMagnitudeCaption) +
                    "\nNothing was reduced; the comparison star stays " +
                    std::to_string(s.red.compChan) + " of magnitude " +
                    fmtGeneral(s.red.compMag, 15, s.table.decimalSep) + ".");
        return {false, *ok};
    }
    // The caption names the comparison star now in use.
    updateSetComparisonCaption(s);
    saveini(s);
    return {true, *ok};
}

Effects runCommand(State& s, Reporter& rep, const ComparisonDialogRunner& dialog) {
    if (!reductionAllowed(s)) return kNothing;
    const ComparisonAsked asked = askComparison(s, rep, dialog);
    if (!asked.go) return asked.effects;
    Effects e = asked.effects;
    e.ranges = e.picture = true;

    const ReductionState before = s.red;
    const ComparisonState compBefore = s.comp;
    switch (determineWeights(s, rep)) {
        case WeightStatus::Done:
            reportWeightTable(s, rep);
            break;
        case WeightStatus::NoCompleteRows:
        case WeightStatus::SingleComparison:
            break;  // the light curve still reduces against what is known
        default:
            return e;
    }
    if (!lightCurve(s, rep)) {
        s.red = before;
        s.comp = compBefore;
        return e;
    }
    const Extended zero = s.red.compMag - s.red.chanMean[std::size_t(s.red.compChan)];
    shiftPresentCells(s.table, shownChannels(s.table),
                      [zero](int, Extended v) { return v + zero; });
    e |= kValuesChanged;
    return e;
}

Effects setComparisonCommand(State& s, const ComparisonDialogRunner& dialog) {
    Effects e = kNothing;
    if (s.table.fileList) {
        prepareComparisonDialog(s);
        if (std::optional<Effects> ok = dialog(s)) e = *ok;
        saveini(s);
    }
    updateSetComparisonCaption(s);
    return e;
}

}  // namespace zyt
