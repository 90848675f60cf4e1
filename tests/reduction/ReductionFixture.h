#pragma once
// A table for the reduction tests, written as rows of text, with its data
// file name in a fresh folder (the result files land beside it).
#include <memory>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"
#include "support/TableRows.h"
#include "support/TempDir.h"

namespace zyt::test {

// The variable and two comparison stars: with two comparison stars the
// weights stay 1/2; means 12.2333, 11.1 and 13.1, so m(i) = (a2 + a3)/2 =
// -0.1, 0.05, 0.05 and every number of the files can be worked out by hand.
inline const std::vector<std::string> kSmall = {
    "1.5 12.0 11.0 13.0",
    "2.5 12.5 11.2 13.1",
    "3.5 12.2 11.1 13.2",
};

struct ReductionFixture {
    TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;

    // Rows "time v v ~v" ('~' marks an absent cell, whose value is still
    // stored). Channel 1 is marked (the variable), the others are
    // comparison channels, and star 2 of magnitude 0 is the comparison star,
    // as after opening a file.
    void load(const std::vector<std::string>& rows, int chans,
              const std::string& name = "star.dat") {
        Table& t = s->table;
        t.nChan = t.lastChan = chans;
        t.dataFileName = s->openDialogFileName = dir.file(name);
        t.fileList = std::vector<std::string>{t.dataFileName};
        t.settingsPath = dir.file("zyt.ini");
        t.decimalSep = '.';
        s->red.compChan = 2;
        s->red.compMag = 0;
        for (int c = 1; c <= chans; ++c) t.chanUnmarked[std::size_t(c)] = c == 1 ? 0 : 1;
        appendRows(t, rows, chans);
        t.curRow = t.curChan = 1;
    }
    std::string read(const std::string& name) const { return readFile(dir.file(name)); }
    bool has(const std::string& name) const { return exists(dir.file(name)); }
};

}  // namespace zyt::test
