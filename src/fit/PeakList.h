#pragma once
// Peaks of a spectrum: the highest local maxima over the grid, each refined
// to the exact maximum of theta between its grid neighbours, and their
// signal-to-noise ratio against the residual amplitude spectrum.
#include <vector>

#include "fit/FrequencySeries.h"

namespace zyt {

// Grid indices of the k best local extremes of v, best first: maxima (a
// value above its left neighbour and not below its right one; the ends
// count with their one neighbour), or minima with `minima`. Non-finite
// values are never extremes. An extreme within `minGap` indices of a
// better one taken is the same peak split by noise and is passed over.
std::vector<long long> bestExtremes(const std::vector<Extended>& v, int k, bool minima = false,
                                    long long minGap = 0);

// The grid steps within which two extremes are one peak: half the
// frequency resolution 1/T of points spanning T (0 without a span).
long long resolutionGap(const FrequencyGrid& g, Extended span);

// The frequency (cycles per time unit) of the largest theta between the
// grid neighbours of index i, by golden-section search with parabolic
// steps (Brent) to a width of 1e-9 grid steps; `at` receives theta and the
// amplitude there.
Extended refinePeak(const SpectrumSeries& ss, const FrequencyGrid& g, long long i,
                    PointSpectrum* at);

// The mean of amp over the grid frequencies within f - halfWidth ..
// f + halfWidth; 0 when none lies there. `amp` holds the grid's frequencies
// from index i0 on.
Extended meanAmplitudeNear(const std::vector<Extended>& amp, const FrequencyGrid& g, long long i0,
                           Extended f, Extended halfWidth);

// The half-width of the noise box around a frequency: 1 cycle per time unit.
inline constexpr Extended kNoiseHalfWidth = 1;

}  // namespace zyt
