#pragma once
// Times of extrema by local polynomial fits over intervals of rows that the
// user marked with the keys 9 and 0 (the interval file), and the window
// "Choose best local fit" that steps through them.
//
// For an interval (the visible rows viewFirst..viewLast) the algebraic
// polynomial of channel 1 is fitted with one degree ("Fixed order") or each
// of the degrees 2..7 ("Best accuracy", the degree with the smallest error
// of the extremum time wins; on ties the lower degree), its extremum is
// found on a grid and refined, and its errors follow from the inverted
// normal matrix. The extremum is related to the light elements (cycle, O-C,
// phase) and appended to the result file (the data file's name with its
// last three characters replaced by "ext").
//
// Every text of the window's table (Memo1) is also reported as a memo line.
#include <string>
#include <vector>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// P(t) = C1 + sum_{k=1..p} C_{k+1} (t - T_mean)^k: the algebraic part of
// channel 1's fit (p = polyDeg, C = fitCoef[.][1], T_mean of channel 1).
Extended Smooth_p(const State& s, Extended t);
// P'(t) and P''(t) of the same polynomial.
void Smooth_p1(const State& s, Extended t, Extended& d1, Extended& d2);

// The extremum of the current fit of channel 1 in the visible rows: sets
// extremumTime/Value and their errors and adds the table line (also into
// *line). False, with nothing changed, when the curvature over the rows is
// zero (no line) or the rows span no time.
bool Extrem(State& s, Reporter& rep, std::string* line = nullptr);

// The degrees that gave an extremum, in the order they were fitted, and the
// error of its time. The most accurate is the one with the smallest error;
// a later degree replaces an earlier only when strictly smaller, so on a tie
// the lower degree stays. -1 when the list is empty.
struct DegreeResult {
    int degree;
    Extended timeSigma;
};
int mostAccurateDegree(const std::vector<DegreeResult>& tried);

// One way of choosing the local fit of the current interval. It adds its
// table lines and leaves the chosen fit and its extremum in the state;
// `line` gets the table line of the chosen fit and `why` the reason when
// none was found.
struct LocalFitMethodSpec {
    LocalFitMethod id;
    const char* caption;     // radio button text
    const char* objectName;  // its designer name
    bool (*choose)(State& s, Reporter& rep, std::string& line, std::string& why);
};
const std::vector<LocalFitMethodSpec>& localFitMethods();
// The time of symmetry of the interval's points (fit/ExtremaKvw.cpp).
bool chooseKweeVanWoerden(State& s, Reporter& rep, std::string& line, std::string& why);

// A line of the window's table (and the reporter's memo).
void addExtremaMemo(State& s, Reporter& rep, const std::string& line);
// The table line of an extremum: nP, the time and its error, the value and
// its error, sigma_0 and sigma_xc, in the fixed formats (11,5), (9,5), (8,5).
std::string extremumTableLine(int nP, Extended t, Extended tSigma, Extended v, Extended vSigma,
                              Extended sigma0, Extended sigmaXc);
const LocalFitMethodSpec& localFitMethod(LocalFitMethod id);

// File names: the interval file (the first data file's name with its last
// character replaced by "!"), the result file ("ext" for its last three
// characters) and the ephemeris file ("eph" for them).
std::string intervalFileName(const State& s);
std::string extremaResultFileName(const State& s);
std::string ephemerisFileName(const State& s);

// Reads the interval file: per entry a row, a time (ignored) and a row,
// the rest of the line where the second row stands is ignored (so two
// one-point lines written by pressing 0 twice make one interval). Throws
// IoError naming the file and line for anything that is not a number.
std::vector<std::pair<int, int>> readIntervalFile(const std::string& name);

// "&Extrema": the caption shows the interval file's name; without the file
// the message "file with intervals for extrema NAME not found" and false.
// Otherwise the intervals are read, the window's epoch and period show the
// light elements, the extremum lines are switched on and true is returned
// (the window is to be shown).
bool openExtrema(State& s, Reporter& rep);

// The window's commands. Each ends with what the plot needs.
Effects choose_p(State& s, Reporter& rep);              // the current interval
Effects extremaStep(State& s, Reporter& rep, int dir);  // "<-----" (-1), "------>" (+1)
// SpinEdit1 (clamped to 3..9) or a radio button changed.
Effects extremaMethodChanged(State& s, Reporter& rep);
Effects extremaForAll(State& s, Reporter& rep);  // "for all extrema"
void extremaOk(State& s);                        // "OK": closes; the work counts as changed
// "save ephemeris": writes the light elements and the last extremum with
// its error to the ephemeris file; returns its name.
std::string saveEphemeris(State& s);

inline constexpr const char* kExtremaResultHeader =
    "nP     t_extremum    +/-    m_extremum    +/-      sig_0     sig_xc    Cycle  O-C       "
    "Phase     +/-";

}  // namespace zyt
