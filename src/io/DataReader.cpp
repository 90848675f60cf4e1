/*
 * Loads observation files into the shared table. Open and Add Channel put a file's value columns
 * into new channels after those already held, while Add Data appends its lines as new rows under
 * channels from 1 on. Both paths run readRows, which turns each data line into a row: the time
 * goes into the time column and the values into consecutive channels with presence flags. Then
 * applyCompanion clears flags from the file's ".log" companion. The commands then sort by time,
 * set the view's time window and merge equal times. openData first resets the comparison star and
 * loads the settings of the first file's folder.
 */
#include "io/DataReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Errors.h"
#include "io/Format.h"
#include "io/KeyedSettings.h"
#include "io/LineTokenizer.h"
#include "io/Settings.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

// A line counts as data when its first character could start a number or is a blank; lines that
// begin with a letter or a tab are skipped by readRows without a message.
bool isDataLine(std::string_view line) {
    if (line.empty()) return false;
    const char c = line[0];
    return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == ' ' || c == '+' || c == '-';
}

enum class ReadMode { NewChannels, AddData };

struct ReadOutcome {
    int firstNewRow = 0;  // N + 1
    bool single = true;   // no value landed in a channel
};

// Each data file's flags are in its own companion: its name + ".log".
std::string companionName(const std::string& dataFile) {
    return dataFile + ".log";
}

// Lines that are not data lines are skipped silently, but a file that gave
// no row at all (binary, a wrong file) is said.
std::string noDataText(const std::string& file) {
    return "File \"" + file + "\" holds no data line that could be read";
}

std::string rowLimitText(const std::string& file) {
    return "File \"" + file + "\": the table holds at most " + std::to_string(kRowCapacity) +
           " rows; the lines after that were not read";
}

std::string notFiniteText(const std::string& file, long line) {
    return "File \"" + file + "\", line " + std::to_string(line) +
           ": a number too large to hold was read as an absent value (a time as a line not "
           "read)";
}

std::string columnLimitText(const std::string& file) {
    return "File \"" + file + "\": at most " + std::to_string(kMaxChannels) +
           " channels can be held; the columns beyond channel " + std::to_string(kMaxChannels) +
           " were not read";
}

// Reads the data lines of one file as new rows. `first` is the channel of the
// first value column; `afterAbsentTime` the column an "r" in the time
// position sends the following values to.
ReadOutcome readRows(State& s, Reporter& rep, LineReader& in, const std::string& fileName,
                     ReadMode mode, int first, int afterAbsentTime) {
    Table& t = s.table;
    ReadOutcome out;
    out.firstNewRow = t.nRows + 1;
    const char point = t.decimalSep;
    std::string buf;
    bool rowLimitSaid = false, colLimitSaid = false, notFiniteSaid = false;
    std::string_view raw;
    while (in.next(raw)) {
        if (!isDataLine(raw)) continue;
        // The capacity is checked before a row is taken, so at most kRowCapacity rows exist; the
        // first line beyond it stops the whole file.
        if (t.nRows >= kRowCapacity) {
            if (!rowLimitSaid) rep.message(rowLimitText(fileName));
            rowLimitSaid = true;
            break;
        }
        // Rows are 1-based, so the new row's index is the incremented count; its flags are cleared
        // so that only this line's values mark cells present.
        const int r = ++t.nRows;
        t.noteRowUsed(r);
        for (int c = kSpareCol; c <= kMaxChannels; ++c) t.present(r, c) = 0;

        buf.assign(raw.data(), raw.size());
        for (char& ch : buf) {
            if (ch == '.' || ch == ',')
                ch = point;
            else if (ch == '\t' && mode == ReadMode::NewChannels)
                ch = ' ';
        }
        int k = 0;  // 0 = the time is still to come
        bool overflow = false, notFinite = false, badTime = false;
        tokenizeLine(buf, point, [&](const LineField& f) {
            // A number beyond the range of the type reads as infinity; it
            // never enters the table (a time drops its line).
            const bool finite = f.absent || std::isfinite(f.value);
            notFinite = notFinite || !finite;
            // The first token is the time. An absent time sends the values to afterAbsentTime
            // instead of first; a time that is not finite is stored as 0 and marks the line for
            // dropping.
            if (k == 0) {
                if (f.absent) {
                    k = afterAbsentTime;
                } else {
                    t.obs(r, kTimeCol) = finite ? f.value : 0;
                    badTime = !finite;
                    k = first;
                }
                return;
            }
            // Once k passes kMaxChannels it is no longer advanced, so every further token of the
            // line is dropped.
            if (k > kMaxChannels) {
                overflow = true;
                return;
            }
            // k advances even for an absent or infinite value, so later values keep their columns:
            // with first = 3, a time, an absent field and 12.1 leave channel 3 absent and put 12.1
            // in channel 4.
            if (!f.absent && finite) {
                t.obs(r, k) = f.value;
                t.present(r, k) = 1;
            }
            ++k;
            out.single = false;
        });
        if (overflow && !colLimitSaid) {
            rep.message(columnLimitText(fileName));
            colLimitSaid = true;
        }
        if (notFinite && !notFiniteSaid) {
            rep.message(notFiniteText(fileName, in.lineNumber()));
            notFiniteSaid = true;
        }
        // A line with no token, or with a non-finite time, gives its row back; the count is
        // decremented, so the next data line reuses the same index.
        if (k == 0 || badTime) {
            for (int c = 1; c <= kMaxChannels; ++c) t.present(r, c) = 0;
            --t.nRows;  // not even a time was read
            continue;
        }
        // k - 1 is the last channel the line reached: first = 3 with two values leaves k = 5, so
        // lastChan becomes at least 4.
        if (k - 1 > t.lastChan) t.lastChan = std::min(k - 1, kMaxChannels);
    }
    return out;
}

