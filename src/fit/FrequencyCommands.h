#pragma once
// The frequency-analysis commands on the program's state: each reads its
// parameters by name (FrequencyFields.h; absent grid fields and degrees are
// the periodogram's), works on one channel's points, writes its table
// beside the data file (the data file's name without its extension plus
// "_peaks.dat", "_window.dat", "_pdm.dat", "_aov.dat" or "_freq.dat": one
// line per frequency, CR LF), tells its short results as memo lines and the
// status line, and leaves its spectrum for the spectrum view. Bad input or
// a channel that cannot be analysed throws IoError with the reason before
// anything is written; a cancelled command writes nothing, changes nothing
// and says so on the status line.
#include <string>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "fit/FrequencyFields.h"
#include "fit/PhaseBinning.h"
#include "fit/Prewhitening.h"
#include "fit/Significance.h"

namespace zyt {

struct PeaksParams : GridChoice {
    int count = 5;  // k
    int trend = 0, trig = 1;
    std::string validate() const;
};

struct FapParams : GridChoice {
    int trend = 0, trig = 1;
    bool bootstrap = false;
    int resamples = 1000;
    uint64_t seed = kBootstrapSeed;
    std::string validate() const;
};

// The grid an analysis runs on when its fields do not say: that of the
// last analysis, else the periodogram's, else one made for the data: periods
// 0.1 .. half the time span (at most 100), with as many steps as keep
// the phase step over the span at 0.1 cycle (at most 10,000,000).
GridChoice gridDefaults(const State& s);

// Readers of the named fields (throw IoError naming a field that does not
// convert, or a name that the command does not know).
PeaksParams readPeaksParams(const State& s, const FieldMap& f);
FapParams readFapParams(const State& s, const FieldMap& f);
PrewhitenParams readPrewhitenParams(const State& s, const FieldMap& f);
GridChoice readWindowParams(const State& s, const FieldMap& f);
PhaseBinParams readPhaseBinParams(const State& s, const FieldMap& f, BinStatistic which);

// The k highest periodogram peaks of a channel, refined, with amplitude and
// S/N; the periodogram into the view with Baluev's levels.
void peaksCommand(State& s, Reporter& rep, const PeaksParams& p);
// The false-alarm probability of the highest peak, Baluev's or bootstrap.
void fapCommand(State& s, Reporter& rep, const FapParams& p);
// Prewhitening: the table, the residuals as a new (loaded) channel, the
// model drawn over the channel. Returns what the caller must redraw.
Effects prewhitenCommand(State& s, Reporter& rep, const PrewhitenParams& p);
// The spectral window of the channel's sampling.
void windowSpectrumCommand(State& s, Reporter& rep, const GridChoice& p);
// PDM or AoV.
void phaseBinCommand(State& s, Reporter& rep, const PhaseBinParams& p);

// The table of the last periodogram run (its first value column) into the
// spectrum view with its highest peaks and, for one harmonic, Baluev's
// levels. False when there is no such table.
bool periodogramIntoView(State& s);

// The light elements' period becomes 1 / f (the Light elements dialog shows
// it, the settings file keeps it). False when f is not a positive number.
bool usePeakPeriod(State& s, Extended f);

// The view's marks and level lines: the k best extremes of the stored
// spectrum, and Baluev's levels for 10%, 1% and 0.1%.
inline constexpr int kViewMarks = 5;

}  // namespace zyt
