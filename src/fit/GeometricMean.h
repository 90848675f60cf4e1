#pragma once
// "geometric mean" of the Period menu: combines the channels of a
// multi-channel periodogram. With k = nChan channels of theta values and
// m = k + 1, every row gets
//   G = (prod_c theta_c / (1 - theta_c))^(1/k)   (0 when a theta is >= 1)
// in channel m + 1 and G / (G + 1) in channel m, both present; theta/(1 -
// theta) is the ratio of explained to unexplained variance of a channel.
#include <string>

#include "core/State.h"

namespace zyt {

// Writes the two channels after the shown ones and shows them (nChan =
// k + 2; lastChan is raised to it when lower). Returns "" when done, else why nothing changed: no
// table, or more than 18 channels (the two results would overwrite data).
std::string geometricMean(State& s);

}  // namespace zyt
