#pragma once
// The artificial comparison star: a weighted mean of the comparison
// channels (those left unmarked, chanUnmarked = 1) whose weights follow from
// each star's own scatter; the light curve against it, the single-star
// reduction, and RUN, which chains the dialog, the weights, the light curve
// and the zero point.
//
// Result files are named after the Open dialog's file name with a suffix
// before its last point ("_lc", "_stat", "fin"); numbers in F/I formats with
// a point, lines ending CR LF.
#include <string>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "reduction/ComparisonDialog.h"

namespace zyt {

inline constexpr const char* kNoCompleteRowsText = "number of non-zero lines=0";
inline constexpr const char* kSingleComparisonText =
    "No multiple comparison stars.\n\rUse Reduction->Correct for Comparison";
inline constexpr const char* kNoScatterText = "comparison stars have no scatter";

enum class WeightStatus {
    Done,              // weights, statistics, "_lc" and "_stat" written
    NoCompleteRows,    // "number of non-zero lines=0"; nothing changed
    SingleComparison,  // one comparison channel: means taken, no files
    NoScatter,         // the weights summed to 0: no files
    TooManyChannels,   // more than 19 channels shown: nothing done
    BadComparison,     // compChan is not a shown channel: nothing done
    Cancelled,         // stopped by the person: nothing changed
};

// The weight determination on the complete rows (every channel 1..nChan
// present). With a(i,ch) the values centred on their means over those rows,
// and 41 rounds of
//   w(ch) = compWeight[ch] / W   (W = sum over the comparison channels; when
//           W = 0 every channel counts with 1),
//   m(i)  = sum w(ch) a(i,ch),   S(ch) = sum over rows (a(i,ch) - m(i))^2,
//   starSigma = sqrt(S/n / (1 - w)) (0 when w = 1),
//   meanCompErrByStar = sqrt(S/n / (1/w - 1)) (sqrt(S/n) when w is 0 or 1),
//   next compWeight = 1 / starSigma^2 for a comparison channel with
//           starSigma > 0, else 0,
//   meanCompSigma = sqrt(sum v(i) / n) / sqrt(nCompStars - 1),
// the weights are normalised to sum 1; starMag[ch] = chanMean[ch] -
// chanMean[compChan] + compMag. Messages as in WeightStatus. The table is
// not changed.
WeightStatus determineWeights(State& s, Reporter& rep);

// "&Weight Determination": the above, then the check mark of the menu item
// and the weight table as memo lines.
void weightDeterminationCommand(State& s, Reporter& rep);

// The weight table: one line per channel (number, comparison or not,
// compWeight, starSigma, starMag, meanCompErrByStar) and meanCompSigma.
void reportWeightTable(const State& s, Reporter& rep);

// "&Light curve": every row minus the weighted mean m of its present,
// non-zero comparison cells (centred on chanMean); "fin" written alongside.
// Absent cells become 0 (still absent); a present result of exactly 0 is
// stored as 1e-50. False when nothing was changed (a message said why, or
// the person cancelled).
bool lightCurve(State& s, Reporter& rep);
Effects lightCurveCommand(State& s, Reporter& rep);

// "&Correct for comparison": every present cell of a row shifted by
// compMag minus the row's comparison value; the comparison cell becomes
// compMag + 1e-50. A row without its comparison value cannot be reduced:
// its cells become absent (values kept). The undo list is emptied.
Effects correctForComparison(State& s, Reporter& rep);

// "&RUN": in the view "original data" with a file open: the dialog; on OK
// the settings file, the weights, the light curve and the zero point
// (present cells + compMag - chanMean[compChan]).
Effects runCommand(State& s, Reporter& rep, const ComparisonDialogRunner& dialog);

// "&Set comparison": with a file open the dialog and the settings file; then
// in every case the menu caption.
Effects setComparisonCommand(State& s, const ComparisonDialogRunner& dialog);

// True in the view "original data" with a data file open: RUN, Run3 and the
// three-star check act only then.
bool reductionAllowed(const State& s);

// The dialog's part shared by RUN, Run3 and the three-star check: caption,
// preparation, the dialog, and on OK the settings file. `go` is false on
// Cancel and when OK refused the input (the dialog's caption then reads
// "!!! Bad magnitude !!!" and a message says that nothing was reduced);
// `effects` is what the dialog's OK changed (a reversal of the signs).
struct ComparisonAsked {
    bool go = false;
    Effects effects;
};
ComparisonAsked askComparison(State& s, Reporter& rep, const ComparisonDialogRunner& dialog);

}  // namespace zyt
