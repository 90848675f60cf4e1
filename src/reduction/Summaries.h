#pragma once
// The commands of the summary overlays: the dialogs "Running mean" (TForm18)
// and "Change number of intervals" (TForm22), the on/off commands
// "Mean(histogram)" and "line interval" with their keys G and L, and the
// saves "save histogram" and "save line" (channel 1, one line per group or
// interval of at least 2 points, E23 numbers, CR LF).
#include <functional>
#include <optional>
#include <string>

#include "core/Effects.h"
#include "core/State.h"

namespace zyt {

// ---- "Running mean" (TForm18): Edit1 "Number of points", Edit2 "Maximal
// interval". Their texts live in State::fields as "TForm18.Edit1/2".
struct RunningMeanParams {
    int n = 8;
    Extended maxGap = 1;
};
// Ok: every ',' and '.' of the interval becomes decimalSep; the number of
// points must be a whole number above 1 and the interval a number above 0.
// The interval is kept with double precision. Nothing, and the reason, when
// refused (the dialog then stays open).
std::optional<RunningMeanParams> acceptRunningMean(const std::string& points, std::string& interval,
                                                   char decimalSep, std::string* whyNot = nullptr);
// The fields as "Mean(histogram)" fills them before showing the dialog:
// runMeanN and runMeanMaxGap with up to 15 significant digits.
void fillRunningMeanFields(State& s);

// ---- "Change number of intervals" (TForm22): Edit1 "number of intervals",
// "90" until changed. Its text is not refilled when the dialog shows.
std::string intervalsFieldText(const State& s);
void setIntervalsFieldText(State& s, const std::string& text);
// Ok: a whole number above 0, or nothing and the reason.
std::optional<int> acceptIntervals(const std::string& text, std::string* whyNot = nullptr);

// Shows a dialog; returns what Ok accepted, or nothing for Cancel.
using RunningMeanAsk = std::function<std::optional<RunningMeanParams>()>;
using IntervalsAsk = std::function<std::optional<int>()>;

// "Mean(histogram)": switches the mean overlay off, or asks for its
// parameters and switches it on when the dialog closes with Ok; after the
// dialog (Ok or Cancel) the settings file is written. The plot is redrawn.
Effects meanHistogramCommand(State& s, const RunningMeanAsk& ask);
// "line interval": the same for the line overlay and nIntervals.
Effects lineIntervalCommand(State& s, const IntervalsAsk& ask);

// The files. histogramText: mid time, mean, error of the mean, standard
// deviation, span, each E23, separated by a blank. lineText: middle, level,
// its error, value at the upper end, value at the lower end, slope, each E23
// followed by a blank, then the number of points.
std::string histogramText(const State& s);
std::string lineText(const State& s);
// "save histogram" / "save line": nothing (false) while the overlay is off;
// "save line" first sets nIntervals to 90 when it is 0. The file is written
// whole or not at all; a write failure throws IoError naming it.
bool saveHistogramCommand(State& s, const std::string& fileName);
bool saveLineCommand(State& s, const std::string& fileName);

}  // namespace zyt
