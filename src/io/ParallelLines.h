#pragma once
// Writing a result file of many lines on both cores: the lines are made in
// blocks by the worker threads and written in their order, a batch of
// blocks at a time, so the memory held stays small whatever the file's size.
#include <functional>
#include <string>

#include "core/Reporter.h"
#include "io/TextFile.h"

namespace zyt {

// Appends to `text` the lines of items [begin, end), in order. It runs on a
// worker thread: it may read shared data but write only to `text`.
using LineBlockFormatter = std::function<void(long long begin, long long end, std::string& text)>;

// Writes the lines of items [0, n) to `out`. With a scope, its progress
// counts the items written (offset by `progressBase`) and a cancel stops the
// writing: then false is returned and the file must not be committed.
bool writeLinesInParallel(SafeFile& out, long long n, const LineBlockFormatter& format,
                          ProgressScope* scope = nullptr, long long progressBase = 0);

}  // namespace zyt
