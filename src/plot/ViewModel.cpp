/*
 * Computes each channel's value range and the vertical panel layout, finds the rows inside the
 * time window, maps (time, value) to pixels and back, and runs the window, axis and data-view
 * commands. All of it reads and writes the shared ViewState and Table inside State. Rows are
 * numbered from 1, and the time column is binary-searched, so times must ascend. computeRanges
 * sets yMin/yMax, ySpanSum and panelTop. setDrawingGeometry then turns them into xScale and
 * yScale, which plotX, panelY and their inverses use. The window commands move xLeft/xRight, and
 * computeVisibleWindow turns those into viewFirst..viewLast.
 */
#include "plot/ViewModel.h"

#include <algorithm>
#include <cmath>

#include "plot/ControlStates.h"

namespace zyt {
namespace {

Extended timeOf(const State& s, int r) {
    return s.table.obs(r, kTimeCol);
}

// First row r in lo..hi with t(r) >= x (hi + 1 when none); rows are sorted.
int firstAtOrAfter(const State& s, int lo, int hi, Extended x) {
    const Extended* t = s.table.cells.column(kTimeCol);
    // The column pointer is indexed by row, so the pointer difference is the row number itself.
    // Example: times 1, 2, 2, 3 in rows 1..4 with x = 2 give row 2; firstAfter gives row 4.
    return int(std::lower_bound(t + lo, t + hi + 1, x) - t);
}
// First row r in lo..hi with t(r) > x (hi + 1 when none).
int firstAfter(const State& s, int lo, int hi, Extended x) {
    const Extended* t = s.table.cells.column(kTimeCol);
    return int(std::upper_bound(t + lo, t + hi + 1, x) - t);
}

bool someRowInside(const State& s, Extended left, Extended right) {
    const int n = s.table.nRows;
    const int r = firstAtOrAfter(s, 1, n, left);
    // A row lies inside exactly when the first row at or after left exists and is not past right.
    return r <= n && timeOf(s, r) <= right;
}

// The scan of the window: viewFirst is the first row at or after xLeft (the
// last row when none), viewLast the last row at or before xRight from there.
void scanWindow(State& s) {
    ViewState& v = s.view;
    const int n = s.table.nRows;
    // Clamping to n means that when every row lies left of xLeft, viewFirst is the last row and
    // the check below empties the window. Example: times 1..5 and xLeft 7 give 6, clamped to 5;
    // xLeft > t(5), so viewLast becomes 0.
    v.viewFirst = std::min(firstAtOrAfter(s, 1, n, v.xLeft), n);
    // When viewFirst's time already exceeds xRight, this gives viewLast = viewFirst - 1, an empty
    // window.
    v.viewLast = firstAfter(s, v.viewFirst, n, v.xRight) - 1;
    if (v.xLeft > timeOf(s, v.viewLast)) v.viewLast = 0;
}

void wholeRange(State& s) {
    ViewState& v = s.view;
    // With ascending times, the first and last rows bound the whole range.
    v.xLeft = timeOf(s, 1);
    v.xRight = timeOf(s, s.table.nRows);
    v.xSpan = v.xRight - v.xLeft;
}

// Moves are bounded: a window that makes no progress would otherwise loop
// for ever (a zero width between two rows, or non-finite edges).
constexpr int kMaxMoves = 1000000;

void clampCursor(State& s) {
    Table& t = s.table;
    // Callers run this once the window holds a row, so the two clamps leave curRow inside
    // viewFirst..viewLast.
    if (t.curRow > s.view.viewLast) t.curRow = s.view.viewLast;
    if (t.curRow < s.view.viewFirst) t.curRow = s.view.viewFirst;
}

int cursorRow(const State& s) {
    // Clamps without storing the result; zoomBy stores it itself.
    return std::clamp(s.table.curRow, 1, s.table.nRows);
}

void copyChannel(CellTable& to, int toCol, const CellTable& from, int fromCol, int rows) {
    for (int r = 1; r <= rows; ++r) {
        to.value(r, toCol) = from.value(r, fromCol);
        // The presence flag goes with the value, so a missing cell stays missing in its new
        // column.
        to.flag(r, toCol) = from.flag(r, fromCol);
    }
}

// The single view's channel 1 goes back to its place in the saved table.
void writeBackSingle(State& s) {
    Table& t = s.table;
    const int ch = s.view.singleChan;
    if (ch < 1 || ch > kMaxChannels) return;
    // aux holds the saved table, and the extracted channel, kept in column 1, returns to its
    // column ch there.
    copyChannel(t.aux, ch, t.cells, 1, t.nRows);
    t.aux.noteUsed(t.nRows);
}

void setCaption(State& s) {
    s.caption = titleText(s.table);
}

}  // namespace

void initialiseViewState(State& s) {
    setStartControls(s);
    // Set after the start controls, so this check overrides whatever they give errorbar1.
    s.menu.errorbar1 = true;
}

void takeSymbolFromDialog(State& s) {
    s.view.symbolName = s.pictures.symbolShapeField;
    s.view.symbolSize = s.pictures.symbolRadiusField;
}

void afterLoad(State& s) {
    s.view.spinMax = std::max(s.table.lastChan, 1);
    // The selector never goes below 1, even with no channels loaded.
    s.view.spinValue = std::clamp(s.table.nChan, 1, s.view.spinMax);
    computeRanges(s);
    takeSymbolFromDialog(s);
    enableAfterLoad(s);
}

bool haveData(const State& s) {
    return s.table.fileList.has_value() && s.table.nRows >= 1;
}

void computeRanges(State& s, Reporter* rep) {
    Table& t = s.table;
    ViewState& v = s.view;
    const int nChan = std::clamp(t.nChan, 0, kMaxChannels);
    int first = 1, last = t.nRows;
    if (v.rangesVisibleOnly) {
        // Only the visible rows count, clamped to the table; the flag is reset at the end, so it
        // applies to one call only.
        first = std::max(v.viewFirst, 1);
        last = std::min(v.viewLast, t.nRows);
    }
    const bool withErrors = s.menu.evenchanneliserror1;
    for (int ch = 1; ch <= nChan; ++ch) {
        // Start values that any finite value replaces; a channel with no usable value keeps hi <
        // lo and is set to 0..0 below.
        Extended lo = 1e32L, hi = -1e32L;
        const Extended* val = t.cells.column(ch);
        const uint8_t* here = t.cells.flagColumn(ch);
        for (int r = first; r <= last; ++r) {
            if (!here[r] || !std::isfinite(val[r])) continue;  // an overflow is no range
            Extended e = 0;
            if (withErrors) {
                // The error comes from errRows only when the cell lies inside that table;
                // otherwise it counts as 0 and is only reported when a Reporter is given.
                if (r <= t.errRows.rows && ch <= t.errRows.cols && !t.errRows.empty()) {
                    e = std::fabs(t.errRows.at(r, ch));
                } else if (rep) {
                    rep->message("  i=" + std::to_string(r) + "/" + std::to_string(last) +
                                 "  k=" + std::to_string(ch) + "/" + std::to_string(t.lastChan));
                }
            }
            const Extended x = val[r];
            // The range takes in the error bar. Example: value 5 with error 0.5 widens the range
            // to 4.5..5.5.
            if (lo > x - e) lo = x - e;
            if (!(hi >= x + e)) hi = x + e;
        }
        if (hi < lo) lo = hi = 0;
        v.yMin[std::size_t(ch)] = lo;
        v.yMax[std::size_t(ch)] = hi;
    }
    v.ySpanSum = 0;
    for (int ch = 1; ch <= nChan; ++ch)
        v.ySpanSum += v.yMax[std::size_t(ch)] - v.yMin[std::size_t(ch)];
    v.xSpan = v.xRight - v.xLeft;

    const int available = v.imageHeight - 30;
    // 30 pixels of margin and 4 between adjacent panels. Example: height 430, 3 channels, ySpanSum
    // 20 give (400 - 8) / 20 = 19.6 pixels per unit.
    v.yScale = v.ySpanSum != 0 ? (available - 4 * (nChan - 1)) / v.ySpanSum : 1;
    v.panelTop[0] = 4;
    for (int ch = 1; ch <= nChan; ++ch) {
        const Extended h = (v.yMax[std::size_t(ch)] - v.yMin[std::size_t(ch)]) * v.yScale;
        // Each panel's height is truncated to whole pixels, plus a 4-pixel gap. Example: span 10
        // at 19.6 gives 4 + 196 + 4 = 204.
        v.panelTop[std::size_t(ch)] = v.panelTop[std::size_t(ch - 1)] + int(std::trunc(h)) + 4;
    }
    if (v.allInOne && nChan >= 1) {
        for (int ch = 2; ch <= nChan; ++ch) {
            // Channel 1's range becomes the merged range of every shown channel; valueMap and
            // setDrawingGeometry read the merged range from there.
            v.yMax[1] = std::max(v.yMax[1], v.yMax[std::size_t(ch)]);
            v.yMin[1] = std::min(v.yMin[1], v.yMin[std::size_t(ch)]);
        }
        v.ySpanSum = v.yMax[1] - v.yMin[1];
        // One common panel with one gap, so only 4 pixels are taken off.
        v.yScale = v.ySpanSum != 0 ? (available - 4) / v.ySpanSum : 1;
        // Only panelTop[1] is redone for the common panel; the other entries keep the stacked
        // layout.
        v.panelTop[1] = v.panelTop[0] + int(std::trunc(v.ySpanSum * v.yScale)) + 4;
    }
    v.rangesVisibleOnly = false;
}

void computeVisibleWindow(State& s) {
    if (!s.table.fileList) return;
    ViewState& v = s.view;
    const int n = s.table.nRows;
    // No rows: an empty window 1..0 and no cursor row.
    if (n < 1) {
        v.viewFirst = 1;
        v.viewLast = 0;
        s.table.curRow = 0;
        v.label4 = "0 points 1 to 0";
        return;
    }
    int moves = 0;
    for (;;) {
        scanWindow(s);
        if (v.viewLast >= v.viewFirst) break;
        const Extended oldLeft = v.xLeft, oldRight = v.xRight;
        // A failed scan moves xLeft by half a span, right when shiftDir is set and left otherwise;
        // xRight is not touched here.
        v.xLeft += (v.shiftDir ? 1 : -1) * v.xSpan / 2;
        // Past the last row, the window wraps to start at the first row with its span.
        if (v.xLeft > timeOf(s, n)) {
            v.xLeft = timeOf(s, 1);
            v.xRight = v.xLeft + v.xSpan;
        }
        // Entirely before the first row, the window is aligned to end at the last row.
        if (timeOf(s, 1) > v.xRight) {
            v.xRight = timeOf(s, n);
            v.xLeft = v.xRight - v.xSpan;
        }
        // Without progress, or after too many moves, the whole range is taken; it holds row 1, so
        // the next scan finds rows.
        if ((v.xLeft == oldLeft && v.xRight == oldRight) || ++moves > kMaxMoves) wholeRange(s);
    }
    clampCursor(s);
    v.label4 = std::to_string(v.viewLast - v.viewFirst + 1) + " points " +
               std::to_string(v.viewFirst) + " to " + std::to_string(v.viewLast);
}

void setDrawingGeometry(State& s) {
    ViewState& v = s.view;
    const int nChan = std::clamp(s.table.nChan, 0, kMaxChannels);
    v.plotLeft = 50;
    v.plotRight = v.imageWidth - 11;
    v.plotTop = v.panelTop[0];
    v.plotBottom = v.panelTop[std::size_t(nChan)];
    // Both guards keep the divisions that follow from dividing by zero.
    if (v.xSpan == 0) v.xSpan = 1;
    v.xScale = (v.plotRight - v.plotLeft) / v.xSpan;
    if (v.ySpanSum == 0) v.ySpanSum = 1e-30L;
    if (v.allInOne) {
        // The common range takes in every loaded channel (hidden ones too);
        // the scale stays that of the shown channels' merged range.
        PictureState& p = s.pictures;
        p.allMax = v.yMax[1];
        p.allMin = v.yMin[1];
        const int last = std::clamp(s.table.lastChan, 0, kMaxChannels);
        for (int ch = 1; ch <= last; ++ch) {
            p.allMax = std::max(p.allMax, v.yMax[std::size_t(ch)]);
            p.allMin = std::min(p.allMin, v.yMin[std::size_t(ch)]);
        }
        // plotBottom - plotTop is the height of the common panel; this overrides the yScale that
        // computeRanges set.
        v.yScale = (v.plotBottom - v.plotTop - 18) / v.ySpanSum;
        return;
    }
    // Leaves 14 pixels of margin plus 4 per channel.
    v.yScale = (v.plotBottom - v.plotTop - 14 - 4 * nChan) / v.ySpanSum;
}

bool uprightChannel(const State& s, int ch) {
    const bool inv = ch >= 1 && ch <= kMaxChannels && s.table.chanInvertY[std::size_t(ch)] != 0;
    // With both mag1 and the channel's inversion on, or both off, the channel is drawn inverted.
    return s.menu.mag1 != inv;
}

namespace {
int roundPixel(Extended p) {
    if (!(p > -1e9L)) return -1000000000;  // NaN too
    if (p > 1e9L) return 1000000000;
    return int(std::rint(p));  // the default rounding mode: halves to even
}
}  // namespace

int plotX(const ViewState& v, Extended t) {
    // Example: xLeft 100, xScale 2, plotLeft 50 and t = 103.25 give 56.5, which rounds to 56.
    return roundPixel((t - v.xLeft) * v.xScale + v.plotLeft);
}

ValueMap valueMap(const State& s, int ch) {
    const ViewState& v = s.view;
    const std::size_t c = std::size_t(std::clamp(ch, 1, kMaxChannels));
    const bool up = uprightChannel(s, ch);
    if (v.allInOne)
        return {Extended(v.panelTop[0]), up ? s.pictures.allMax : s.pictures.allMin,
                Extended(up ? -1 : 1)};
    // Upright channels measure down from yMax with sign -1, so larger values sit higher. Example:
    // top 4, yMax 10, yScale 19.6; value 10 maps to row 4 and value 5 to row 102.
    return {Extended(v.panelTop[c - 1]), up ? v.yMax[c] : v.yMin[c], Extended(up ? -1 : 1)};
}

int panelY(const State& s, int ch, Extended val) {
    const ValueMap m = valueMap(s, ch);
    return roundPixel(m.sign * (val - m.ref) * s.view.yScale + m.top);
}

Extended timeAtX(const ViewState& v, int x) {
    // The exact inverse of plotX, without its rounding.
    return v.xLeft + (x - v.plotLeft) / v.xScale;
}

int panelAtY(const State& s, int y) {
    const int nChan = std::clamp(s.table.nChan, 0, kMaxChannels);
    for (int ch = 1; ch <= nChan; ++ch)
        if (s.view.panelTop[std::size_t(ch - 1)] <= y && y < s.view.panelTop[std::size_t(ch)])
            return ch;
    return 0;
}

Extended valueAtY(const State& s, int ch, int y) {
    const ValueMap m = valueMap(s, ch);
    // Because sign is +1 or -1, multiplying by it undoes the sign that panelY applied.
    return m.ref + m.sign * (y - m.top) / s.view.yScale;
}

bool setSpinMax(State& s, int max) {
    s.view.spinMax = std::max(max, 1);
    // Lowering the maximum below the current value pulls the value down, and the result reports
    // that change.
    if (s.view.spinValue > s.view.spinMax) return setSpinValue(s, s.view.spinMax);
    return false;
}

bool setSpinValue(State& s, int value) {
    value = std::clamp(value, 1, std::max(s.view.spinMax, 1));
    if (value == s.view.spinValue) return false;
    s.view.spinValue = value;
    // With no file open the value is stored, but nChan and the ranges are left as they are.
    if (!s.table.fileList) return false;
    s.table.nChan = value;
    computeRanges(s);
    return true;
}

namespace {
// The tool buttons also clear Label4 and pictureSaved and set shiftDir; the
// numpad keys change the window only.
bool zoomBy(State& s, bool in, bool button) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    if (button) {
        v.label4.clear();
        v.pictureSaved = 0;
    }
    const int cur = cursorRow(s);
    // The clamped cursor is stored, so a cursor outside the table is brought back to a real row.
    s.table.curRow = cur;
    const Extended c = timeOf(s, cur);
    if (in) {
        // Zooming centres on the cursor's time. Example: span 8 and cursor time 20 give 18..22
        // (span 4) when zooming in, and 12..28 (span 16) when zooming out.
        v.xRight = c + v.xSpan / 4;
        v.xLeft = c - v.xSpan / 4;
        v.xSpan = v.xSpan / 2;
    } else {
        v.xRight = c + v.xSpan;
        v.xLeft = c - v.xSpan;
        v.xSpan = 2 * v.xSpan;
    }
    // This also clamps curRow into the window, so a cursor outside it ends on the first or last
    // visible row.
    computeVisibleWindow(s);
    if (v.viewFirst != v.viewLast) {
        // A cursor on the window's edge row puts that edge on its time, with the span kept.
        if (v.viewFirst == s.table.curRow) {
            v.xLeft = timeOf(s, v.viewFirst);
            v.xRight = v.xLeft + v.xSpan;
        }
        if (v.viewLast == s.table.curRow) {
            v.xRight = timeOf(s, v.viewLast);
            v.xLeft = v.xRight - v.xSpan;
        }
    }
    if (button) {
        takeSymbolFromDialog(s);
        v.shiftDir = true;
    }
    return true;
}
}  // namespace

