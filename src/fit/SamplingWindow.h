#pragma once
// The spectral window: the amplitude spectrum of the sampling alone,
//   W(f) = |sum_k w_k exp(2 pi i f t_k)| / sum_k w_k,
// 1 at f = 0 and wherever the times repeat in phase; its side peaks are
// the aliases that every signal of the data carries at f +- f_side.
#include <vector>

#include "fit/FrequencySeries.h"

namespace zyt {

// W at every grid frequency over both cores, with progress counting
// frequencies and Cancel (false when cancelled).
bool spectralWindow(const ChannelPoints& p, const FrequencyGrid& g, Reporter& rep,
                    std::vector<Extended>& w);

}  // namespace zyt
