/*
 * plotFileHeader gives the fixed pen and frame lines. savePlotFile appends one plotter line per
 * row of each channel to a buffer that is passed to SafeFile as it grows, and reports progress
 * once per channel. The file is committed only after every channel has been written.
 */
#include "plot/PlotFile.h"

#include <algorithm>

#include "io/Format.h"
#include "io/TextFile.h"

namespace zyt {

std::string plotFileHeader() {
    const std::string lo = fmtE23(0.3L), hi = fmtE23(2.7L);
    std::string h = " sp 2 \r\n";
    h += " MA " + lo + " " + lo + "\r\n";
    h += " PA " + hi + " " + lo + "\r\n";
    h += " PA " + hi + " " + hi + "\r\n";
    h += " PA " + lo + " " + hi + "\r\n";
    h += " PA " + lo + " " + lo + "\r\n";
    h += " c:\\t\\grapher\\roman.sym\r\n";
    return h;
}

std::optional<std::string> savePlotFile(State& s, Reporter& rep, const std::string& chosen) {
    const Table& t = s.table;
    if (!t.fileList) return std::nullopt;
    const std::string name = chosen + ".dat";
    s.writer.saveFileName = name;
    // A negative channel count writes only the header, and counts above kMaxChannels are cut
    // there.
    const int n = std::clamp(t.nChan, 0, kMaxChannels);
    SafeFile f(name);
    std::string buf = plotFileHeader();
    ProgressScope scope(rep, "Saving the plt file", n);
    const Extended* time = t.cells.column(kTimeCol);
    for (int ch = 1; ch <= n; ++ch) {
        const Extended* val = t.cells.column(ch);
        // Rows are numbered from 1, and each channel's symbols take their x from the time column.
        for (int r = 1; r <= t.nRows; ++r) {
            buf += "ps  ";
            appendF(buf, time[r], 11, 5);
            buf += ' ';
            appendF(buf, val[r], 8, 4);
            buf += "  0.1  0  \"*\"\r\n";
            f.flushIfLarge(buf);
        }
        // A cancel between channels returns before commit, so the name never receives a partial
        // file.
        if (scope.step(ch)) return std::nullopt;
    }
    f.write(buf);
    f.commit();
    return name;
}

}  // namespace zyt
