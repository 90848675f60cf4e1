#include "fit/Phase.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "io/Format.h"

namespace zyt {

Extended cycleOf(const LightElements& le, Extended t) {
    const Extended e0 = (t - le.leEpoch) / le.lePeriod;
    if (le.leQ == 0) return e0;
    // 2Q/P from the elements themselves, so that elements read from the
    // settings file work as well as those of the dialog.
    const Extended q2p = 2 * le.leQ / le.lePeriod;
    const Extended x = 2 * e0 * q2p;
    if (std::fabs(x) <= 0.035L) {
        // sqrt(1 + x) - 1 without the cancellation of the closed form.
        Extended p = 715.0L / 65536;
        for (Extended c : {-429.0L / 32768, 33.0L / 2048, -21.0L / 1024, 7.0L / 256, -5.0L / 128,
                           1.0L / 16, -1.0L / 8, 1.0L / 2})
            p = p * x + c;
        return p * x / q2p;
    }
    return (std::sqrt(1 + x) - 1) / q2p;
}

Extended phaseOf(const LightElements& le, Extended t) {
    const Extended e = cycleOf(le, t);
    Extended phi = e - std::trunc(e);
    if (phi < 0) phi += 1;
    return phi;
}

namespace {

// Rows 1..n of one cell table become the doubled phase table.
void foldCells(CellTable& c, const std::vector<Extended>& phase, int n) {
    for (int col = kSpareCol; col <= kMaxChannels; ++col) {
        std::memcpy(static_cast<void*>(c.column(col) + n + 1), c.column(col) + 1,
                    std::size_t(n) * sizeof(Extended));
        std::memcpy(c.flagColumn(col) + n + 1, c.flagColumn(col) + 1, std::size_t(n));
    }
    Extended* time = c.column(kTimeCol);
    Extended* spare = c.column(kSpareCol);
    for (int r = 1; r <= n; ++r) {
        const Extended phi = phase[std::size_t(r)];
        spare[r] = spare[n + r] = time[r];
        time[r] = phi;
        time[n + r] = phi > 0.5L ? phi - 1 : phi + 1;
    }
    c.noteUsed(2 * n);
}

void swapTimeAndSpare(CellTable& c, int rows) {
    Extended* time = c.column(kTimeCol);
    Extended* spare = c.column(kSpareCol);
    for (int r = 1; r <= rows; ++r) std::swap(time[r], spare[r]);
}

// The error table with rows 0..rows, the old rows kept where both have them
// and rows n+1..2n copied from 1..n when doubling.
ErrorTable resizedErrors(const ErrorTable& e, int rows, bool copyHalf) {
    ErrorTable out;
    out.resize(rows, e.cols);
    const int keep = std::min(rows, e.rows);
    for (int r = 0; r <= keep; ++r)
        for (int k = 0; k <= e.cols; ++k) out.at(r, k) = e.at(r, k);
    if (copyHalf) {
        const int n = rows / 2;
        for (int r = 1; r <= n && r <= e.rows; ++r)
            for (int k = 0; k <= e.cols; ++k) out.at(n + r, k) = e.at(r, k);
    }
    return out;
}

}  // namespace

std::string foldIntoPhases(State& s) {
    Table& t = s.table;
    const int n = t.nRows;
    if (n > kMaxPhaseObservations)
        return "The phase curve holds at most " + std::to_string(kMaxPhaseObservations) +
               " observations; this table has " + std::to_string(n) + ".";
    if (n < 1) return "No observations to fold.";
    std::vector<Extended> phase(std::size_t(n) + 1);
    for (int r = 1; r <= n; ++r) {
        phase[std::size_t(r)] = phaseOf(s.le, t.obs(r, kTimeCol));
        if (!std::isfinite(phase[std::size_t(r)]))
            return "No phase for the time " + fmtGeneral(t.obs(r, kTimeCol)) + " of row " +
                   std::to_string(r) + " with these light elements (check P and Q).";
    }
    foldCells(t.cells, phase, n);
    foldCells(t.aux, phase, n);
    if (!t.errRows.empty()) t.errRows = resizedErrors(t.errRows, 2 * n, true);
    t.nRows = 2 * n;
    return "";
}

void unfoldPhases(State& s) {
    Table& t = s.table;
    const int rows = t.nRows;
    swapTimeAndSpare(t.cells, rows);
    swapTimeAndSpare(t.aux, rows);
    const int half = rows / 2;
    // A deletion made in the second half stands for the same observation in
    // the first (rows r and r + half are one observation in the table
    // sorted by phase).
    for (UndoEntry& e : t.undo)
        if (e.row > half && e.row <= rows) e.row -= half;
    t.nRows = half;
    if (!t.errRows.empty()) t.errRows = resizedErrors(t.errRows, half, false);
    if (t.curRow > half) t.curRow = t.curRow - half;
}

void usePhaseModel(State& s) {
    FitModel& m = s.fit;
    PhaseCurveState& p = s.phase;
    p.savedTrigDeg1 = m.trigDeg1;
    p.savedTrigDeg2 = m.trigDeg2;
    p.savedTrigDeg3 = m.trigDeg3;
    p.savedPolyDeg = m.polyDeg;
    p.savedOmega1 = m.fitOmega1;
    if (m.trigDeg1 == 0) m.trigDeg1 = 1;
    m.trigDeg2 = 0;
    m.trigDeg3 = 0;
    m.fitOmega1 = kTwoPi;
    m.polyDeg = 0;
}

void restoreSavedModel(State& s) {
    FitModel& m = s.fit;
    const PhaseCurveState& p = s.phase;
    m.trigDeg1 = p.savedTrigDeg1;
    m.trigDeg2 = p.savedTrigDeg2;
    m.trigDeg3 = p.savedTrigDeg3;
    m.polyDeg = p.savedPolyDeg;
    m.fitOmega1 = p.savedOmega1;
}

namespace {

template <class T>
void permute(T* col, const std::vector<int>& order, int n, std::vector<T>& tmp) {
    tmp.resize(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) tmp[std::size_t(i)] = col[order[std::size_t(i)]];
    std::memcpy(static_cast<void*>(col + 1), tmp.data() + 1, std::size_t(n) * sizeof(T));
}

}  // namespace

void sortRowsWithCompanions(State& s) {
    Table& t = s.table;
    const int n = t.nRows;
    if (n < 2) return;
    // The same keys give the same order as the sort of the table itself.
    const std::vector<int> order = shellSortOrder(t.cells.column(kTimeCol), n);
    sortByTime(t);
    std::vector<Extended> tv;
    std::vector<uint8_t> tf;
    const int last = std::min(t.lastChan, kMaxChannels);
    if (t.aux.usedRows() >= n) {
        for (int c = kSpareCol; c <= last; ++c) {
            permute(t.aux.column(c), order, n, tv);
            permute(t.aux.flagColumn(c), order, n, tf);
        }
    }
    if (!t.errRows.empty() && t.errRows.rows >= n) {
        const ErrorTable old = t.errRows;
        for (int i = 1; i <= n; ++i)
            for (int k = 0; k <= old.cols; ++k)
                t.errRows.at(i, k) = old.at(order[std::size_t(i)], k);
    }
}

}  // namespace zyt
