#pragma once
// "search extremum": parabolas fitted to every run of w + 1 consecutive rows
// of channel 1 (w = 3 .. nRows/2, every start row), whose significant
// vertices inside their own rows are the candidate maxima ("max3.dat") and
// minima ("min3.dat"); of candidates closer than the sum of their time
// errors the most accurate is kept ("max3cline.dat", "min3cline.dat").
//
// Each window's fit costs O(1): the sums of powers of the times and of the
// values times the powers are slid from one window to the next, about an
// origin that is moved to the window (and the sums recomputed) whenever the
// window has moved past its own width or far from it, so that the centred
// moments lose no accuracy. The normal equations are solved in time units
// of the window's own spread. A window with an absent or non-finite value is
// skipped. Candidate lines are written as
//   t:14:6 " " value(E23) " " sigma_t:10:6 sigma_m:10:6 |C3|/sigma_C3(E23) " " w " max"
// and the kept ones with one more blank before the ratio.
#include <functional>
#include <string>
#include <vector>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

// The least-squares parabola C1 + C2 dt + C3 dt^2, dt = t - tMean, of the
// rows s..s+w (unit weights), with the inverse of its normal matrix.
struct LocalParabola {
    bool fitted = false;  // false: the normal matrix was rejected (det ratio <= 1e-29)
    Extended tMean = 0;
    Extended c[4] = {};       // C1..C3 at 1..3
    Extended inv[4][4] = {};  // A^-1 at 1..3
    Extended coefSigma[4] = {};
    Extended sumSq = 0;       // S, the sum of squared residuals
    Extended sigma0 = 0;      // sqrt(S / (w + 1 - 3))
    Extended detRatio = 0;    // det A / prod diag A
    int first = 0, last = 0;  // rows s and s + w
};

// The parabola of every window of one width whose rows are all present, in
// the order of their first rows (exposed for tests and the benchmark).
void forEachLocalParabola(const State& s, int w,
                          const std::function<void(const LocalParabola&)>& visit);

// A counted vertex: inside its rows (strictly) and with 3|sigma_C3| < |C3|.
struct ExtremumCandidate {
    Extended time = 0, value = 0, timeSigma = 0, valueSigma = 0, ratio = 0;
    int width = 0;
    bool maximum = false;
};
bool vertexOf(const LocalParabola& p, Extended tFirst, Extended tLast, int w,
              ExtremumCandidate& out);

// The keep rule on candidates given by their time and time error in whole
// micro-units (as the files write them, 6 decimals): candidate k is dropped
// when some e has |t_k - t_e| < sx_k + sx_e and sx_e < sx_k. Returns a flag
// per candidate. O(K log K).
std::vector<bool> keepMostAccurate(const std::vector<long long>& t,
                                   const std::vector<long long>& sx);

// The order a shell sort with halving gaps (each pass a gapped insertion
// sort, the last one plain) puts these keys in: result[i] is the index of
// the key at place i.
std::vector<std::size_t> halvingShellOrder(const std::vector<long long>& keys);

struct ExtremumSearchOutcome {
    bool cancelled = false;
    long long windows = 0;  // windows fitted
    long long maxima = 0, minima = 0;
    long long maximaKept = 0, minimaKept = 0;
};

// Writes the four files into `folder` ("" = the current directory); on
// Cancel none of them is replaced and the state is left as it was.
// Otherwise the fit model becomes the last local parabola (polyDeg 2, no
// trigonometric terms, its T_mean and coefficients); nothing is redrawn.
// A memo reports the counts and the kept candidates.
ExtremumSearchOutcome searchExtremum(State& s, Reporter& rep, const std::string& folder = "");

}  // namespace zyt
