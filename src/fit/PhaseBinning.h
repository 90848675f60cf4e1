#pragma once
// Periodograms for signals far from a sinusoid, from the values folded with
// each test frequency f of the grid (phase = frac(f (t - t_first))) and
// grouped into phase bins. y is taken relative to its mean; every point
// weighs the same.
//
// Phase dispersion minimisation (Stellingwerf): `bins` bins of width
// 1/bins, each repeated `covers` times shifted by 1/(bins covers), so that
// every point lies in `covers` of the M = bins covers bins. With n_j, s_j^2
// the count and sample variance of bin j,
//   s^2 = sum_j (n_j - 1) s_j^2 / sum_j (n_j - 1)   (bins with n_j >= 1)
//   Theta = s^2 / sigma^2,  sigma^2 = sum (y - mean)^2 / (N - 1).
// Theta is near 1 for a wrong period and smallest at the true one.
//
// Analysis of variance (Schwarzenberg-Czerny): `bins` bins of width
// 1/bins; with r the bins holding points,
//   s1 = sum_j n_j (mean_j - mean)^2,  s2 = sum (y - mean_j)^2,
//   Theta = (s1 / (r - 1)) / (s2 / (N - r)),
// Fisher-Snedecor distributed with (r - 1, N - r) degrees of freedom for
// pure noise, and largest at the true period.
#include <string>
#include <vector>

#include "fit/FrequencySeries.h"

namespace zyt {

enum class BinStatistic { pdm, aov };

struct PhaseBinParams : GridChoice {
    BinStatistic statistic = BinStatistic::pdm;
    int bins = 10;
    int covers = 2;                // PDM only
    std::string validate() const;  // "" when usable
};

// Theta at every grid frequency over both cores, with progress counting
// frequencies and Cancel (false when cancelled). Throws IoError when the
// points are too few (fewer than bins + 1) or all equal.
bool phaseBinSpectrum(const ChannelPoints& p, const PhaseBinParams& params, const FrequencyGrid& g,
                      Reporter& rep, std::vector<Extended>& theta);

// Whether the period is twice the one found: a trigonometric series of
// K = bins / 2 harmonics of f (1 to 4) against one of 2K harmonics of f / 2
// (the same harmonics of f plus the odd ones of f / 2, which only unequal
// half cycles need), both with a floating mean and the points' weights.
// F measures the variance the odd harmonics explain,
//   F = ((S1 - S2) / 2K) / (S2 / (N - 1 - 4K)),
// S1, S2 the weighted sums of squared residuals; p is its upper tail with
// (2K, N - 1 - 4K) degrees of freedom. A small p says the two half cycles
// differ, as do the unequal minima of an eclipsing binary whose best PDM
// period is half its orbital one. A smooth series, unlike phase bins, does
// not take the slope across an eclipse's bin for scatter, so a small
// difference of depth shows.
struct DoubledPeriod {
    Extended f = 0;  // f / 2
    Extended F = 0, p = 1;
    int dof1 = 0, dof2 = 0;
    bool usable = false;  // enough points and bins for the test
};
DoubledPeriod doubledPeriodTest(const ChannelPoints& p, Extended f, int bins);

}  // namespace zyt