bool zoomIn(State& s) {
    return zoomBy(s, true, true);
}
bool zoomOut(State& s) {
    return zoomBy(s, false, true);
}
bool zoomKey(State& s, bool in) {
    return zoomBy(s, in, false);
}

bool shiftLeft(State& s) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    const int n = s.table.nRows;
    v.shiftDir = false;
    for (int moves = 0;; ++moves) {
        // The right edge moves half a span left, and the left edge follows at one span. Example:
        // 10..20 becomes 5..15; left of the first row, the window wraps to end at the last row.
        v.xRight = (v.xRight + v.xLeft) / 2;
        if (timeOf(s, 1) > v.xRight) v.xRight = timeOf(s, n);
        v.xLeft = v.xRight - v.xSpan;
        if (someRowInside(s, v.xLeft, v.xRight)) break;
        if (moves > kMaxMoves) {
            wholeRange(s);
            break;
        }
    }
    return true;
}

bool shiftRight(State& s) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    const int n = s.table.nRows;
    v.shiftDir = true;
    for (int moves = 0;; ++moves) {
        // The mirror of shiftLeft: the left edge moves half a span right; when it passes the last
        // row, the window is aligned to end there.
        v.xLeft = (v.xRight + v.xLeft) / 2;
        v.xRight = v.xLeft + v.xSpan;
        if (timeOf(s, n) < v.xLeft) {
            v.xRight = timeOf(s, n);
            v.xLeft = v.xRight - v.xSpan;
        }
        if (someRowInside(s, v.xLeft, v.xRight)) break;
        if (moves > kMaxMoves) {
            wholeRange(s);
            break;
        }
    }
    return true;
}

