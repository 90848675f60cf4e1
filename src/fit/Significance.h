#pragma once
// The false-alarm probability of the highest periodogram peak.
//
// Analytic (Baluev 2008, the normalisation theta = 1 - S/S0 of a trend of
// d_H parameters against the trend plus one sinusoid, d_K = d_H + 2): for N
// points, N_H = N - d_H, N_K = N - d_K,
//   single frequency   P1(theta) = (1 - theta)^(N_K / 2)
//   upcrossings        tau(theta) = gamma_H W (1 - theta)^((N_K - 1) / 2) sqrt(N_H theta / 2)
//   gamma_H = sqrt(2 / N_H) Gamma(N_H / 2) / Gamma((N_H - 1) / 2)
//   W = f_max sqrt(4 pi D_t), D_t the weighted variance of the times,
//       f_max the grid's highest frequency (cycles per time unit)
//   FAP = 1 - (1 - P1) exp(-tau).
// Bootstrap: the values (with their weights) drawn with replacement onto
// the same times, the periodogram of every draw over the same grid, and
// the share of draws whose highest theta reaches the observed one.
#include <cstdint>
#include <vector>

#include "fit/FrequencySeries.h"

namespace zyt {

struct BaluevInput {
    long long points = 0;     // N
    int trendParams = 1;      // d_H: trend degree + 1
    Extended timeVariance = 0;  // D_t
    Extended fMax = 0;        // highest frequency of the grid
};

// What keeps the approximation from applying, "" when it does (N_K > 1,
// D_t > 0, f_max > 0).
std::string baluevProblem(const BaluevInput& in);
// The false-alarm probability of a peak theta in [0, 1].
Extended baluevFap(Extended theta, const BaluevInput& in);
// The theta a peak must reach for the false-alarm probability p (0 < p < 1).
Extended baluevLevel(Extended p, const BaluevInput& in);

struct BootstrapResult {
    int resamples = 0;
    int reached = 0;           // draws whose highest theta >= the observed
    Extended fap = 0;          // reached / resamples
    Extended observedMax = 0;  // the observed highest theta on the grid
};

// `resamples` draws from the generator seeded with `seed` (the same seed
// gives the same draws whatever the number of threads); the periodograms
// run over both cores with progress counting draws and Cancel. False when
// cancelled.
bool bootstrapFap(const ChannelPoints& p, int trendDeg, int harmonics, const FrequencyGrid& g,
                  Extended observedMax, int resamples, uint64_t seed, Reporter& rep,
                  BootstrapResult& out);

inline constexpr uint64_t kBootstrapSeed = 20080401;

// The upper tail P(X > F) of Fisher-Snedecor's distribution with (d1, d2)
// degrees of freedom.
Extended fisherTail(Extended F, Extended d1, Extended d2);

}  // namespace zyt
