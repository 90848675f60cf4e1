/*
 * Builds the periodogram kernel's series from a channel's points: weighted values, weighted
 * polynomial columns on a rescaled time, and the trend's normal block and right-hand side.
 * makePgSeries also computes the det / prod(diag) ratio of that block and of a block of raw powers
 * of dt, and keeps their quotient in ratioFactor. trendOnlySum and withoutTrend both solve the
 * trend's normal equations through polySolution, one for the trend's residual sum, the other to
 * subtract the fitted trend from the values.
 */
#include "fit/PeriodogramSeries.h"

#include <algorithm>

#include "fit/LeastSquares.h"

namespace zyt {
namespace {

// det / prod(diag) of a normal matrix of order m (a copy is inverted).
Extended detRatio(FitResult::Mat a, int m) {
    // The diagonal is read before invertNormalMatrix overwrites the copy with its inverse; the
    // call's result is used as the determinant.
    Extended diag = 1;
    for (int k = 1; k <= m; ++k) diag *= a[std::size_t(k)][std::size_t(k)];
    const Extended det = invertNormalMatrix(a, m);
    return diag != 0 ? det / diag : 0;
}

struct Scale {
    Extended mid = 0, half = 1;
};

Scale scaleOf(const std::vector<Extended>& dt) {
    if (dt.empty()) return {};
    const auto [lo, hi] = std::minmax_element(dt.begin(), dt.end());
    Scale s;
    s.mid = (*lo + *hi) / 2;
    // A single time, or all times equal, gives half = 1, so every x is 0 rather than a division by
    // zero; dt from 2 to 10 gives mid 6, half 4 and x in -1..1.
    s.half = *hi > *lo ? (*hi - *lo) / 2 : 1;
    return s;
}

// B^-1 r of the polynomial block of a series (B in the engine's 1-based
// matrix), or nothing when B is singular.
bool polySolution(const PgSeries& ps, Extended* c) {
    const int np = ps.nPoly;
    FitResult::Mat B{};
    for (int a = 0; a < np; ++a)
        for (int b = 0; b < np; ++b)
            B[std::size_t(a + 1)][std::size_t(b + 1)] = ps.polyBlock[std::size_t(a * np + b)];
    // A singular block leaves c unset, so callers must check the result before reading c.
    if (invertNormalMatrix(B, np) == 0) return false;
    for (int a = 0; a < np; ++a) {
        c[a] = 0;
        for (int b = 0; b < np; ++b)
            c[a] += B[std::size_t(a + 1)][std::size_t(b + 1)] * ps.polyRhs[std::size_t(b)];
    }
    return true;
}

}  // namespace

PgSeries makePgSeries(const PgPoints& p, int np, int nHarm, bool symmetric, bool unitWeights) {
    PgSeries ps;
    ps.nPoly = np;
    ps.nHarm = nHarm;
    ps.symmetric = symmetric;
    ps.unitWeights = unitWeights;
    ps.u = p.u;
    const Scale sc = scaleOf(p.dt);
    ps.n = int(p.dt.size());
    // The row count is rounded up to a multiple of 8 (13 becomes 16); the padding entries stay 0,
    // so they add nothing to the kernel's sums.
    ps.nPad = (ps.n + 7) / 8 * 8;
    const std::size_t pad = std::size_t(ps.nPad);
    ps.w.assign(pad, 0.0);
    ps.wy.assign(pad, 0.0);
    // Column-major: weighted column a occupies entries a*pad .. a*pad+n-1.
    ps.wx.assign(pad * std::size_t(np), 0.0);
    ps.polyBlock.assign(std::size_t(np * np), 0.0L);
    ps.polyRhs.assign(std::size_t(np), 0.0L);
    FitResult::Mat enginePoly{};
    // pw[k] = w x^k and pe[k] = w dt^k, up to k = 2np-2, the highest power any block entry a+b
    // needs.
    Extended pw[2 * kMaxFitParams + 1], pe[2 * kMaxFitParams + 1];
    for (std::size_t r = 0; r < p.dt.size(); ++r) {
        const Extended x = (p.dt[r] - sc.mid) / sc.half;
        pw[0] = pe[0] = p.w[r];
        for (int k = 1; k < 2 * np - 1; ++k) {
            pw[k] = pw[k - 1] * x;
            pe[k] = pe[k - 1] * p.dt[r];
        }
        for (int a = 0; a < np; ++a) {
            for (int b = 0; b < np; ++b) {
                // Entry (a,b) depends only on a+b, so both blocks are filled from the same power
                // tables.
                ps.polyBlock[std::size_t(a * np + b)] += pw[a + b];
                enginePoly[std::size_t(a + 1)][std::size_t(b + 1)] += pe[a + b];
            }
            ps.polyRhs[std::size_t(a)] += pw[a] * p.y[r];
            // wx holds the weighted column w x^a, not x^a itself.
            ps.wx[std::size_t(a) * pad + r] = double(pw[a]);
        }
        ps.w[r] = double(p.w[r]);
        ps.wy[r] = double(p.w[r] * p.y[r]);
        ps.yy += p.w[r] * p.y[r] * p.y[r];
    }
    // det / prod(diag) of the full matrix is that of the polynomial block
    // times a factor that does not depend on how the polynomial space is
    // spanned; the engine's block is the powers of dt.
    FitResult::Mat own{};
    for (int a = 0; a < np; ++a)
        for (int b = 0; b < np; ++b)
            own[std::size_t(a + 1)][std::size_t(b + 1)] = ps.polyBlock[std::size_t(a * np + b)];
    const Extended ownRatio = detRatio(own, np);
    // When the rescaled block's ratio is not positive, ratioFactor is 0.
    ps.ratioFactor = ownRatio > 0 ? detRatio(enginePoly, np) / ownRatio : 0;
    return ps;
}

Extended trendOnlySum(const PgSeries& ps) {
    Extended c[kMaxFitParams + 1];
    if (!polySolution(ps, c)) return 0;
    Extended s = ps.yy;
    // With c = B^-1 r, subtracting c'r gives y'Wy - r'B^-1 r.
    for (int a = 0; a < ps.nPoly; ++a) s -= c[a] * ps.polyRhs[std::size_t(a)];
    // Rounding can make the difference slightly negative; it is clamped to 0.
    return s > 0 ? s : 0;
}

std::vector<Extended> withoutTrend(const PgPoints& p, int np) {
    // Only the polynomial block and right-hand side are used here, built with the points' own
    // weights.
    const PgSeries ps = makePgSeries(p, np, 1, false, false);
    std::vector<Extended> y = p.y;
    Extended c[kMaxFitParams + 1];
    // With a singular block the values come back unchanged.
    if (!polySolution(ps, c)) return y;
    // The same mid and half as makePgSeries, so the coefficients apply to the same x.
    const Scale sc = scaleOf(p.dt);
    for (std::size_t r = 0; r < y.size(); ++r) {
        const Extended x = (p.dt[r] - sc.mid) / sc.half;
        Extended f = 0, xp = 1;
        for (int a = 0; a < np; ++a, xp *= x) f += c[a] * xp;
        y[r] -= f;
    }
    return y;
}

}  // namespace zyt
