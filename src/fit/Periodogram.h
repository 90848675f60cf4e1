#pragma once
// The periodogram: for every test frequency of a uniform grid from 1/P_max
// to 1/P_min, the least-squares fit of the channel by a polynomial trend of
// degree pgTrendDeg plus a trigonometric polynomial of pgTrigDeg harmonics
// (with every option of the fit model as it stands), and
//   theta = 1 - S(omega) / S0,
// S0 being the weighted sum of squared residuals of the trend alone: the
// share of the trend-subtracted variance that the periodic terms explain.
//
// A run writes the table (frequency, then theta of every fitted channel, a
// line per frequency, E23 numbers) and its one-line ".p" header. Batch mode
// runs over the nights listed in the dialog and combines them into
// "period.dat", which it then opens as the data.
//
// The numbers are those of the least-squares engine run at every frequency;
// see PeriodogramKernel.h for how they are computed faster.
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// The data file's name without its extension: everything before the last
// '.' of the file name itself (a '.' in a folder name is no extension).
std::string withoutExtension(const std::string& path);
// The text before the first blank, or the whole text.
std::string firstWord(const std::string& line);
// base + "p" + trend + "t" + trig + ".dat", and the header: the same with ".p".
std::string periodogramTableName(const std::string& base, int trend, int trig);
std::string periodogramHeaderName(const std::string& base, int trend, int trig);

inline constexpr const char* kCombinedPeriodogram = "period.dat";

// A local maximum of theta.
struct PgPeak {
    Extended frequency = 0;  // cycles per time unit
    Extended theta = 0;
};

// What one run did.
struct PgRunResult {
    int channels = 0;                        // fitted channels: 1, or 1..nChan
    std::vector<std::vector<PgPeak>> peaks;  // per channel, highest first (up to 5)
    std::string tableName;
};

// The batch sums of every frequency row: sum of w*theta and w*theta^2,
// minimum and maximum of theta, with w = S0 of each night.
struct PgBatchSums {
    std::vector<Extended> sumW, sumW2, minTheta, maxTheta;
    Extended weight = 0;
    void reset(long long rows);
};

// A channel the run cannot fit at all (too few points for the model, a
// singular trend fit); batch mode skips such a night.
struct PgUnfitChannel : IoError {
    using IoError::IoError;
};

// Thrown when the person cancelled a run.
struct PeriodogramCancelled : std::runtime_error {
    PeriodogramCancelled() : std::runtime_error("cancelled") {}
};

// One run on the table as it stands, with s.pg's grid and degrees; the
// files are pgTableName and pgHeaderName (set by the caller). Fills the
// working values of s.pgRun, leaves the fit model as it was and fitOn
// clear. A channel that cannot be fitted (too few points for the model, a
// singular trend fit) throws IoError with the reason before anything is
// written. `progressBase` counts the fits done before this run, for the
// progress of a batch. With `batch`, the theta of the last fitted channel
// is accumulated with the weight S0 of channel 1. Throws
// PeriodogramCancelled; the files are then left as they were.
PgRunResult runPeriodogram(State& s, Reporter& rep, long long progressBase = 0,
                           PgBatchSums* batch = nullptr);

// "periodogram" after its dialog closed with OK: writes the settings file,
// then one run on the table or, in batch mode, a run per night and
// "period.dat", opened as the new data. Results a person wants to see (the
// highest peaks) are memo lines, the outcome is on the status line. A
// cancelled run leaves no table under its final name and the state as it
// was. Returns true when "period.dat" was opened (the window redraws then).
bool periodogramCommand(State& s, Reporter& rep);

// The period.dat line of one frequency row (frequency with `decimals`
// decimals in decimals + 2 characters, then sigma, mean - sigma, mean +
// sigma, minimum, maximum and mean of theta).
std::string combinedLine(Extended frequency, int decimals, const PgBatchSums& sums, long long row);
// Decimals that resolve a grid step of `step` cycles per time unit:
// max(0, -floor(log10(step))) + 2.
int frequencyDecimals(Extended step);

}  // namespace zyt