// The ".log" companion of the file just read, consumed from its beginning
// for the new rows and channels first..lastChan. A '0' makes the cell
// absent. It can only take away: a cell that got no value from its line stays
// absent, and cells beyond the companion's end keep what their line gave.
// A companion that does not hold one flag per cell is said, naming both files.
void applyCompanion(State& s, Reporter& rep, const std::string& fileName, int firstRow,
                    int firstChan, const std::optional<std::string>& flags) {
    if (!flags) return;
    Table& t = s.table;
    std::size_t pos = 0;
    // Flags are consumed row by row, channels firstChan..lastChan within each row: with 2 new rows
    // over channels 3..4, "1101" clears only the second row's channel 3.
    for (int r = firstRow; r <= t.nRows && pos < flags->size(); ++r) {
        for (int c = firstChan; c <= t.lastChan && pos < flags->size(); ++c) {
            if ((*flags)[pos++] == '0') t.present(r, c) = 0;
        }
    }
    const std::size_t rows = std::size_t(std::max(t.nRows - firstRow + 1, 0));
    const std::size_t chans = std::size_t(std::max(t.lastChan - firstChan + 1, 0));
    const std::size_t cells = rows * chans;
    if (flags->size() == cells) return;
    std::string text = "File \"" + companionName(fileName) + "\" holds " +
                       std::to_string(flags->size()) + " flags for the " + std::to_string(cells) +
                       " values read from \"" + fileName + "\"";
    text += flags->size() < cells ? "; the values without a flag keep what their lines gave"
                                  : "; the flags beyond them were not used";
    rep.message(text);
}

std::string withoutLastChar(const std::string& s) {
    return s.empty() ? s : s.substr(0, s.size() - 1);
}

// The errors kept by packing are discarded, not moved back into channels.
void switchErrorModeOff(State& s) {
    s.menu.evenchanneliserror1 = false;
    s.menu.errorbar1Enabled = false;
    s.menu.errorbar1 = false;
    s.table.errRows.clear();
}

void resetForNewTable(State& s) {
    Table& t = s.table;
    t.nRows = 0;
    t.lastChan = 0;
    t.nChan = 0;
    t.undo.clear();
    t.clearAllFlags();
}

}  // namespace

// Rows 1 and nRows hold the extreme times only after sortByTime; with no rows both ends read row
// 1, giving a span of 0.
void setTimeWindowToTable(State& s) {
    const Table& t = s.table;
    s.view.xLeft = t.obs(1, kTimeCol);
    s.view.xRight = t.obs(std::max(t.nRows, 1), kTimeCol);
    s.view.xSpan = s.view.xRight - s.view.xLeft;
}

