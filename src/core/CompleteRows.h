#pragma once
// The complete rows of the table: those whose cells of every shown channel
// 1..nChan are present (with nChan = 0 every row is complete). Both the
// row filters of the table and the comparison-star reductions select rows
// this way, so the rule lives here, below both.
#include <vector>

#include "core/Table.h"

namespace zyt {

// Numbers of the complete rows among 1..nRows, ascending. Linear in
// nRows * nChan; reads the flag columns one after the other.
std::vector<int> completeRows(const Table& t);

}  // namespace zyt
