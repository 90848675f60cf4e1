#pragma once
// A small observation table for the reduction tests: rows of a time and
// channel values, with absent cells given as NaN in the rows.
#include <cmath>
#include <memory>
#include <vector>

#include "core/State.h"

namespace zyt::test {

// One row: time, then the channels (NaN = absent).
using Row = std::vector<double>;

inline std::unique_ptr<State> stateWith(const std::vector<Row>& rows) {
    auto s = std::make_unique<State>();
    Table& t = s->table;
    t.fileList = std::vector<std::string>{"fixture.dat"};
    t.dataFileName = "fixture.dat";
    t.nRows = int(rows.size());
    const int nChan = rows.empty() ? 0 : int(rows.front().size()) - 1;
    t.lastChan = t.nChan = nChan;
    s->view.spinMax = s->view.spinValue = std::max(nChan, 1);
    for (int r = 1; r <= t.nRows; ++r) {
        const Row& row = rows[std::size_t(r - 1)];
        t.noteRowUsed(r);
        t.obs(r, kTimeCol) = row[0];
        for (int c = 1; c <= nChan; ++c) {
            const double v = row[std::size_t(c)];
            t.present(r, c) = !std::isnan(v);
            t.obs(r, c) = std::isnan(v) ? 0 : v;
        }
    }
    t.curRow = t.curChan = 1;
    return s;
}

inline constexpr double kAbsent = NAN;

}  // namespace zyt::test
