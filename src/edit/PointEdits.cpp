/*
 * Edits the observations of the table in State and moves its cursor. It deletes points, rows, row
 * ranges and channels, undoes deletions, interpolates, converts units, marks channels, writes
 * extrema and interval marks to files, and steps the cursor. Most edits work on the cursor, curRow
 * and curChan, and leave it on a present point through cursorToPresentPoint. Deletions record an
 * undo entry, or renumber the existing ones so they stay with their rows and channels; a value of
 * 0 marks an entry as void. While fasecur1 is set the table is doubled, so row r and twinRow(r)
 * hold the same observation, and every deletion or undo acts on both.
 */
#include "edit/PointEdits.h"

#include <cmath>
#include <vector>

#include "io/Format.h"
#include "io/TextFile.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

bool cursorValid(const Table& t) {
    return t.curRow >= 1 && t.curRow <= t.nRows && t.curChan >= 1 && t.curChan <= kMaxChannels;
}

// The other row of the same observation in the doubled phase table.
int twinRow(int row, int n) {
    // Example with n=10: row 3 gives 8, and row 8 gives 3. The deletion code asks for it only when
    // n is even.
    return row <= n / 2 ? row + n / 2 : row - n / 2;
}

}  // namespace

void pushUndo(Table& t, int row, int chan, Extended value) {
    // The undo list is bounded at kUndoCapacity, and the oldest entry is dropped to make room.
    if (t.undoCount() >= kUndoCapacity) t.undo.erase(t.undo.begin());
    t.undo.push_back({row, chan, value});
}

void cursorToPresentPoint(State& s) {
    Table& t = s.table;
    if (t.nRows < 1 || t.curChan < 1 || t.curChan > kMaxChannels) return;
    t.curRow = std::clamp(t.curRow, 1, t.nRows);
    // The cursor first searches forward, up to the end of the window or of the table. It then
    // searches backward to row 1. When no present point exists, it ends on row 1.
    while (!t.present(t.curRow, t.curChan) && t.curRow < s.view.viewLast && t.curRow < t.nRows)
        ++t.curRow;
    while (!t.present(t.curRow, t.curChan) && t.curRow > 1) --t.curRow;
}

Effects deletePoint(State& s) {
    Table& t = s.table;
    if (!cursorValid(t)) return kNothing;
    // Only the presence flag is cleared; the entry keeps the value so that an undo can write it
    // back.
    pushUndo(t, t.curRow, t.curChan, t.obs(t.curRow, t.curChan));
    t.present(t.curRow, t.curChan) = 0;
    if (s.menu.fasecur1) {
        const int twin = twinRow(t.curRow, t.nRows);
        if (twin >= 1 && twin <= t.nRows) t.present(twin, t.curChan) = 0;
    }
    cursorToPresentPoint(s);
    return kPictureOnly;
}

Effects undoDeletion(State& s) {
    Table& t = s.table;
    while (!t.undo.empty() && t.undo.back().value == 0) t.undo.pop_back();
    if (t.undo.empty()) return kPictureOnly;
    const UndoEntry e = t.undo.back();
    t.undo.pop_back();
    // An entry that no longer fits the table is used up with no effect.
    if (e.row < 1 || e.row > t.nRows || e.chan < 1 || e.chan > kMaxChannels) return kPictureOnly;
    t.curRow = e.row;
    t.curChan = e.chan;
    t.obs(e.row, e.chan) = e.value;
    t.present(e.row, e.chan) = 1;
    // The deletion cleared the observation's second row in the phase view
    // as well; without it the point would stay lost once the table is
    // unfolded from the other half.
    if (s.menu.fasecur1) {
        const int twin = twinRow(e.row, t.nRows);
        if (twin >= 1 && twin <= t.nRows) {
            t.obs(twin, e.chan) = e.value;
            t.present(twin, e.chan) = 1;
        }
    }
    return kPictureOnly;
}

