#pragma once
// Multi-frequency prewhitening. Starting from the trend alone, repeat:
//   1. the periodogram (trend plus one sinusoid) of the residuals over the grid;
//   2. its highest peak, refined to the exact maximum of theta;
//   3. with "lock harmonics", a peak within 1/T (T the time span) of n f_i
//      (n = 2..20) or n1 f_i + n2 f_j (|n1| + |n2| <= 3: f_i +- f_j,
//      2 f_i +- f_j, ...) of the free frequencies found so far becomes that
//      combination, whose frequency follows f_i and f_j, unless the model
//      with it free fits better beyond chance (F test, p < 0.001);
//   4. every frequency, amplitude and phase with the trend refitted together
//      by Levenberg-Marquardt, started from the linear solution;
//   5. the S/N of the new sinusoid: its amplitude over the mean amplitude of
//      the new residuals' spectrum within +-1 cycle per time unit;
// until `count` frequencies are in or the next one's S/N is below `snr`
// (it is then left out). A peak within 0.5/T of a frequency already in the
// model is not resolved from it and ends the search as well.
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "fit/SineFit.h"

namespace zyt {

struct PrewhitenParams : GridChoice {
    int count = 10;    // at most this many frequencies
    Extended snr = 4;  // the least S/N of a frequency taken in
    int trend = 0;     // degree of the polynomial trend
    bool lockHarmonics = true;
    std::string validate() const;  // "" when usable
};

struct PrewhitenOutcome {
    SineFit fit;
    std::vector<FoundFrequency> found;  // S/N against the final residuals
    std::vector<Extended> residuals;    // at every point
    std::vector<Extended> firstSpectrum;  // theta of the data (less the trend) over the grid
    // Why the search ended before `count`: "" (it did not), or the reason
    // with the next peak's frequency and S/N.
    std::string stop;
    Extended nextFrequency = 0, nextSnr = 0;
};

// Throws FrequencyCancelled when the person cancels, IoError when the
// points are too few for the trend.
PrewhitenOutcome prewhiten(const ChannelPoints& p, const PrewhitenParams& params, Reporter& rep);

// The combination of the model's free frequencies that f is, within tol:
// a term locked to it, or a free term (base1 = -1) when none is that near.
SineTerm lockedTerm(const SineModel& m, Extended f, Extended tol, Extended fMax);

}  // namespace zyt
