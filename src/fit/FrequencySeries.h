#pragma once
// What the frequency analyses share: a channel's points as the fit uses
// them, the uniform frequency grid of the periodogram, and the periodogram
// statistic theta = 1 - S/S0 with the amplitude of the first harmonic over
// that grid or at any one frequency, computed by the periodogram's kernel
// (PeriodogramKernel.h) over both cores with progress and Cancel.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"
#include "fit/PeriodogramKernel.h"

namespace zyt {

// The used points of one channel: present, with a finite time and value,
// with a positive finite error when "use sigma" is on (weight 1/sigma^2,
// else 1), within the time window's rows when "used visible data" is on.
struct ChannelPoints {
    int channel = 0;
    std::vector<Extended> t, y, w;
    std::vector<int> rows;  // the table row of every point
    bool unitWeights = true;
    Extended t0 = 0;  // weighted mean time: the origin of the analyses
    std::size_t size() const { return t.size(); }
    Extended first() const;  // earliest and latest time
    Extended last() const;
    Extended span() const { return last() - first(); }
    // Weighted variance of the times, sum w (t - t0)^2 / sum w.
    Extended timeVariance() const;
};
ChannelPoints channelPoints(const State& s, int ch);

// The periodogram's grid: steps + 1 angular frequencies from 2 pi / pMax to
// 2 pi / pMin in equal steps (frequencies in cycles per time unit).
struct FrequencyGrid {
    Extended omegaMin = 0;
    Extended dOmega = 0;
    long long count = 0;
    Extended omega(long long i) const { return omegaMin + Extended(i) * dOmega; }
    Extended frequency(long long i) const;
    Extended fMin() const { return frequency(0); }
    Extended fMax() const { return frequency(count - 1); }
    // The grid index nearest to frequency f, clamped to the grid.
    long long nearest(Extended f) const;
};
// What is wrong with the grid's fields in words, "" when they are usable:
// periods positive and finite, pMin < pMax, 1 <= steps <= 100,000,000.
std::string gridProblem(Extended pMin, Extended pMax, long long steps);
FrequencyGrid periodGrid(Extended pMin, Extended pMax, long long steps);

// The channel and grid an analysis runs on (the grid as the periodogram's
// fields give it).
struct GridChoice {
    int channel = 1;
    Extended pMin = 0, pMax = 0;
    long long steps = 0;
    std::string validate() const;  // "" when usable
    FrequencyGrid grid() const { return periodGrid(pMin, pMax, steps); }
};

// Values on the points readied for the kernel: a trend of degree trendDeg
// (the floating mean for 0) plus `harmonics` harmonics, and S0, the sum of
// squared residuals of the trend alone.
struct SpectrumSeries {
    PgSeries ps;
    Extended s0 = 0;
};
SpectrumSeries spectrumSeries(const ChannelPoints& p, const std::vector<Extended>& y, int trendDeg,
                              int harmonics, const FrequencyGrid& g);

// theta and the amplitude at the grid's frequencies i0 .. i1 - 1 (a fit
// whose parameters are dependent counts as theta = 0, amplitude 0).
// Progress on `rep` counts frequencies from 0 to i1 - i0. False when the
// person cancelled.
struct GridSpectrum {
    std::vector<Extended> theta, amplitude;
};
bool gridSpectrum(const SpectrumSeries& ss, const FrequencyGrid& g, long long i0, long long i1,
                  Reporter& rep, GridSpectrum& out);

// theta and the amplitude at one angular frequency.
struct PointSpectrum {
    Extended theta = 0;
    Extended amplitude = 0;
};
PointSpectrum spectrumAt(const SpectrumSeries& ss, Extended omega);

// The person cancelled a frequency analysis; nothing was written.
struct FrequencyCancelled : std::runtime_error {
    FrequencyCancelled() : std::runtime_error("cancelled") {}
};

}  // namespace zyt
