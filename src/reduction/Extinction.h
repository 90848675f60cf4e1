#pragma once
// "ex1": every catalogue star k (channel k of the table) fitted linearly
// against the airmass of the last "z(m)", y = a + b*X by least squares,
// and the coefficients with their errors written to a result file.
#include <string>
#include <utility>
#include <vector>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// The catalogue: the first line holds the number n of stars (0..20), each
// of the next n lines two numbers u(k), v(k) separated by blanks; anything
// after them on a line is ignored. Throws IoError naming the file and the
// line for anything else.
struct ExtinctionCatalogue {
    std::vector<std::pair<Extended, Extended>> stars;  // (u, v) of star 1..n
};
ExtinctionCatalogue readExtinctionCatalogue(const std::string& fileName);
ExtinctionCatalogue parseExtinctionCatalogue(const std::string& text, const std::string& fileName);

// ".dat" is appended when the name is shorter than 3 characters or does not
// end in "dat" or "DAT" ("mydat" stays, "res" -> "res.dat", "res.txt" ->
// "res.txt.dat").
std::string extinctionResultName(const std::string& chosen);

// The fit of one channel over its present cells (rows whose airmass is not
// finite left out): c points, normal matrix [c, sum X; sum X, sum X^2]
// inverted, a and b from it, S = sum (y - a - bX)^2, var a = N^-1(1,1)
// S/(c-2), var b = N^-1(2,2) S/(c-2). Undefined for fewer than three points
// or when every airmass is the same.
struct ExtinctionFit {
    bool defined = false;
    int count = 0;
    Extended a = 0, sigmaA = 0, b = 0, sigmaB = 0;
};
ExtinctionFit fitExtinction(const State& s, int chan);

// The result file's text: per star "v u a sigma_a b sigma_b" in E23 joined
// by single blanks ("v u undefined" for an undefined fit), then the mean of
// airmass[1..c] with c the point count of the last star (no line when n = 0
// or c = 0). Lines end CR LF.
std::string extinctionText(const State& s, const ExtinctionCatalogue& cat);

// Writes the text to extinctionResultName(chosen) through a temporary file
// and asks for the cursor to be shown again. The table's fit (its matrices
// and parameter count) is left as it was.
Effects extinctionCommand(State& s, const ExtinctionCatalogue& cat, const std::string& chosen);

}  // namespace zyt