bool leftEdgeOnCursor(State& s) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    const Extended tc = timeOf(s, cursorRow(s));
    // The cursor must lie strictly left of the right edge, otherwise the span would be zero or
    // negative; the window stays as it is and no redraw is asked for.
    if (!(v.xRight > tc)) return false;
    v.xLeft = tc;
    v.xSpan = v.xRight - v.xLeft;
    return true;
}

bool rightEdgeOnCursor(State& s) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    const Extended tc = timeOf(s, cursorRow(s));
    if (!(v.xLeft < tc)) return false;
    v.xRight = tc;
    v.xSpan = v.xRight - v.xLeft;
    return true;
}

bool centerOnCursor(State& s) {
    if (!haveData(s)) return false;
    ViewState& v = s.view;
    const Extended tc = timeOf(s, cursorRow(s));
    // A cursor at or left of the left edge leaves the window unchanged.
    if (!(tc > v.xLeft)) return false;
    v.xRight = tc + v.xSpan / 2;
    v.xLeft = tc - v.xSpan / 2;
    return true;
}

bool togglePhase02(State& s) {
    ViewState& v = s.view;
    v.phase02 = !v.phase02;
    if (v.phase02) {
        v.xLeft = 0;
        v.xRight = 2;
    } else if (haveData(s)) {
        v.xLeft = timeOf(s, 1);
        v.xRight = timeOf(s, s.table.nRows);
    }
    // The span is recomputed in every case, even when there is no data and the edges were not
    // changed.
    v.xSpan = v.xRight - v.xLeft;
    return true;
}

