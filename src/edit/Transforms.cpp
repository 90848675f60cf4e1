/*
 * Rewrites the observation table in place for menu and dialog commands: row filters that keep
 * complete rows, arithmetic on channel values, time-axis transforms, the channel split, the sigma
 * filter and the channel marks. Each command works on s.table, and the time transforms also on
 * s.view's window. Each returns an Effects value that tells the caller what to recompute and
 * redraw. Rows run 1..nRows and the time sits in kTimeCol. Commands that drop rows go through
 * completeRows and keepRows, and those that reorder times re-sort with sortByTime.
 */
#include "edit/Transforms.h"

#include <cmath>

#include "core/CompleteRows.h"
#include "io/DataReader.h"
#include "io/NumberParse.h"

namespace zyt {
namespace {

constexpr Effects kValuesChanged{true, true, false, true};       // ranges, fit off, picture
constexpr Effects kValuesChangedWindow{true, true, true, true};  // ... and the visible window

// Both helpers cap a channel count at kMaxChannels for use as a loop bound: lastChan for the
// loaded channels, nChan for the shown ones.
int lastChanCol(const Table& t) {
    return std::min(t.lastChan, kMaxChannels);
}
int nChanCol(const Table& t) {
    return std::min(t.nChan, kMaxChannels);
}
bool cursorChannelValid(const Table& t) {
    return t.curChan >= 1 && t.curChan <= kMaxChannels;
}

// The window shows the same rows after 1/x or -x reversed their order.
Effects reverseTimeAndSort(State& s, Extended (*f)(Extended)) {
    // f must reverse the order of the times, as 1/x does on positive times and -x does on all. The
    // old last visible row then holds the smallest new time, so it becomes xLeft. E.g. times 1, 2,
    // 4 with rows 1..3 visible and f = 1/x give 1, 0.5, 0.25, so xLeft = 0.25 and xRight = 1. The
    // ends are read before sortByTime, while the row numbers still point at the old rows.
    Table& t = s.table;
    for (int r = 1; r <= t.nRows; ++r) t.obs(r, kTimeCol) = f(t.obs(r, kTimeCol));
    if (t.nRows >= 1) {
        const int last = std::clamp(s.view.viewLast, 1, t.nRows);
        const int first = std::clamp(s.view.viewFirst, 1, t.nRows);
        s.view.xLeft = t.obs(last, kTimeCol);
        s.view.xRight = t.obs(first, kTimeCol);
    }
    sortByTime(t);
    // The span comes from the new ends, 0.75 in the example above.
    s.view.xSpan = s.view.xRight - s.view.xLeft;
    return kPictureOnly;
}

}  // namespace

Effects removeLinesWithZero(State& s) {
    Table& t = s.table;
    // Emptied because undo entries name row numbers, and the compaction below changes them.
    t.undo.clear();
    const std::vector<int> keep = completeRows(t);
    s.red.nCompleteRows = int(keep.size());
    const int nc = nChanCol(t);
    // Copies each kept row, its values and presence flags from kTimeCol up to the capped nChan,
    // into obsAux row i+1. obsAux rows 1..k then mirror the table after keepRows, and noteUsed
    // records each row written.
    for (std::size_t i = 0; i < keep.size(); ++i) {
        const int to = int(i) + 1;
        t.aux.noteUsed(to);
        for (int c = kTimeCol; c <= nc; ++c) {
            t.obsAux(to, c) = t.obs(keep[i], c);
            t.presentAux(to, c) = t.present(keep[i], c);
        }
    }
    keepRows(t, keep);
    // A cursor below the new last row moves to it; with no complete row left this is row 0.
    if (t.curRow > t.nRows) t.curRow = t.nRows;
    return kRangesAndPicture;
}

Effects leaveOnlyCompleteSets(State& s) {
    Table& t = s.table;
    const std::vector<int> keep = completeRows(t);
    // Undo entries are renumbered through the same keep list, whereas removeLinesWithZero empties
    // the stack.
    remapUndo(t, keep);
    keepRows(t, keep);
    if (t.curRow > t.nRows) t.curRow = t.nRows;
    return kRangesAndPicture;
}

Effects zeroIsBadPoint(State& s) {
    Table& t = s.table;
    // Only exact zeros are affected; the value itself is kept, and a cell that is already absent
    // stays absent.
    for (int c = 1; c <= lastChanCol(t); ++c)
        for (int r = 1; r <= t.nRows; ++r)
            if (t.obs(r, c) == 0) t.present(r, c) = 0;
    return kRangesAndPicture;
}

Effects inverseSign(State& s) {
    Table& t = s.table;
    for (int c = 1; c <= lastChanCol(t); ++c)
        for (int r = 1; r <= t.nRows; ++r) t.obs(r, c) = -t.obs(r, c);
    return kRangesAndPicture;
}

Effects addOneFromCursor(State& s, int delta, bool toStart) {
    Table& t = s.table;
    // The cursor must lie in the table and on a channel up to lastChan, else nothing changes but
    // the redraw is still requested. E.g. curRow 5 of 8 with toStart false adds delta to rows
    // 5..8.
    if (t.curRow >= 1 && t.curRow <= t.nRows && t.curChan >= 1 && t.curChan <= t.lastChan) {
        const int from = toStart ? 1 : t.curRow;
        const int to = toStart ? t.curRow : t.nRows;
        for (int r = from; r <= to; ++r) t.obs(r, t.curChan) += delta;
    }
    return kRangesAndPicture;
}

Effects magToIntensity(State& s) {
    Table& t = s.table;
    // Without a valid cursor channel nothing changes, yet the same effects are returned. Every
    // row, present or not, is converted: v = 2.5 gives 0.1 and v = 0 gives 1.
    if (!cursorChannelValid(t)) return kValuesChanged;
    for (int r = 1; r <= t.nRows; ++r)
        t.obs(r, t.curChan) = std::pow(10.0L, -0.4L * t.obs(r, t.curChan));
    return kValuesChanged;
}

Effects intensityToMag(State& s) {
    Table& t = s.table;
    if (!cursorChannelValid(t)) return kValuesChanged;
    for (int r = 1; r <= t.nRows; ++r) {
        Extended& v = t.obs(r, t.curChan);
        // Values of 0 or below have no logarithm: they stay as they are and only lose their
        // presence flag. Example: v = 100 gives -5.
        if (v > 0)
            v = -2.5L * std::log10(v);
        else
            t.present(r, t.curChan) = 0;
    }
    return kValuesChanged;
}

namespace {
template <class F>
void eachChosenChannel(Table& t, bool all, F&& f) {
    if (all) {
        for (int c = 1; c <= nChanCol(t); ++c) f(c);
    } else if (cursorChannelValid(t)) {
        f(t.curChan);
    }
}
}  // namespace

Effects lgChannels(State& s, bool allChannels) {
    Table& t = s.table;
    eachChosenChannel(t, allChannels, [&](int c) {
        for (int r = 1; r <= t.nRows; ++r) {
            // Absent cells and values of 0 or below become absent with their value left. Present
            // positive values become lg v, e.g. 1000 gives 3.
            if (t.present(r, c) && t.obs(r, c) > 0)
                t.obs(r, c) = std::log10(t.obs(r, c));
            else
                t.present(r, c) = 0;
        }
    });
    return kValuesChangedWindow;
}

Effects pow10Channels(State& s, bool allChannels) {
    Table& t = s.table;
    eachChosenChannel(t, allChannels, [&](int c) {
        for (int r = 1; r <= t.nRows; ++r)
            if (t.present(r, c)) t.obs(r, c) = std::pow(10.0L, t.obs(r, c));
    });
    return kValuesChangedWindow;
}

std::optional<LinearTransform> acceptLinearTransform(LinearTransformFields& f, char decimalSep,
                                                     std::string* whyNot) {
    // The fields are rewritten in place, so the dialog keeps the normalized text even when parsing
    // then fails.
    for (std::string* e : {&f.edit1, &f.edit2, &f.edit3, &f.edit4})
        for (char& ch : *e)
            if (ch == '.' || ch == ',') ch = decimalSep;
    auto refuse = [&](const std::string& why) -> std::optional<LinearTransform> {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    };
    const auto a = parseNumber(f.edit1, decimalSep);
    const auto b = parseNumber(f.edit2, decimalSep);
    const auto c = parseNumber(f.edit3, decimalSep);
    const auto k = parseInteger(f.edit4);
    // The fields are checked in order, so the message names the first one that fails.
    if (!a) return refuse("a \"" + f.edit1 + "\" is not a number");
    if (!b) return refuse("b \"" + f.edit2 + "\" is not a number");
    if (!c) return refuse("c \"" + f.edit3 + "\" is not a number");
    if (!k) return refuse("k \"" + f.edit4 + "\" is not a whole number");
    if (*k < 0 || *k > kMaxChannels) return refuse("k must name a column 0..20");
    return LinearTransform{*a, *b, *c, int(*k), f.checkBox1, f.checkBox2};
}

Effects linearTransform(State& s, const LinearTransform& p) {
    Table& t = s.table;
    // T is the target column, either the cursor channel or the time column. E.g. a = 1, b = 2, c =
    // 0 turn 3 into 7.
    const int T = p.currentChannel ? t.curChan : kTimeCol;
    // An out-of-range column changes nothing, but the caller still gets the recompute and redraw
    // effects.
    if (T < 0 || T > kMaxChannels || p.k < 0 || p.k > kMaxChannels) return kRangesAndPicture;
    auto apply = [&](int r) {
        // Both inputs are read before the write. So with k equal to T the old value is used twice:
        // y := (b + c) y + a.
        const Extended old = t.obs(r, T);
        const Extended second = t.obs(r, p.k);
        t.obs(r, T) = p.b * old + p.a + p.c * second;
    };
    if (p.allRows) {
        for (int r = 1; r <= t.nRows; ++r) apply(r);
    } else if (t.curRow >= 1 && t.curRow <= t.nRows) {
        apply(t.curRow);
    }
    return kRangesAndPicture;
}

Effects splitChannelBySignal(State& s, Reporter& rep, Extended boundary) {
    Table& t = s.table;
    // Without a loaded data file the split does nothing.
    if (t.dataFileName.empty()) return kNothing;
    // Every loaded channel above the split one moves up, the hidden ones
    // beyond the selector too, so that none is overwritten.
    const int top = std::max(t.nChan, t.lastChan);
    if (top >= kMaxChannels) {
        rep.message("no free channel for the split");
        return kNothing;
    }
    if (t.curChan < 1 || t.curChan > t.nChan) return kNothing;
    const int cur = t.curChan;
    // Shifts from the top down, so each column is copied before its own source is overwritten. The
    // mark and inversion flags travel with the channel.
    for (int c = top; c >= cur + 1; --c) {
        for (int r = 1; r <= t.nRows; ++r) {
            t.obs(r, c + 1) = t.obs(r, c);
            t.present(r, c + 1) = t.present(r, c);
        }
        t.chanUnmarked[std::size_t(c + 1)] = t.chanUnmarked[std::size_t(c)];
        t.chanInvertY[std::size_t(c + 1)] = t.chanInvertY[std::size_t(c)];
    }
    // The new channel cur+1 starts with the flags of the split channel.
    t.chanUnmarked[std::size_t(cur + 1)] = t.chanUnmarked[std::size_t(cur)];
    t.chanInvertY[std::size_t(cur + 1)] = t.chanInvertY[std::size_t(cur)];
    t.nChan += 1;
    // The new channel is a loaded one: merges, sorts and saves carry it.
    t.lastChan = top + 1;
    // Example with boundary 10: a value 12 in cur moves to cur+1 and becomes absent in cur. A
    // value 8 stays in cur, and cur+1 is absent in that row. The comparison ignores presence, and
    // the presence flag moves along with the value.
    for (int r = 1; r <= t.nRows; ++r) {
        if (t.obs(r, cur) > boundary) {
            t.obs(r, cur + 1) = t.obs(r, cur);
            t.present(r, cur + 1) = t.present(r, cur);
            t.present(r, cur) = 0;
        } else {
            t.present(r, cur + 1) = 0;
        }
    }
    return Effects{true, false, true, true};
}

Effects dayToCycle(State& s) {
    // Zero times are left at 0 instead of being inverted.
    return reverseTimeAndSort(s, [](Extended x) { return x != 0 ? 1 / x : x; });
}

Effects negateTime(State& s) {
    return reverseTimeAndSort(s, [](Extended x) { return -x; });
}

Effects lgTime(State& s) {
    Table& t = s.table;
    for (int r = 1; r <= t.nRows; ++r)
        if (t.obs(r, kTimeCol) > 0) t.obs(r, kTimeCol) = std::log10(t.obs(r, kTimeCol));
    // The logarithm changes the time range, so the window is reset to the table's times.
    setTimeWindowToTable(s);
    return kValuesChangedWindow;
}

Effects nsvsTime(State& s) {
    Table& t = s.table;
    for (int r = 1; r <= t.nRows; ++r) t.obs(r, kTimeCol) += 50000.5L;
    return kNothing;
}

Effects swapTimeAndFirst(State& s) {
    Table& t = s.table;
    // Only values are swapped; the presence flags stay in their columns. The new times are
    // unordered, so the rows are re-sorted and the window is reset.
    for (int r = 1; r <= t.nRows; ++r) std::swap(t.obs(r, kTimeCol), t.obs(r, 1));
    sortByTime(t);
    setTimeWindowToTable(s);
    return kRangesAndPicture;
}

Effects markAll(State& s) {
    // In chanUnmarked, 0 means the channel is marked and 1 that it is unmarked.
    for (int c = 1; c <= nChanCol(s.table); ++c) s.table.chanUnmarked[std::size_t(c)] = 0;
    return kPictureOnly;
}

Effects unmarkAll(State& s) {
    for (int c = 1; c <= nChanCol(s.table); ++c) s.table.chanUnmarked[std::size_t(c)] = 1;
    return kPictureOnly;
}

Effects invertMarks(State& s) {
    for (int c = 1; c <= nChanCol(s.table); ++c) {
        uint8_t& m = s.table.chanUnmarked[std::size_t(c)];
        m = m ? 0 : 1;
    }
    return kPictureOnly;
}

Effects toggleLinesForUnmarked(State& s) {
    s.view.linesForUnmarked = !s.view.linesForUnmarked;
    return kNothing;
}

Effects sigmaFilter(State& s, std::string limitText) {
    Table& t = s.table;
    for (char& ch : limitText)
        if (ch == '.' || ch == ',') ch = t.decimalSep;
    // The normalized text is stored in the dialog field before parsing, so it is kept even if it
    // is not a number.
    s.editDialogs.form37Edit1 = limitText;
    const auto limit = parseNumber(limitText, t.decimalSep);
    // If the text is not a number or there is no error layout, every flag stays as it was.
    if (!limit || t.errRows.empty()) return kNothing;
    // Both loops are also bounded by the error table's size, so rows or channels beyond it are not
    // filtered.
    const int chans = std::min(t.lastChan, t.errRows.cols);
    const int rows = std::min(t.nRows, t.errRows.rows);
    for (int k = 1; k <= chans; ++k)
        for (int r = 1; r <= rows; ++r)
            if (*limit > Extended(t.errRows.at(r, k))) t.present(r, k) = 0;
    return kNothing;
}

}  // namespace zyt
