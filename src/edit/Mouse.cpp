/*
 * Turns mouse input on the plot into changes of the shared State. A press picks the data point
 * nearest the pointer; with Ctrl it first deletes from the old cursor to that point. An Alt drag
 * draws a band whose corners are turned into times and values, and plain moves write the pointer's
 * time and value into two labels. The band lives in s.mouse, and updateSelection sets
 * selectionReady, which moveSelectionEdge requires. lineListEntry clears that flag after appending
 * the band, with a line-list entry, to a text file.
 */
#include "edit/Mouse.h"

#include <cmath>

#include "edit/PointEdits.h"
#include "io/Format.h"
#include "io/TextFile.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Squared pixel distances are taken in long long, so large offsets do not overflow int.
long long sq(long long d) {
    return d * d;
}

// Gives the squared screen distance from the pointer to row r of channel c, with plotX and panelY
// mapping time and value to pixels. Comparing squares gives the same order as comparing distances,
// so no square root is needed.
long long distanceTo(const State& s, int r, int c, int x, int y) {
    const Table& t = s.table;
    return sq(plotX(s.view, t.obs(r, kTimeCol)) - x) + sq(panelY(s, c, t.obs(r, c)) - y);
}

// The panel a pixel row belongs to: counting down from below the last panel,
// the first whose top is at or above the row; below the last panel the last.
int panelOfRow(const State& s, int y) {
    // With allInOne the loop never runs and every row belongs to panel 1. Example with three
    // panels whose tops are 100 and 200: y=150 fails 200<=150 and passes 100<=150, so the result
    // is panel 2; y=50 gives panel 1.
    const int n = std::clamp(s.table.nChan, 1, kMaxChannels);
    const int from = s.view.allInOne ? 1 : n;
    for (int c = from; c >= 2; --c)
        if (s.view.panelTop[std::size_t(c - 1)] <= y) return c;
    return 1;
}

void updateSelection(State& s, int x, int y) {
    MouseState& m = s.mouse;
    m.movingX = x;
    m.movingY = y;
    m.bandShown = true;
    const int left = std::min(m.fixedX, m.movingX), right = std::max(m.fixedX, m.movingX);
    // Pixel rows grow downward, so the larger row is the lower edge and the smaller row the upper
    // one. Each edge is read in the panel under its own row.
    const int lower = std::max(m.fixedY, m.movingY), upper = std::min(m.fixedY, m.movingY);
    // The values are cut toward zero at three decimals: 2.34567 becomes 2.345 and -1.2349 becomes
    // -1.234. The times below are cut to whole units.
    m.selY1 = std::trunc(valueAtY(s, panelOfRow(s, lower), lower) * 1000) / 1000;
    m.selY2 = std::trunc(valueAtY(s, panelOfRow(s, upper), upper) * 1000) / 1000;
    m.selX1 = std::trunc(timeAtX(s.view, left));
    m.selX2 = std::trunc(timeAtX(s.view, right));
    m.selectionReady = true;
    showSelection(s);
}

// Ctrl + press: from the cursor to the point under the pointer.
void deleteRange(State& s, int r0, int c0) {
    Table& t = s.table;
    const int r1 = t.curRow, c1 = t.curChan;
    int start;
    Extended tEnd;
    // r0 is the cursor before the press and r1 is the point just picked. When the old cursor comes
    // first, the range starts there and ends at the time under the pointer. Otherwise it starts at
    // the picked row and ends at the old cursor's time.
    if (r0 < r1) {
        start = r0;
        tEnd = timeAtX(s.view, s.mouse.mouseX);
    } else {
        start = r1;
        tEnd = t.obs(r0, kTimeCol);
    }
    t.curRow = start;
    // When the press lands in another channel, whole rows are removed. Within the same channel
    // only that channel's points are cleared.
    if (c1 != c0) {
        deleteRowRange(s, start, tEnd);
        return;
    }
    // Each step deletes one point (no row moves); the walk only goes
    // forward and ends when the cursor would fall back before the range.
    for (int guard = t.nRows + 1; guard > 0 && t.nRows > 0; --guard) {
        if (t.curRow < start || t.curRow > t.nRows) break;
        const Extended tc = t.obs(t.curRow, kTimeCol);
        if (!(tc <= tEnd) || !(tc <= s.view.xRight)) break;
        if (!t.present(t.curRow, t.curChan)) break;
        deletePoint(s);
    }
}

}  // namespace

