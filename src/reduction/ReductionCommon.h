#pragma once
// Small things the comparison-star commands share.
#include <algorithm>
#include <string>

#include "core/Effects.h"
#include "core/State.h"

namespace zyt {

// Values were rewritten: new ranges, the fitted curve is stale, a redraw.
inline constexpr Effects kValuesChanged{true, true, false, true, false};
inline constexpr const char* kCrLf = "\r\n";
// Rows handed to a worker thread at a time.
inline constexpr long long kRowChunk = 65536;

// The channels shown, 0..20.
inline int shownChannels(const Table& t) {
    return std::clamp(t.nChan, 0, kMaxChannels);
}

// The data file whose name the result files take: the Open dialog's.
inline std::string resultBase(const State& s) {
    return s.openDialogFileName.empty() ? s.table.dataFileName : s.openDialogFileName;
}

// compChan as a channel: 1..nChan. Otherwise `why` tells it.
inline bool comparisonIsShown(const State& s, std::string* why) {
    const int N = shownChannels(s.table);
    if (s.red.compChan >= 1 && s.red.compChan <= N) return true;
    *why = "Comparison star " + std::to_string(s.red.compChan) + " is not one of the channels 1.." +
           std::to_string(N);
    return false;
}

}  // namespace zyt