std::string setComparisonCaption(const State& s) {
    return "&Set Comparison (m_" + std::to_string(s.red.compChan) + "=" +
           fmtFixedPrec(s.red.compMag, 5, 2) + ")";
}

std::optional<std::string> readCompanion(const std::string& dataFile) {
    const std::string log = companionName(dataFile);
    if (!fileExists(log)) return std::nullopt;
    return readWholeFile(log);
}

void addchanel(State& s, Reporter& rep, const std::string& fileName) {
    if (fileName.empty()) {
        s.table.addFileName.clear();
        return;
    }
    LineReader in(fileName);  // an unreadable file ends the command before anything changes
    addchanelFrom(s, rep, fileName, in, readCompanion(fileName));
}

void addchanelFrom(State& s, Reporter& rep, const std::string& fileName, LineReader& in,
                   const std::optional<std::string>& flags) {
    // The name and caption change before the channel limit is checked, so they are set even when
    // the file is not read.
    Table& t = s.table;
    t.addFileName = fileName;
    s.caption = titleText(t);
    if (t.nChan >= kMaxChannels) {
        rep.message(columnLimitText(fileName));
        return;
    }

    // The file's first column becomes channel F, one past those held; lastChan is set to F so that
    // a file holding only times still owns channel F.
    t.nChan += 1;
    t.lastChan = t.nChan;
    const int F = t.nChan;
    const int N = t.nRows;
    for (int r = 1; r <= N; ++r) t.present(r, F) = 0;

    const ReadOutcome rd = readRows(s, rep, in, fileName, ReadMode::NewChannels, F, F);
    const int m = t.nRows - N;
    if (m == 0) rep.message(noDataText(fileName));

    applyCompanion(s, rep, fileName, N + 1, F, flags);

    // Each channel this file added starts unmarked and not inverted, except channel 1 of a fresh
    // table.
    for (int c = F; c <= t.lastChan; ++c) {
        t.chanUnmarked[std::size_t(c)] = 1;
        t.chanInvertY[std::size_t(c)] = 0;
    }
    if (F == 1) t.chanUnmarked[1] = 0;
    t.nChan = t.lastChan;

    if (rd.single) {
        // A single column holds values, not times: value i goes to row i.
        for (int i = 1; i <= m; ++i) {
            const Extended v = t.obs(N + i, kTimeCol);
            t.obs(i, F) = v;
            t.present(i, F) = 1;
            if (i > N) t.obs(i, kTimeCol) = Extended(i);
        }
        t.nRows = std::max(m, N);
    }
}

void readAddDataFile(State& s, Reporter& rep, const std::string& fileName) {
    if (fileName.empty()) {
        s.table.addFileName.clear();
        return;
    }
    LineReader in(fileName);
    readAddDataFrom(s, rep, fileName, in, readCompanion(fileName));
}

void readAddDataFrom(State& s, Reporter& rep, const std::string& fileName, LineReader& in,
                     const std::optional<std::string>& flags) {
    Table& t = s.table;
    t.addFileName = fileName;
    s.caption = titleText(t);
    const int N = t.nRows;
    // Values start at channel 1; a line whose time is absent puts its values from channel nChan
    // on.
    const ReadOutcome rd = readRows(s, rep, in, fileName, ReadMode::AddData, 1, t.nChan);
    if (t.nRows == N) rep.message(noDataText(fileName));
    // The companion covers the new rows over channels 1..lastChan, the table's whole width.
    applyCompanion(s, rep, fileName, N + 1, 1, flags);
    t.nChan = t.lastChan;
    // A file of bare numbers keeps each number as its row's time and copies it into channel 1.
    if (rd.single) {
        for (int r = N + 1; r <= t.nRows; ++r) {
            t.obs(r, 1) = t.obs(r, kTimeCol);
            t.present(r, 1) = 1;
        }
        if (t.nRows > N && t.lastChan < 1) t.lastChan = t.nChan = 1;
    }
}