void pickNearestPoint(State& s) {
    Table& t = s.table;
    const MouseState& m = s.mouse;
    t.curRow = s.view.viewFirst;
    t.curChan = 1;
    const int n = std::clamp(t.nChan, 0, kMaxChannels);
    if (t.nRows >= 1 && n >= 1) {
        const int first = std::max(s.view.viewFirst, 1), last = std::min(s.view.viewLast, t.nRows);
        // With panels only the panel under the pointer takes part; with one
        // panel every channel does (earlier channel and row win on a tie).
        int from = 1, to = n;
        if (!s.view.allInOne && n > 1) {
            from = to = 1;
            for (int k = n; k >= 2; --k) {
                // A strict < is used here, so a pointer exactly on a panel's top row counts toward
                // the panel above it. panelOfRow uses <= instead.
                if (s.view.panelTop[std::size_t(k - 1)] < m.mouseY) {
                    from = to = k;
                    break;
                }
            }
            t.curChan = from;
        }
        long long best = distanceTo(s, 1, from, m.mouseX, m.mouseY);
        for (int c = from; c <= to; ++c) {
            for (int r = first; r <= last; ++r) {
                if (!t.present(r, c)) continue;
                const long long d = distanceTo(s, r, c, m.mouseX, m.mouseY);
                if (d < best) {
                    best = d;
                    t.curRow = r;
                    t.curChan = c;
                }
            }
        }
    }
    // The caption is rebuilt on every pick, from the title, the file name, the view mode and the
    // unit.
    s.caption = std::string(kProgramTitle) + t.dataFileName + " " + t.viewModeName + t.unitName;
}

Effects mousePress(State& s, int x, int y, MouseButtons b) {
    if (!s.table.fileList) return kNothing;
    MouseState& m = s.mouse;
    m.mouseX = x;
    m.mouseY = y;
    // An Alt press only anchors both corners of the band at the pointer. The selection values are
    // filled in by a later move or release.
    if (b.alt) {
        m.fixedX = m.movingX = x;
        m.fixedY = m.movingY = y;
        m.bandShown = true;
        return kNothing;
    }
    Effects e;
    if (b.ctrl) {
        // The cursor is saved before the pick so that deleteRange gets both ends. The pick after
        // the deletion then puts the cursor on the nearest point that is left.
        const int r0 = s.table.curRow, c0 = s.table.curChan;
        pickNearestPoint(s);
        deleteRange(s, r0, c0);
        e = kPictureOnly;
    }
    pickNearestPoint(s);
    // The cursor flag is added to whatever the Ctrl branch returned, so a Ctrl press also redraws
    // the picture.
    e.cursor = true;
    return e;
}

Effects mouseMove(State& s, int x, int y, MouseButtons b) {
    // Nothing happens before a data file is named or while yScale is zero.
    if (s.table.dataFileName.empty() || s.view.yScale == 0) return kNothing;
    if (b.alt && b.left) {
        updateSelection(s, x, y);
        return kNothing;
    }
    const int c = panelOfRow(s, y);
    const char sep = s.table.decimalSep;
    s.view.label1 = fmtFixedPrec(timeAtX(s.view, x), 11, 5, sep);
    s.view.label2 = fmtFixedPrec(valueAtY(s, c, y), 15, 7, sep);
    return kNothing;
}