Effects deleteRow(State& s) {
    Table& t = s.table;
    if (t.curRow < 1 || t.curRow > t.nRows) return kNothing;
    const int oldN = t.nRows;
    const int gone = t.curRow;
    // In the phase view an observation stands in two rows, r and r + n/2.
    // Both go, so that the halves keep holding the same observations and
    // unfolding keeps every other observation.
    int twin = 0;
    // The twin row is only taken for an even, non-empty table.
    if (s.menu.fasecur1 && oldN % 2 == 0 && oldN >= 2) twin = twinRow(gone, oldN);
    const int first = twin ? std::min(gone, twin) : gone;
    auto removed = [&](int r) { return r == gone || r == twin; };
    const int last = std::min(t.lastChan, kMaxChannels);
    // The spare cell stays with its row number, except in the phase view,
    // where it holds the row's observation time.
    for (int c = s.menu.fasecur1 ? kSpareCol : kTimeCol; c <= last; ++c) {
        Extended* v = t.cells.column(c);
        uint8_t* p = t.cells.flagColumn(c);
        // The rows are compacted in place from the first removed row, with the write index
        // trailing the read index. Example with oldN=6, gone=2 and twin=5: rows 1, 3, 4, 6 become
        // rows 1 to 4.
        int w = first;
        for (int r = first; r <= oldN; ++r) {
            if (removed(r)) continue;
            v[w] = v[r];
            p[w] = p[r];
            ++w;
        }
    }
    t.nRows = oldN - 1 - int(twin != 0);
    for (UndoEntry& e : t.undo) {
        if (removed(e.row))
            e.value = 0;
        else
            e.row -= int(e.row > gone) + int(twin != 0 && e.row > twin);
    }
    cursorToPresentPoint(s);
    return kPictureOnly;
}

namespace {

// The rows still there, by their number in the shrinking table: a Fenwick
// tree over the stored rows (1 = still there) finds the k-th one.
class RowsLeft {
  public:
    // The tree is built in O(n): each node adds its count to its parent at i + (i & -i). Example
    // with n=5: the counts become 1, 2, 1, 4, 1.
    explicit RowsLeft(int n) : n_(n), tree_(std::size_t(n) + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            tree_[std::size_t(i)] += 1;
            const int up = i + (i & -i);
            if (up <= n) tree_[std::size_t(up)] += tree_[std::size_t(i)];
        }
        // The empty loop body leaves top_ at the largest power of two that is not above n.
        for (top_ = 1; top_ * 2 <= n; top_ *= 2) {
        }
    }
    // The stored row that is row k (1..count) now.
    int stored(int k) const {
        // The search descends by halving steps and skips every block whose count is below k. It
        // returns the first stored row whose running count reaches k. Example with n=5 after
        // remove(2): step 4 skips no block, and step 2 skips the block of count 1, leaving k=1.
        // Step 1 skips nothing, so stored(2) returns 3.
        int pos = 0;
        for (int step = top_; step > 0; step /= 2) {
            if (pos + step <= n_ && tree_[std::size_t(pos + step)] < k) {
                pos += step;
                k -= tree_[std::size_t(pos)];
            }
        }
        return pos + 1;
    }
    void remove(int storedRow) {
        for (int i = storedRow; i <= n_; i += i & -i) tree_[std::size_t(i)] -= 1;
    }

  private:
    int n_;
    int top_ = 1;
    std::vector<int> tree_;
};

}  // namespace