// The caller sets openAsk: 1 takes the files from chosen and starts a new table; any other value
// uses fileList as it stands.
bool openData(State& s, Reporter& rep, const std::vector<std::string>& chosen) {
    Table& t = s.table;
    // 1. The comparison star is reset even when the dialog is cancelled.
    t.dataFileName.clear();
    s.red.compChan = 2;
    s.red.compMag = 0;
    s.fields["TForm16.SpinEdit1"] = "2";
    s.menu.redSetCompCaption = setComparisonCaption(s);

    // 2.-3. The files.
    if (s.openAsk == 1) {
        if (chosen.empty()) return false;
        t.fileList = chosen;
        s.openDialogFileName = chosen.front();
    }
    if (!t.fileList || t.fileList->empty()) return false;

    // 4.-6. Names and settings.
    t.dataFileName = t.fileList->front();
    t.bangFileName = withoutLastChar(t.dataFileName) + "!";
    t.settingsPath = folderOf(t.dataFileName) + "zyt.ini";
    loadini(s);
    s.menu.fasecur1 = false;
    if (s.red.runMeanMaxGap == 0) {
        s.red.runMeanMaxGap = 0.5L;
        s.red.runMeanN = 8;
    }

    // 7. A new table.
    if (s.openAsk == 1) {
        resetForNewTable(s);
        t.magMode = 1;
        t.unitName = " magnitude ";
        switchErrorModeOff(s);
    }

    // 8. Title.
    t.viewModeName = "original data";
    s.caption = titleText(t);
    s.appTitle = bareName(t.dataFileName);

    // 9.-11. Read, sort, join.
    const std::vector<std::string> files = *t.fileList;
    for (const std::string& name : files) addchanel(s, rep, name);
    loadTimeStandard(s);
    sortByTime(t);
    setTimeWindowToTable(s);
    if (files.size() > 1) mergeEqualTimes(t);

    // 12.
    s.menu.mag1 = false;
    t.curRow = 1;
    t.curChan = 1;
    t.nChan = t.lastChan;
    s.view.spinMax = s.view.spinValue = std::max(t.lastChan, 1);
    return true;
}

// The table is emptied and error mode left here, so openData, with openAsk 0, skips its own reset
// and keeps magMode and unitName.
bool openWithoutDialog(State& s, Reporter& rep, std::vector<std::string> files) {
    s.table.fileList = std::move(files);
    s.openDialogFileName = s.table.fileList->empty() ? "" : s.table.fileList->front();
    resetForNewTable(s);
    switchErrorModeOff(s);
    s.openAsk = 0;
    return openData(s, rep, {});
}

bool openCommand(State& s, Reporter& rep, const std::vector<std::string>& chosen) {
    s.openAsk = 1;
    return openData(s, rep, chosen);
}

bool reloadCommand(State& s, Reporter& rep) {
    if (!s.table.fileList) return false;
    return openWithoutDialog(s, rep, *s.table.fileList);
}

bool addDataCommand(State& s, Reporter& rep, const std::vector<std::string>& chosen) {
    if (chosen.empty()) return false;
    Table& t = s.table;
    t.fileList = chosen;  // Open and Add Data share the dialog and its list
    s.openDialogFileName = chosen.front();
    t.addedFilesText.clear();
    // Undo is cleared on failure too, since an earlier file's rows may already be appended.
    try {
        for (const std::string& name : chosen) readAddDataFile(s, rep, name);
    } catch (...) {
        t.undo.clear();
        throw;
    }
    t.undo.clear();
    for (const std::string& name : chosen) t.addedFilesText += " " + name;
    sortByTime(t);
    setTimeWindowToTable(s);
    t.nChan = t.lastChan;
    s.view.spinMax = s.view.spinValue = std::max(t.lastChan, 1);
    mergeEqualTimes(t);
    return true;
}

bool addChannelCommand(State& s, Reporter& rep, const std::string& chosen) {
    Table& t = s.table;
    if (!t.fileList || chosen.empty()) return false;
    // Old rows lose any flag above nChan, because addchanelFrom clears only channel F for them,
    // and a file with more columns would raise lastChan over stale cells.
    for (int r = 1; r <= t.nRows; ++r)
        for (int c = t.nChan + 1; c <= kMaxChannels; ++c) t.present(r, c) = 0;
    t.undo.clear();
    addchanel(s, rep, chosen);
    sortByTime(t);
    setTimeWindowToTable(s);
    t.nChan = t.lastChan;
    s.view.spinMax = s.view.spinValue = std::max(t.lastChan, 1);
    mergeEqualTimes(t);
    return true;
}

}  // namespace zyt