Effects mouseRelease(State& s, int x, int y, MouseButtons b) {
    // A release matters only when it ends an Alt drag. It sets the band's final corner and values.
    if (!s.table.fileList || !b.alt) return kNothing;
    updateSelection(s, x, y);
    return kNothing;
}

void showSelection(State& s) {
    const MouseState& m = s.mouse;
    const char sep = s.table.decimalSep;
    s.view.label8 = "x1=" + fmtGeneral(m.selX1, 15, sep) + " x2=" + fmtGeneral(m.selX2, 15, sep) +
                    " y1=" + fmtGeneral(m.selY1, 15, sep) + " y2=" + fmtGeneral(m.selY2, 15, sep);
}

Effects moveSelectionEdge(State& s, const std::string& arrow, bool shift) {
    MouseState& m = s.mouse;
    if (!m.selectionReady) return kNothing;
    if (arrow == "Left" || arrow == "Right") {
        // Left and Right move selX2 by one time unit, or selX1 with Shift. Up and Down move selY1
        // by 0.001, or selY2 with Shift. The sign follows uprightChannel(s, 1), so on an upright
        // channel Up adds 0.001. Pixels are mapped through panel 1.
        const int d = arrow == "Left" ? -1 : 1;
        Extended& edge = shift ? m.selX1 : m.selX2;
        edge += d;
        // These references bind to whichever of fixed and moving is leftmost, or uppermost below.
        // The moved edge is therefore written to the right pixel whichever way the band was
        // dragged.
        int& leftPx = m.fixedX <= m.movingX ? m.fixedX : m.movingX;
        int& rightPx = m.fixedX <= m.movingX ? m.movingX : m.fixedX;
        (shift ? leftPx : rightPx) = plotX(s.view, edge);
    } else {
        const bool up = arrow == "Up";
        const Extended step = (up == uprightChannel(s, 1)) ? 0.001L : -0.001L;
        Extended& edge = shift ? m.selY2 : m.selY1;
        edge += step;
        int& upperPx = m.fixedY <= m.movingY ? m.fixedY : m.movingY;
        int& lowerPx = m.fixedY <= m.movingY ? m.movingY : m.fixedY;
        (shift ? upperPx : lowerPx) = panelY(s, 1, edge);
    }
    showSelection(s);
    return kNothing;
}

int findLine(const std::vector<std::string>& items, const std::string& typed) {
    if (typed.empty()) return -1;
    // A blank is put in front so that the text must start a word: "Fe" becomes " Fe". The index of
    // the first item that contains it is returned, and -1 is returned for empty input or when
    // nothing matches.
    const std::string needle = typed.front() == ' ' ? typed : " " + typed;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].find(needle) != std::string::npos) return int(i);
    return -1;
}

Effects lineListEntry(State& s, const std::string& line, const std::string& folder) {
    MouseState& m = s.mouse;
    m.selectionReady = false;
    // The first 8 characters form a line of their own, and the rest of the line is reformatted
    // below.
    std::string text = line.substr(0, 8) + "\r\n";
    std::string rest = line.size() > 8 ? line.substr(8) : std::string();
    // The fields of the rest become comma-separated: a comma after every
    // word that a blank follows (the word itself is kept).
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        out.push_back(rest[i]);
        if (i + 2 < rest.size() && rest[i] != ' ' && rest[i + 1] == ' ') out.push_back(',');
    }
    // The larger value is always written first, whichever way the band was drawn.
    const Extended vmax = std::max(m.selY1, m.selY2), vmin = std::min(m.selY1, m.selY2);
    text += out + ", " + fmtF(m.selX1, 5, 0) + ", " + fmtF(m.selX2, 5, 0) + ", " +
            fmtF(vmax, 6, 3) + ", " + fmtF(vmin, 6, 3) + ", 1.0\r\n\r\n";
    // The folder is joined by plain concatenation, so it must end with a path separator. The text
    // is appended to ttt.dat.
    appendToFile(folder + "ttt.dat", text);
    return kPictureOnly;
}

}  // namespace zyt