bool initialWindow(State& s) {
    if (!haveData(s)) return false;
    s.view.pictureSaved = 0;
    wholeRange(s);
    takeSymbolFromDialog(s);
    return true;
}

bool toggleMag1(State& s) {
    s.menu.mag1 = !s.menu.mag1;
    computeRanges(s);
    return true;
}

bool invertCurrentChannel(State& s) {
    const int ch = s.table.curChan;
    if (ch < 1 || ch > kMaxChannels) return false;
    s.table.chanInvertY[std::size_t(ch)] ^= 1;
    computeRanges(s);
    return true;
}

bool showOriginalData(State& s) {
    Table& t = s.table;
    const std::string before = t.viewModeName;
    if (before == kViewOriginal) return false;
    // Leaving the single view first writes its channel back, so that the restore below brings back
    // its current values.
    if (before == kViewSingle) {
        writeBackSingle(s);
        t.curChan = s.view.singleChan;
    }
    t.restoreFromAux();
    setSpinMax(s, t.lastChan);
    t.nChan = t.lastChan;
    // From the differences view the selector moves up by one; from the single view it returns to
    // the full count. computeRanges runs afterwards anyway, since setSpinValue recomputes only
    // when the value changes.
    if (before == kViewDifferences) setSpinValue(s, s.view.spinValue + 1);
    if (before == kViewSingle) setSpinValue(s, t.nChan);
    computeRanges(s);
    t.viewModeName = kViewOriginal;
    setCaption(s);
    return true;
}

