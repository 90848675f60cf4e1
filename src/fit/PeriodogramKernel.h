#pragma once
// The sums of the periodogram: for every test frequency of a uniform grid,
// the weighted least-squares fit of one channel by an algebraic polynomial
// of degree p plus a trigonometric polynomial of K harmonics, reduced to its
// weighted sum of squared residuals S.
//
// The fit is the one of the least-squares engine, in another basis of the
// same space: the polynomial columns are ((dt - mid) / half)^k on [-1, 1]
// (the rejection test det / prod(diag) is carried over by the ratio of the
// two polynomial blocks), and the values are the residuals y'' of the trend-only fit (the
// trend lies in the space, so S is unchanged, and the sums stay small). The
// normal-matrix sums of the trigonometric columns are accumulated in double
// precision, four rows at a time: the angle of every point advances by a
// rotation from one frequency to the next and is computed afresh from the
// Extended argument at the start of every chunk of frequencies, so the
// phase error stays near 1e-14. The small system is solved in Extended by
// its Cholesky factor (whose pivots also give det / prod(diag));
// S = y''Wy'' - 2 c'b + c'Ac, which is stationary in c, so the rounding of
// the solution hardly reaches S.
#include <cstdint>
#include <vector>

#include "core/Extended.h"

namespace zyt {

// One channel's used points, prepared once per run.
struct PgSeries {
    int n = 0;               // used points
    int nPad = 0;            // n rounded up to whole blocks of eight; padding rows weigh nothing
    int nPoly = 1;           // p + 1 polynomial columns
    int nHarm = 1;           // K harmonics
    bool symmetric = false;  // one cosine column per harmonic (period 1 of symmetric mode)
    bool unitWeights = true;
    std::vector<Extended> u;     // argument of the angle: angle = omega * u
    std::vector<double> cd, sd;  // rotation of one frequency step, cos and sin(dOmega * u)
    std::vector<double> w;       // weights (0 on padding)
    std::vector<double> wy;      // w * y''
    std::vector<double> wx;      // column k at [k * nPad]: w * x^k
    // Frequency-independent parts in Extended, 0-based: polynomial block
    // sum w x^(a+b), its right-hand side sum w x^k y'', and sum w y''^2.
    std::vector<Extended> polyBlock;  // nPoly * nPoly
    std::vector<Extended> polyRhs;    // nPoly
    Extended yy = 0;
    // det / prod(diag) of the engine's polynomial block over that of ours:
    // turns the ratio of our matrix into the engine's.
    Extended ratioFactor = 1;

    int trigColumns() const { return symmetric ? nHarm : 2 * nHarm; }
    int params() const { return nPoly + trigColumns(); }
};

// Fills the step rotation for a grid step dOmega (call once the points are in).
void setFrequencyStep(PgSeries& ps, Extended dOmega);

// The result at one frequency: S, or a rejected fit (dependent parameters:
// det / prod(diag) <= 1e-29, or a trigonometric column that vanishes at
// every point within rounding).
struct PgFit {
    Extended S = 0;
    // Semi-amplitude of the first harmonic: sqrt(c_sin^2 + c_cos^2), or
    // |c_cos| with cosine terms only.
    Extended amplitude = 0;
    bool rejected = false;
};

// For the frequencies omega_i = omegaMin + i * dOmega, i = i0 .. i1 - 1:
// out[i - i0]. Safe to call from several threads at once.
void periodogramSums(const PgSeries& ps, Extended omegaMin, Extended dOmega, long long i0,
                     long long i1, PgFit* out);

// The vector code the sums run on: the widest the processor has, unless a
// test asks for a narrower one (every width gives the same numbers within
// rounding). Returns false when the processor lacks the width asked for.
enum class PgWidth { automatic, sse2, avx2, avx512 };
bool setPeriodogramWidth(PgWidth w);

}  // namespace zyt
