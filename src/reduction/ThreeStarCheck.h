#pragma once
// The three-star check: channels 1..6 hold V-C1, its error, V-C2, its error,
// C1-C2, its error. The report "_Run2.txt" checks that the three series
// agree and splits their scatter among the three stars; "_.dat" is the light
// curve of V that joins the V-C1 and V-C2 estimates weighted by their errors.
// compMag is the magnitude of C1. Both names are the data file's name
// without its extension plus the suffix.
#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "reduction/ComparisonDialog.h"

namespace zyt {

inline constexpr const char* kNeedSixColumnsText =
    "For this option, the data must have 6 columns, i.e.\nV-C1,+-,V-C2,+-,C1-C2,+-";
inline constexpr const char* kNoSixValuesText = "no row has all six values";

// The statistics use the rows whose six cells are present and non-zero.
// Per pair k (value d, error sigma): W = sum 1/sigma^2, M = weighted mean of
// d, v = weighted variance, C = mean sigma^2, H = n/W, P = sqrt(v/H/1e6).
// The stars' scatter: V (Q1+Q2-Q3)/2, C1 (Q1-Q2+Q3)/2, C2 (-Q1+Q2+Q3)/2 for
// Q = C and Q = H, each shown as sign(x) sqrt|x|. A square root of a
// negative sum is written "undefined". Light curve: per row with V-C1
// and/or V-C2 present, (x1/s1^2 + (x2 - M3)/s2^2) / (1/s1^2 + 1/s2^2) +
// compMag with the error 1/sqrt(sum of the weights); rows with error 0 are
// left out. Returns false (and writes nothing) when no row is usable.
bool threeStarCheck(State& s, Reporter& rep);

// "Run (V-C1,+-,V-C2,+-,c1-C2,+-)": fewer than six channels give a message;
// then, in the view "original data" with a file open, the comparison dialog
// and on OK the check. Changes nothing in the table.
Effects run2Command(State& s, Reporter& rep, const ComparisonDialogRunner& dialog);

}  // namespace zyt
