#pragma once
// Rows of a table written as text: "time v v ~v", where '~' marks an absent
// cell whose value is still stored (as a deleted point keeps its value).
#include <sstream>
#include <string>
#include <vector>

#include "core/Table.h"

namespace zyt::test {

// Appends the rows after nRows; channels beyond a row's last value stay
// absent.
inline void appendRows(Table& t, const std::vector<std::string>& rows, int chans) {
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
}

}  // namespace zyt::test