bool showDifferences(State& s) {
    Table& t = s.table;
    const std::string before = t.viewModeName;
    if (before == kViewDifferences || t.lastChan <= 1) return false;
    // Only the original view is saved to aux; in the other views aux already holds it, and a
    // single channel is written back first.
    if (before == kViewOriginal) t.backupToAux();
    if (before == kViewSingle) writeBackSingle(s);
    for (int j = 1; j <= kMaxChannels - 1; ++j) {
        for (int r = 1; r <= t.nRows; ++r) {
            if (t.presentAux(r, j) && t.presentAux(r, j + 1)) {
                // Channel j becomes aux j minus aux j + 1 where both cells are present, and is
                // marked absent otherwise. Example: 5 and 3 give 2.
                t.obs(r, j) = t.obsAux(r, j) - t.obsAux(r, j + 1);
                t.present(r, j) = 1;
            } else {
                t.present(r, j) = 0;
            }
        }
    }
    // Differences of adjacent channels leave one fewer channel, and the selector is set to match.
    t.nChan = t.lastChan - 1;
    s.view.spinMax = t.lastChan - 1;
    s.view.spinValue = t.lastChan - 1;
    t.viewModeName = kViewDifferences;
    computeRanges(s);
    setCaption(s);
    return true;
}

bool showSingleChannel(State& s) {
    Table& t = s.table;
    if (t.viewModeName != kViewSingle && haveData(s)) {
        ViewState& v = s.view;
        v.singleChan = std::clamp(t.curChan, 1, kMaxChannels);
        // Only the original view is saved; coming from differences, aux already holds the
        // originals.
        if (t.viewModeName == kViewOriginal) t.backupToAux();
        copyChannel(t.cells, 1, t.aux, v.singleChan, t.nRows);
        t.curChan = 1;
        v.spinValue = 1;
        v.spinMax = 1;
        t.nChan = 1;
        t.viewModeName = kViewSingle;
        // The ranges follow the extracted channel even when the selector
        // already stood at 1 (its change would not have fired).
        computeRanges(s);
    }
    // The caption is rebuilt even when the view did not change.
    setCaption(s);
    return true;
}

}  // namespace zyt
