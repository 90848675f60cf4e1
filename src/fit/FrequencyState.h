#pragma once
// What the frequency analyses keep for the run: the last spectrum for the
// spectrum view (periodogram, spectral window, PDM, AoV), the frequencies
// of the last prewhitening with their errors and the model drawn over the
// channel, and the last false-alarm probabilities. Plain data.
#include <string>
#include <vector>

#include "core/Extended.h"

namespace zyt {

enum class SpectrumKind { none, periodogram, window, pdm, aov };

// A marked point of a spectrum: a peak (or the minimum of PDM).
struct SpectrumMark {
    Extended frequency = 0;
    Extended value = 0;
};

// A false-alarm level line: the statistic a peak must reach for this
// false-alarm probability.
struct FapLevel {
    Extended probability = 0;
    Extended value = 0;
};

struct SpectrumData {
    SpectrumKind kind = SpectrumKind::none;
    std::string title;      // what the view's caption says
    std::string valueName;  // "theta", "W", "Theta(PDM)", "Theta(AoV)"
    int channel = 0;
    std::vector<double> frequency, value;  // the grid and the statistic
    bool minimumIsBest = false;            // PDM: the period is at a minimum
    std::vector<SpectrumMark> marks;       // best first
    std::vector<FapLevel> fapLevels;
};

// One sinusoid of a multi-frequency model,
//   a sin(2 pi f (t - t0)) + b cos(2 pi f (t - t0)) = A sin(2 pi f (t - t0) + phi),
// with f a free parameter or locked to n1 f[base1] + n2 f[base2] (indices
// of earlier terms; base2 = -1 for a harmonic n1 f[base1]).
struct SineTerm {
    Extended frequency = 0;
    Extended a = 0, b = 0;
    int base1 = -1, n1 = 1;
    int base2 = -1, n2 = 0;
    bool locked() const { return base1 >= 0; }
};

// A polynomial trend in x = (t - t0 - mid) / half plus sinusoids, with the
// covariance of its parameters (row-major, params x params) in the order
// trend coefficients, free frequencies, then a and b of every term.
struct SineModel {
    Extended t0 = 0;
    Extended mid = 0, half = 1;
    std::vector<Extended> trend;  // coefficient of x^k
    std::vector<SineTerm> terms;
    std::vector<double> covariance;
    int params() const;
    int freeFrequencies() const;
};

// A frequency of the prewhitening table with both kinds of error: from the
// covariance of the simultaneous fit, and the analytic white-noise ones
//   sigma_f = sqrt(6) s / (pi sqrt(N) A T), sigma_A = sqrt(2/N) s,
//   sigma_phi = sigma_A / A (radians).
struct FoundFrequency {
    Extended frequency = 0, sigmaF = 0, whiteSigmaF = 0;
    Extended amplitude = 0, sigmaA = 0, whiteSigmaA = 0;
    Extended phase = 0, sigmaPhase = 0, whiteSigmaPhase = 0;  // radians, [0, 2 pi)
    Extended snr = 0;
    std::string lock;  // "" or how it is locked ("2f1", "f1+f2")
};

struct FrequencyState {
    SpectrumData spectrum;  // the spectrum view shows it
    bool viewShown = false;

    // The last prewhitening.
    int modelChannel = 0;
    std::string modelFile;  // the data file it belongs to
    bool curveOn = false;   // the model is drawn over its channel
    SineModel model;
    std::vector<FoundFrequency> found;
    Extended residualSigma = 0;
    std::string tableName;

    // The grid of the last analysis, the next one's default.
    Extended gridPMin = 0, gridPMax = 0;
    long long gridSteps = 0;

    // The last false-alarm probabilities (-1: not computed).
    Extended fapBaluev = -1;
    Extended fapBootstrap = -1;
};

}  // namespace zyt
