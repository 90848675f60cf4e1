/*
 * Locates and refines spectral peaks. bestExtremes scans a sampled curve for local extremes and
 * ranks them, optionally passing over any that lie too close to a better one; resolutionGap
 * supplies that closeness in grid steps from the data span. refinePeak narrows one grid maximum to
 * the largest theta between its grid neighbours by evaluating the spectrum directly.
 * meanAmplitudeNear averages an amplitude array over a frequency window. All of them work on the
 * grid's angular frequencies omegaMin + i * dOmega and give frequencies in cycles by dividing by 2
 * pi.
 */
#include "fit/PeakList.h"

#include <algorithm>
#include <cmath>

namespace zyt {

std::vector<long long> bestExtremes(const std::vector<Extended>& v, int k, bool minima,
                                    long long minGap) {
    const long long n = (long long)v.size();
    auto better = [minima](Extended a, Extended b) { return minima ? a < b : a > b; };
    std::vector<long long> at;
    for (long long i = 0; i < n; ++i) {
        const Extended x = v[std::size_t(i)];
        if (!std::isfinite(x)) continue;
        // Above the left neighbour and not below the right one; the first
        // point has no left neighbour and must be above its right one.
        const bool left = i == 0 || better(x, v[std::size_t(i - 1)]);
        // At i == 0 the right test is strict, so a flat start is not a maximum. Elsewhere a tie
        // with the right neighbour passes, so a flat top is reported at its leftmost point only.
        const bool right =
            i == n - 1 || (i == 0 ? better(x, v[1]) : !better(v[std::size_t(i + 1)], x));
        if (left && right) at.push_back(i);
    }
    // A negative k keeps nothing.
    const std::size_t keep = std::min(at.size(), std::size_t(std::max(k, 0)));
    auto order = [&](long long a, long long b) {
        return better(v[std::size_t(a)], v[std::size_t(b)]);
    };
    // Without a gap only the best `keep` candidates need ordering. The greedy pass below needs the
    // full order, because a candidate that is passed over is replaced by the next best one.
    if (minGap <= 0) {
        std::partial_sort(at.begin(), at.begin() + long(keep), at.end(), order);
        at.resize(keep);
        return at;
    }
    std::sort(at.begin(), at.end(), order);
    std::vector<long long> taken;
    for (long long i : at) {
        if (taken.size() == keep) break;
        // Example: with minGap 5 and a peak taken at 100, candidates 95..105 are passed over,
        // while 94 and 106 may still be taken.
        const bool apart = std::all_of(taken.begin(), taken.end(),
                                       [&](long long j) { return std::llabs(i - j) > minGap; });
        if (apart) taken.push_back(i);
    }
    return taken;
}

long long resolutionGap(const FrequencyGrid& g, Extended span) {
    const Extended step = g.dOmega / kTwoPi;
    if (!(span > 0) || !(step > 0)) return 0;
    // Example: span 100 and a grid step of 0.001 cycles give floor(0.5 / 100 / 0.001) = 5 steps.
    const Extended gap = std::floor(0.5L / span / step);
    // A gap of 1e15 steps or more counts as no gap.
    return gap < 1e15L ? (long long)gap : 0;
}

Extended refinePeak(const SpectrumSeries& ss, const FrequencyGrid& g, long long i,
                    PointSpectrum* at) {
    // The bracket is the pair of neighbouring grid points, clipped at the grid's ends, so the
    // result stays between them.
    Extended a = g.omega(std::max(0LL, i - 1));
    Extended b = g.omega(std::min(g.count - 1, i + 1));
    auto f = [&](Extended w) { return -spectrumAt(ss, w).theta; };
    // Brent's minimisation of -theta on [a, b], started at the grid point.
    const Extended gold = 0.3819660112501051518L;
    // The tolerance is 1e-9 grid steps, raised to 1e-18 of omega when that is larger.
    const Extended tol = std::max<Extended>(1e-9L * g.dOmega, 1e-18L * std::fabs(g.omega(i)));
    Extended x = g.omega(i), w = x, v = x;
    Extended fx = f(x), fw = fx, fv = fx;
    // e, the step before last, starts at 0, so the first step is always a golden-section one.
    Extended d = 0, e = 0;
    for (int iter = 0; iter < 100 && b - a > 2 * tol; ++iter) {
        const Extended m = (a + b) / 2;
        if (std::fabs(x - m) <= 2 * tol - (b - a) / 2) break;
        bool golden = true;
        if (std::fabs(e) > tol) {
            // A parabola through x, w, v.
            const Extended r = (x - w) * (fx - fv);
            Extended q = (x - v) * (fx - fw);
            Extended p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            // A parabolic step is accepted only if it is shorter than half the step before last
            // and lands inside (a, b); otherwise the golden step below is taken.
            if (std::fabs(p) < std::fabs(q * e / 2) && p > q * (a - x) && p < q * (b - x)) {
                e = d;
                d = p / q;
                const Extended u = x + d;
                // A trial point within 2 tol of either end is replaced by a step of tol towards
                // the middle.
                if (u - a < 2 * tol || b - u < 2 * tol) d = x < m ? tol : -tol;
                golden = false;
            }
        }
        if (golden) {
            e = (x < m ? b : a) - x;
            d = gold * e;
        }
        // Steps shorter than tol are lengthened to tol, so each evaluation differs from x.
        const Extended u = std::fabs(d) >= tol ? x + d : x + (d > 0 ? tol : -tol);
        const Extended fu = f(u);
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    // theta and the amplitude are evaluated once more at the final x.
    if (at) *at = spectrumAt(ss, x);
    return x / kTwoPi;
}

Extended meanAmplitudeNear(const std::vector<Extended>& amp, const FrequencyGrid& g, long long i0,
                           Extended f, Extended halfWidth) {
    if (amp.empty() || !(g.dOmega > 0)) return 0;
    const long long n = (long long)amp.size();
    // lo and hi are fractional indices into amp. Example: omegaMin 2 pi * 0.5, dOmega 2 pi * 0.01,
    // i0 0, f 2 and halfWidth 1 give lo 50 and hi 250.
    const Extended lo = (kTwoPi * (f - halfWidth) - g.omegaMin) / g.dOmega - Extended(i0);
    const Extended hi = (kTwoPi * (f + halfWidth) - g.omegaMin) / g.dOmega - Extended(i0);
    // Clamping to -1 and n before rounding keeps very large bounds out of the integer conversion.
    const long long a = std::max(0LL, (long long)std::ceil(std::max<Extended>(lo, -1)));
    const long long b = std::min(n - 1, (long long)std::floor(std::min<Extended>(hi, Extended(n))));
    Extended sum = 0;
    long long k = 0;
    for (long long i = a; i <= b; ++i, ++k) sum += amp[std::size_t(i)];
    // An empty window, where a > b, returns 0 instead of dividing by zero.
    return k > 0 ? sum / Extended(k) : 0;
}

}  // namespace zyt
