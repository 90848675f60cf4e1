#pragma once
// "Run    m*(x,+-)": the artificial comparison star of data whose channels
// come in pairs, magnitude x of star k in channel 2k-1 and its error sigma
// in channel 2k. compChan is the number of the main comparison star here;
// star k is a comparison star when both its channels are unmarked.
//
// First pass, each star against the main comparison c (weights
// g = 1/(sigma_c^2 + sigma_k^2) of d = x_k - x_c): D_k = weighted mean of d
// and its scatter. Second pass, every row: m* = x_c + sum g (x_k - x_c - D_k)
// / S with g = 1/sigma_k^2 over the comparison stars present, S = sum g;
// each star becomes x_k - m* + compMag with the error sqrt(sigma_k^2 + 1/S),
// and m* and 1/sqrt(S) are appended as a marked pair while there is room.
// The report and the reduced rows go to the "_stat2" file.
#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "reduction/ComparisonDialog.h"

namespace zyt {

inline constexpr const char* kNoComparisonPairsText = "No channels marked as Comparison";
inline constexpr const char* kSimultaneousText = "Simultaneous \"comparison\" data only";
inline constexpr const char* kAllDataText = "All non-zero data without restrictions";

// The reduction itself, on the current compChan and compMag. A star's value
// is used where its magnitude and error cells are present and the error is
// positive. With "Use All Simultaneous" the first pass skips every row in
// which a comparison star lacks a value or an error. A row without any
// usable comparison star is dropped; the kept rows move up, and a star
// without a value in a kept row has both cells absent there. The undo list
// is emptied (its values belong to the rows as they were).
Effects reduceErrorPairs(State& s, Reporter& rep);

// The menu command: in the view "original data" with a file open, the
// comparison dialog; on OK the settings file and the reduction.
Effects run3Command(State& s, Reporter& rep, const ComparisonDialogRunner& dialog);

// "Use All Simultaneous": toggles its check mark.
void toggleSimultaneous(State& s);

}  // namespace zyt