// Has the same effect as repeated Ctrl+Delete from start, but moves no data while it walks. Each
// step marks stored rows as gone in RowsLeft and replays the cursor walk of cursorToPresentPoint
// on the current numbering. A single keepRows call then compacts the table. The window bounds
// viewFirst and viewLast are those from before the deletion.
void deleteRowRange(State& s, int start, Extended tEnd) {
    Table& t = s.table;
    const int n0 = t.nRows;
    if (n0 < 1) return;
    const ViewState& v = s.view;
    const int ch = t.curChan;
    const bool chanOk = ch >= 1 && ch <= kMaxChannels;
    const Extended* time = t.cells.column(kTimeCol);
    const uint8_t* here = chanOk ? t.cells.flagColumn(ch) : nullptr;
    RowsLeft rows(n0);
    std::vector<uint8_t> gone(std::size_t(n0) + 1, 0);
    std::vector<int> goneAt(std::size_t(n0) + 1, 0);  // the row number it had when deleted
    int n = n0;
    int cur = start;
    for (int guard = n0 + 1; guard > 0 && n > 0; --guard) {
        if (cur < start || cur > n) break;
        const int o = rows.stored(cur);
        if (!(time[o] <= tEnd) || cur < v.viewFirst || cur > v.viewLast) break;
        // Ctrl+Delete at `cur`; in the phase view the observation's second
        // row goes with it.
        const int oldN = n;
        int twin = 0;
        // The twin is found from the current row count, as deleteRow would do at this step.
        if (s.menu.fasecur1 && oldN % 2 == 0 && oldN >= 2) twin = twinRow(cur, oldN);
        const int twinStored = twin ? rows.stored(twin) : 0;
        for (const int g : {o, twinStored}) {
            if (g == 0) continue;
            rows.remove(g);
            gone[std::size_t(g)] = 1;
            // Records the number the row had when it was deleted, so that its void undo entry
            // points where deleteRow would have left it.
            goneAt[std::size_t(g)] = cur;
            --n;
        }
        // The cursor as after a deletion.
        if (!chanOk || n < 1) continue;
        cur = std::clamp(cur, 1, n);
        while (!here[rows.stored(cur)] && cur < v.viewLast && cur < n) ++cur;
        while (!here[rows.stored(cur)] && cur > 1) --cur;
    }
    // When nothing was deleted, no compaction and no undo renumbering happen.
    if (n == n0) {
        t.curRow = cur;
        return;
    }
    std::vector<int> keep;
    keep.reserve(std::size_t(n));
    std::vector<int> newRow(std::size_t(n0) + 1, 0);
    for (int r = 1; r <= n0; ++r) {
        if (gone[std::size_t(r)]) continue;
        keep.push_back(r);
        // newRow gives each kept stored row its final number, counting from 1 in the old order.
        newRow[std::size_t(r)] = int(keep.size());
    }
    // Undo entries follow their rows; those of deleted rows become void.
    for (UndoEntry& e : t.undo) {
        if (e.row < 1 || e.row > n0) continue;
        if (gone[std::size_t(e.row)]) {
            e.value = 0;
            e.row = goneAt[std::size_t(e.row)];
        } else {
            e.row = newRow[std::size_t(e.row)];
        }
    }
    // The time and the loaded channels move; the spare cell stays, except in
    // the phase view, where it holds the row's observation time.
    keepRows(t, keep, s.menu.fasecur1 ? kSpareCol : kTimeCol, std::min(t.lastChan, kMaxChannels));
    t.curRow = cur;
}

