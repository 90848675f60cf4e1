#pragma once
// Light elements and the folded (phase) table.
//
// The light elements give the time of the extremum of cycle E as
// T_E = T0 + P*E + Q*E^2. cycleOf inverts this for a time t: with
// E0 = (t - T0)/P it is E0 when Q = 0, otherwise the root of
// Q E^2 + P E = t - T0 near E0, (sqrt(1 + x) - 1) / (2Q/P) with
// x = 4Q(t - T0)/P^2, taken from the series of sqrt(1 + x) - 1 up to x^9
// when |x| <= 0.035. For 1 + x < 0 (a negative Q and a time beyond the
// turning point of the ephemeris) there is no cycle number: the result is NaN.
// phaseOf is the fractional part of the cycle number, in [0, 1) (a tiny
// negative fraction can round up to 1).
//
// The doubled phase table: for n observations, row r <= n holds the phase
// phi_r as its time and the observation time in its spare cell; row n + r
// is a copy of row r (every channel, every flag) at phi_r - 1 when
// phi_r > 0.5, else at phi_r + 1. So phases -0.5..1.5 are covered and every
// observation is there twice. The backup table and the error table are
// folded the same way, so that the data views and the error bars stay with
// their rows.
#include <string>

#include "core/State.h"

namespace zyt {

Extended cycleOf(const LightElements& le, Extended t);
Extended phaseOf(const LightElements& le, Extended t);

// The doubled table needs 2n of the table's rows.
inline constexpr int kMaxPhaseObservations = 500000;

// Folds the table (see above); nRows := 2n. Returns "" when done, else why
// nothing was changed (too many rows, a time without a phase).
std::string foldIntoPhases(State& s);
// Gives every row its observation time back and keeps the first half:
// nRows := nRows / 2. After a sort by phase the first half holds every
// observation once. Undo entries of the second half move to the first.
void unfoldPhases(State& s);

// The fit model while the phase curve is shown: the current one is put
// aside, then one harmonic (or the degree already set) of period 1 in
// phase, no other periods, no polynomial terms.
void usePhaseModel(State& s);
void restoreSavedModel(State& s);

// sortByTime, with the backup table and the error table taken along in the
// same order.
void sortRowsWithCompanions(State& s);

}  // namespace zyt
