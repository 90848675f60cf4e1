/*
 * Appends to each row of the table the geometric mean G of the channels' theta/(1 - theta) ratios
 * and its back-transform G/(G + 1), then widens the shown channels over both results.
 */
#include "fit/GeometricMean.h"

#include <algorithm>
#include <cmath>

namespace zyt {

std::string geometricMean(State& s) {
    Table& t = s.table;
    if (!t.fileList || t.nRows == 0) return "No data";
    const int k = t.nChan;
    if (k < 1) return "No channel";
    if (k + 2 > kMaxChannels)
        return "geometric mean needs two free channels: at most " +
               std::to_string(kMaxChannels - 2) + " channels, not " + std::to_string(k);
    const int m = k + 1;
    const Extended e = 1 / Extended(k);
    // Example with k = 2 and thetas 0.5 and 0.75: the ratios are 1 and 3, so g = 3, G = sqrt(3) ≈
    // 1.732, and channel m gets 1.732/2.732 ≈ 0.634.
    for (int r = 1; r <= t.nRows; ++r) {
        Extended g = 1;
        for (int c = 1; c < m; ++c) {
            // theta is never below 0; a rounding below it counts as 0.
            const Extended th = std::max(t.obs(r, c), Extended(0));
            if (th >= 1) {
                g = 0;
                break;
            }
            g *= th / (1 - th);
        }
        const Extended G = std::pow(g, e);
        t.obs(r, m + 1) = G;
        t.obs(r, m) = G / (G + 1);
        t.present(r, m) = 1;
        t.present(r, m + 1) = 1;
    }
    t.nChan = m + 1;
    // Channels loaded beyond the ones shown stay loaded.
    t.lastChan = std::max(t.lastChan, t.nChan);
    return "";
}

}  // namespace zyt