Effects deleteChannel(State& s) {
    Table& t = s.table;
    // A channel can only be deleted while more than one is shown. Each later channel moves down by
    // one, up to kMaxChannels.
    if (s.view.spinMax <= 1 || t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    const int gone = t.curChan;
    for (int c = gone; c < kMaxChannels; ++c) {
        for (int r = 1; r <= t.nRows; ++r) {
            t.obs(r, c) = t.obs(r, c + 1);
            t.present(r, c) = t.present(r, c + 1);
        }
    }
    // nChan never drops below 1. lastChan shrinks only in the "original data" view mode.
    t.nChan = std::max(t.nChan - 1, 1);
    s.view.spinValue = t.nChan;
    if (t.viewModeName == "original data") t.lastChan -= 1;
    s.view.spinMax -= 1;
    for (UndoEntry& e : t.undo) {
        if (e.chan == gone)
            e.value = 0;
        else if (e.chan > gone)
            --e.chan;
    }
    if (t.curChan > t.nChan) t.curChan = t.nChan;
    return kRangesAndPicture;
}

Effects interpolatePoint(State& s) {
    Table& t = s.table;
    if (!cursorValid(t)) return kNothing;
    const int r0 = t.curRow, c = t.curChan;
    // The flag is cleared first, so it stays 0 when neither method has enough neighbours.
    t.interpolated(r0, c) = 0;
    int before[2] = {0, 0}, after[2] = {0, 0};
    // The nearest two present rows are collected on each side. The cursor row's own presence is
    // not checked, and its value is overwritten.
    for (int r = r0 - 1, k = 0; r >= 1 && k < 2; --r)
        if (t.present(r, c)) before[k++] = r;
    for (int r = r0 + 1, k = 0; r <= t.nRows && k < 2; ++r)
        if (t.present(r, c)) after[k++] = r;
    const Extended t0 = t.obs(r0, kTimeCol);
    Extended v = 0;
    bool made = false;
    if (before[0] && before[1] && after[0] && after[1]) {
        const int rows[4] = {before[0], before[1], after[0], after[1]};
        // With two present rows on each side, a cubic Lagrange polynomial is taken through the
        // (time, value) pairs of those four rows.
        for (int i = 0; i < 4; ++i) {
            Extended term = t.obs(rows[i], c);
            for (int j = 0; j < 4; ++j) {
                if (j == i) continue;
                term *= (t0 - t.obs(rows[j], kTimeCol)) /
                        (t.obs(rows[i], kTimeCol) - t.obs(rows[j], kTimeCol));
            }
            v += term;
        }
        made = true;
    } else if (before[0] && after[0]) {
        const Extended t1 = t.obs(before[0], kTimeCol), t3 = t.obs(after[0], kTimeCol);
        const Extended y1 = t.obs(before[0], c), y3 = t.obs(after[0], c);
        // Otherwise a straight line is taken through the nearest present neighbours. Example:
        // t1=0, y1=10, t3=4, y3=18, t0=1 gives 10 + 8·1/4 = 12.
        v = y1 + (y3 - y1) * (t0 - t1) / (t3 - t1);
        made = true;
    }
    if (made) {
        t.obs(r0, c) = v;
        t.interpolated(r0, c) = 1;
    }
    return kPictureOnly;
}

Effects toggleUnits(State& s, bool convert) {
    Table& t = s.table;
    if (convert) {
        for (int c = 1; c <= kMaxChannels; ++c) {
            for (int r = 1; r <= t.nRows; ++r) {
                if (!t.present(r, c)) continue;
                Extended& v = t.obs(r, c);
                // With magMode 1 the values are magnitudes and become flux 100·10^(-0.4m): m=0
                // gives 100, and m=2.5 gives 10. The other direction is m = -2.5·lg(v/100), so
                // v=10 gives 2.5. Absent points are not converted.
                v = t.magMode == 1 ? 100 * std::pow(10.0L, -0.4L * v) : -2.5L * std::log10(v / 100);
            }
        }
    }
    // The mode, the menu check and the unit name are flipped even without conversion. In that case
    // only the labels change and nothing is redrawn.
    t.magMode = t.magMode ? 0 : 1;
    s.menu.mag1 = !s.menu.mag1;
    t.unitName = t.unitName == " magnitude " ? " flux " : " magnitude ";
    return convert ? kRangesAndPicture : kNothing;
}

Effects toggleChannelMark(State& s) {
    Table& t = s.table;
    if (t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    uint8_t& m = t.chanUnmarked[std::size_t(t.curChan)];
    m = m ? 0 : 1;
    return kPictureOnly;
}

Effects spareToChannel2(State& s) {
    Table& t = s.table;
    // Every row is copied, whatever its presence flag.
    for (int r = 1; r <= t.nRows; ++r) t.obs(r, 2) = t.obs(r, kSpareCol);
    // Channel 2 now holds times: its panel needs its new range.
    return kRangesAndPicture;
}

Effects zeroAtLowerRange(State& s) {
    Table& t = s.table;
    if (t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    const Extended low = s.view.yMin[std::size_t(t.curChan)];
    for (int r = 1; r <= t.nRows; ++r)
        if (t.obs(r, t.curChan) == low) t.obs(r, t.curChan) = 0;
    return kRangesAndPicture;
}

Effects parabolicExtremum(State& s, Reporter& rep, const std::string& folder) {
    Table& t = s.table;
    if (!cursorValid(t) || t.curRow <= 1 || t.curRow >= t.nRows || !t.present(t.curRow, t.curChan))
        return kNothing;
    const int c = t.curChan;
    int prev = t.curRow - 1;
    while (prev > 1 && !t.present(prev, c)) --prev;
    int next = t.curRow + 1;
    while (next < t.nRows && !t.present(next, c)) ++next;
    Extended x1 = t.obs(prev, kTimeCol), x2 = t.obs(t.curRow, kTimeCol), x3 = t.obs(next, kTimeCol);
    const Extended y1 = t.obs(prev, c), y2 = t.obs(t.curRow, c), y3 = t.obs(next, c);
    // The times are centred on their mean before the squares are taken, which keeps the products
    // of large times small.
    const Extended m = (x1 + x2 + x3) / 3;
    x1 -= m;
    x2 -= m;
    x3 -= m;
    const Extended N =
        y1 * (x2 * x2 - x3 * x3) + y2 * (x3 * x3 - x1 * x1) + y3 * (x1 * x1 - x2 * x2);
    const Extended D = y1 * (x2 - x3) + y2 * (x3 - x1) + y3 * (x1 - x2);
    const bool sameTimes = x1 == x2 || x2 == x3 || x1 == x3;
    Extended a = 0;
    if (!sameTimes)
        a = (y3 - ((y2 - y1) * x3 + x2 * y1 - x1 * y2) / (x2 - x1)) / ((x3 - x1) * (x3 - x2));
    if (sameTimes || D == 0 || a == 0 || !std::isfinite(a)) {
        rep.message(
            "no parabolic extremum here: the three points lie on a straight line or share a time");
        return kPictureOnly;
    }
    // Example with points (-1,1), (0,0), (1,1): N=0 and D=-2 give x_e=0. Then a=1, b=0 and cc=0
    // give y_e = (4·1·0 - 0)/4 = 0. b and cc belong to the centred times, which leave the vertex
    // value unchanged.
    const Extended xe = m + N / (2 * D);
    const Extended b = (y2 - y1) / (x2 - x1) - a * (x1 + x2);
    const Extended cc = (x2 * y1 - x1 * y2) / (x2 - x1) + a * x1 * x2;
    const Extended ye = (4 * a * cc - b * b) / (4 * a);

    const char sep = s.table.decimalSep;
    std::string text =
        "parabolic extremum x_e=" + fmtGeneral(xe, 15, sep) + "\n y_e=" + fmtGeneral(ye, 15, sep);
    std::string line = fmtE23(xe) + " " + fmtE23(ye);
    // The reciprocal and the logarithm are only written for a positive x_e.
    if (xe > 0) {
        text += "\n1/x_e=" + fmtGeneral(1 / xe, 15, sep) +
                "\nlg x_e=" + fmtGeneral(std::log10(xe), 15, sep);
        line += " " + fmtE23(1 / xe) + " " + fmtE23(std::log10(xe));
    }
    appendToFile(folder + "ext.dat", line + "\r\n");
    rep.message(text);
    return kPictureOnly;
}

Effects intervalMark(State& s, bool end) {
    Table& t = s.table;
    if (t.curRow < 1 || t.curRow > t.nRows || t.bangFileName.empty()) return kNothing;
    std::string text = fmtI(t.curRow) + " " + fmtF(t.obs(t.curRow, kTimeCol), 11, 5);
    // A start mark ends with a blank and an end mark with CRLF, so each start and end pair forms
    // one line of the file.
    text += end ? "\r\n" : " ";
    appendToFile(t.bangFileName, text);
    return kNothing;
}

namespace {

// In the phase view the phase order is read from the spare column instead of the row order. Left
// picks, among present earlier rows, the one with the largest phase below the cursor's. Right
// picks, among later rows, the one with the smallest phase above it. The search begins from row 1
// or from the last row.
Effects phaseStep(State& s, bool left) {
    Table& t = s.table;
    const int c = t.curChan;
    auto T = [&](int r) { return t.obs(r, kSpareCol); };
    if (left) {
        if (t.curRow == 1) t.curRow = 2;
        t.curRow = std::min(t.curRow, t.nRows);
        int best = 1;
        for (int j = 1; j <= t.curRow - 1; ++j) {
            if (!t.present(j, c) || !(T(j) < T(t.curRow))) continue;
            if (T(j) >= T(best) || T(best) > T(t.curRow)) best = j;
        }
        t.curRow = best;
    } else {
        if (t.curRow == t.nRows) t.curRow = t.nRows - 1;
        t.curRow = std::max(t.curRow, 1);
        int best = t.nRows;
        for (int j = t.curRow + 1; j <= t.nRows; ++j) {
            if (!t.present(j, c) || !(T(j) > T(t.curRow))) continue;
            if (T(j) < T(best) || T(best) < T(t.curRow)) best = j;
        }
        t.curRow = best;
    }
    t.curRow = std::clamp(t.curRow, 1, t.nRows);
    return kPictureOnly;
}

Effects step(State& s, bool left) {
    Table& t = s.table;
    if (t.nRows < 1 || t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    if (s.menu.fasecur1) return phaseStep(s, left);
    ViewState& v = s.view;
    t.curRow = std::clamp(t.curRow, 1, t.nRows);
    if (left) {
        // Stepping past either end wraps to the other end, and the window jumps there while
        // keeping its width xSpan.
        if (t.curRow == 1) {
            t.curRow = t.nRows;
            v.xRight = t.obs(t.nRows, kTimeCol);
            v.xLeft = v.xRight - v.xSpan;
            return kCursorOnly;
        }
        // Absent points are skipped, but the cursor stops at row 1 or at the last row even when
        // those are absent.
        do --t.curRow;
        while (t.curRow > 1 && !t.present(t.curRow, t.curChan));
        // When the cursor leaves the window, the window is shifted to put it on the near edge,
        // keeping xSpan.
        if (t.curRow < v.viewFirst) {
            v.xLeft = t.obs(t.curRow, kTimeCol);
            v.xRight = v.xLeft + v.xSpan;
            return kRangesAndPicture;
        }
    } else {
        if (t.curRow == t.nRows) {
            t.curRow = 1;
            v.xLeft = t.obs(1, kTimeCol);
            v.xRight = v.xLeft + v.xSpan;
            return kCursorOnly;
        }
        do ++t.curRow;
        while (t.curRow < t.nRows && !t.present(t.curRow, t.curChan));
        if (t.curRow > v.viewLast) {
            v.xRight = t.obs(t.curRow, kTimeCol);
            v.xLeft = v.xRight - v.xSpan;
            return kRangesAndPicture;
        }
    }
    return kCursorOnly;
}

}  // namespace

Effects cursorLeft(State& s) {
    return step(s, true);
}
Effects cursorRight(State& s) {
    return step(s, false);
}

Effects cursorHome(State& s) {
    if (s.table.nRows < 1) return kNothing;
    s.table.curRow = std::clamp(s.view.viewFirst, 1, s.table.nRows);
    return kCursorOnly;
}

Effects cursorEnd(State& s) {
    if (s.table.nRows < 1) return kNothing;
    s.table.curRow = std::clamp(s.view.viewLast, 1, s.table.nRows);
    return kCursorOnly;
}

Effects cursorHighest(State& s, bool highest) {
    Table& t = s.table;
    if (t.nRows < 1 || t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    const int c = t.curChan;
    const int first = std::clamp(s.view.viewFirst, 1, t.nRows);
    const int last = std::clamp(s.view.viewLast, 1, t.nRows);
    // On a channel that is not upright the visual top is the smallest value, so the wanted
    // comparison is reversed.
    const bool wantLargest = highest == uprightChannel(s, c);
    // The extremes ±1e32 are starting values that any real observation beats. When none is
    // present, the cursor goes to the first present row in the window.
    Extended best = wantLargest ? -1e32L : 1e32L;
    int row = first;
    for (int r = first; r <= last; ++r) {
        if (!t.present(r, c)) continue;
        const Extended v = t.obs(r, c);
        if (wantLargest ? v > best : v < best) {
            best = v;
            row = r;
        }
    }
    while (!t.present(row, c) && row < last) ++row;
    t.curRow = row;
    return kRangesAndPicture;
}

Effects cursorToExtremum(State& s, ExtremumKind kind, bool forward) {
    Table& t = s.table;
    if (t.nRows < 1 || t.curChan < 1 || t.curChan > kMaxChannels) return kNothing;
    const int c = t.curChan;
    const bool upright = uprightChannel(s, c);
    auto isMax = [&](int r) {
        // A strict local extremum is judged against the adjacent rows, whatever their presence.
        // Example: values 3, 5, 4 make the middle row a maximum.
        return t.obs(r - 1, c) < t.obs(r, c) && t.obs(r, c) > t.obs(r + 1, c);
    };
    auto isMin = [&](int r) {
        return t.obs(r - 1, c) > t.obs(r, c) && t.obs(r, c) < t.obs(r + 1, c);
    };
    auto wanted = [&](int r) {
        switch (kind) {
            case ExtremumKind::Any:
                return isMax(r) || isMin(r);
            case ExtremumKind::Peak:
                return upright ? isMax(r) : isMin(r);
            case ExtremumKind::Trough:
                return upright ? isMin(r) : isMax(r);
        }
        return false;
    };
    int r = t.curRow;
    // Forward the scan covers rows from curRow+1 to nRows-1. When nothing is found, r ends at
    // nRows and the cursor goes to the last row. Backward the scan ends at row 1 when nothing is
    // found.
    if (forward) {
        for (r = t.curRow + 1; r < t.nRows; ++r)
            if (r >= 2 && wanted(r)) break;
    } else {
        for (r = t.curRow - 1; r > 1; --r)
            if (r < t.nRows && wanted(r)) break;
    }
    t.curRow = std::clamp(r, 1, t.nRows);
    return kPictureOnly;
}

}  // namespace zyt
