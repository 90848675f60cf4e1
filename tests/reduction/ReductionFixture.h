#pragma once
// A table for the reduction tests, written as rows of text, with its data
// file name in a fresh folder (the result files land beside it).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"
#include "support/TempDir.h"

namespace zyt::test {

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
        for (const std::string& row : rows) {
            const int r = ++t.nRows;
            t.noteRowUsed(r);
            std::istringstream in(row);
            std::string w;
            in >> w;
            t.obs(r, kTimeCol) = std::stold(w);
            for (int c = 1; c <= chans && in >> w; ++c) {
                const bool absent = w[0] == '~';
                t.obs(r, c) = std::stold(absent ? w.substr(1) : w);
                t.present(r, c) = !absent;
            }
        }
        t.curRow = t.curChan = 1;
    }
    std::string read(const std::string& name) const { return readFile(dir.file(name)); }
    bool has(const std::string& name) const { return exists(dir.file(name)); }
};

}  // namespace zyt::test
