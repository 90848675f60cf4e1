#include "fit/KweeVanWoerden.h"

#include <algorithm>
#include <cmath>

namespace zyt {
namespace {

using Vec = std::vector<Extended>;

// The polyline through the points at x (the end values beyond the ends).
Extended interpolate(const Vec& t, const Vec& m, Extended x) {
    const auto hi = std::upper_bound(t.begin(), t.end(), x);
    if (hi == t.begin()) return m.front();
    if (hi == t.end()) return m.back();
    const std::size_t j = std::size_t(hi - t.begin());
    const Extended w = (x - t[j - 1]) / (t[j] - t[j - 1]);
    return (1 - w) * m[j - 1] + w * m[j];
}

// The values on N equal steps from t.front() to t.back(), in one pass, and
// for each the factor by which interpolation scales the variance of one
// point: w^2 + (1 - w)^2 (1 on a point itself).
struct Grid {
    Vec g, v;
};
Grid gridValues(const Vec& t, const Vec& m, int n, Extended step) {
    Grid out{Vec(static_cast<std::size_t>(n)), Vec(static_cast<std::size_t>(n), 1)};
    std::size_t i = 0;
    for (int j = 0; j < n; ++j) {
        const std::size_t jj = std::size_t(j);
        const Extended x = j + 1 == n ? t.back() : t.front() + j * step;
        while (i + 1 < t.size() && t[i + 1] <= x) ++i;
        if (i + 1 >= t.size() || t[i + 1] == t[i]) {
            out.g[jj] = m[i];
        } else {
            const Extended w = (x - t[i]) / (t[i + 1] - t[i]);
            out.g[jj] = (1 - w) * m[i] + w * m[i + 1];
            out.v[jj] = w * w + (1 - w) * (1 - w);
        }
    }
    return out;
}

// S about grid time j over the pairs k = kStep, 2 kStep, ... <= K.
Extended asymmetry(const Vec& g, int j, int K, int kStep) {
    Extended s = 0;
    for (int k = kStep; k <= K; k += kStep) {
        const Extended d = g[std::size_t(j - k)] - g[std::size_t(j + k)];
        s += d * d;
    }
    return s;
}

int pairsAt(int j, int n) {
    return std::min(j, n - 1 - j);
}

// Sums of g and g^2 from the start, for the spread of any stretch in O(1).
struct Prefix {
    Vec sum, sum2;
    explicit Prefix(const Vec& g) : sum(g.size() + 1, 0), sum2(g.size() + 1, 0) {
        for (std::size_t i = 0; i < g.size(); ++i) {
            sum[i + 1] = sum[i] + g[i];
            sum2[i + 1] = sum2[i] + g[i] * g[i];
        }
    }
    // n times the variance of g over [lo, hi].
    Extended spread(int lo, int hi) const {
        const Extended n = hi - lo + 1;
        const Extended s = sum[std::size_t(hi + 1)] - sum[std::size_t(lo)];
        const Extended s2 = sum2[std::size_t(hi + 1)] - sum2[std::size_t(lo)];
        return s2 - s * s / n;
    }
};

// The grid time whose asymmetry is least against the spread of the values
// it spans (S over K pairs, divided by the variance of the 2K + 1 values):
// a flat stretch is symmetric too, but there the asymmetry of the noise is
// as large as the spread. Among the times with at least minPairs pairs,
// looking at every `jStep`-th time in [lo, hi].
int leastAsymmetric(const Vec& g, const Prefix& pre, int lo, int hi, int jStep, int minPairs) {
    const int n = int(g.size());
    int best = -1, bestPairs = 0;
    Extended bestS = 0;
    for (int j = lo; j <= hi; j += jStep) {
        const int K = pairsAt(j, n);
        if (K < minPairs) continue;
        const int kStep = std::max(1, K / 2000);
        const Extended spread = pre.spread(j - K, j + K) / (2 * K + 1);
        if (!(spread > 0)) continue;  // all values equal: nothing to time
        const Extended s = asymmetry(g, j, K, kStep) / (K / kStep) / spread;
        // On a tie the time with more pairs wins.
        if (best < 0 || s < bestS || (s == bestS && K > bestPairs)) {
            best = j;
            bestS = s;
            bestPairs = K;
        }
    }
    return best;
}

// S(x) = a x^2 + b x + c through S at grid times j - h, j, j + h (x in
// steps of h from j), with its vertex x and the two outer values.
struct Parabola {
    Extended a = 0, b = 0, c = 0, x = 0, sm = 0, sp = 0;
};
Parabola parabolaAt(const Vec& g, int j, int h, int K) {
    Parabola p;
    p.sm = asymmetry(g, j - h, K, 1);
    p.c = asymmetry(g, j, K, 1);
    p.sp = asymmetry(g, j + h, K, 1);
    p.a = (p.sp + p.sm) / 2 - p.c;
    p.b = (p.sp - p.sm) / 2;
    p.x = p.a > 0 ? -p.b / (2 * p.a) : 0;
    return p;
}

// The points within `half` of `at`: [first, last) indices.
std::pair<std::size_t, std::size_t> window(const Vec& t, Extended at, Extended half) {
    const auto a = std::lower_bound(t.begin(), t.end(), at - half);
    const auto b = std::upper_bound(t.begin(), t.end(), at + half);
    return {std::size_t(a - t.begin()), std::size_t(b - t.begin())};
}

// s^2 of one point from the differences between each point and the other
// branch at its mirror time; also the number of points compared.
std::pair<Extended, int> mirrorScatter(const Vec& t, const Vec& m, Extended t0, Extended half) {
    const auto [first, last] = window(t, t0, half);
    Extended sumR2 = 0, sumF = 0;
    int count = 0;
    for (std::size_t i = first; i < last; ++i) {
        const Extended x = 2 * t0 - t[i];
        const auto hi = std::upper_bound(t.begin(), t.end(), x);
        if (hi == t.begin() || hi == t.end()) continue;
        const std::size_t j = std::size_t(hi - t.begin());
        if (j - 1 == i || j == i) continue;  // a point at T0 mirrors onto itself
        const Extended w = (x - t[j - 1]) / (t[j] - t[j - 1]);
        const Extended r = m[i] - ((1 - w) * m[j - 1] + w * m[j]);
        sumR2 += r * r;
        sumF += 1 + w * w + (1 - w) * (1 - w);
        ++count;
    }
    return {count > 0 ? sumR2 / sumF : 0, count};
}

// The even polynomial m = p0 + p1 u^2 + p2 u^4 (u = (t - t0) / scale)
// through the points [first, last), which is symmetric about t0 as the
// light curve is taken to be: p0 and its standard error.
bool valueAt(const Vec& t, const Vec& m, std::size_t first, std::size_t last, Extended t0,
             Extended scale, Extended& value, Extended& sigma) {
    const std::size_t n = last - first;
    if (n < 4) return false;
    Extended su[5] = {0, 0, 0, 0, 0}, sm[3] = {0, 0, 0};
    for (std::size_t i = first; i < last; ++i) {
        const Extended u = (t[i] - t0) / scale, u2 = u * u;
        Extended p = 1;
        for (int k = 0; k < 5; ++k) {
            if (k < 3) sm[k] += p * m[i];
            su[k] += p;
            p *= u2;
        }
    }
    // The symmetric normal matrix [su[r + c]] and its inverse by cofactors.
    const Extended a = su[0], b = su[1], c = su[2], d = su[3], e = su[4];
    const Extended c00 = c * e - d * d, c01 = -(b * e - c * d), c02 = b * d - c * c;
    const Extended det = a * c00 + b * c01 + c * c02;
    if (!(std::fabs(det) > 0)) return false;
    const Extended c11 = a * e - c * c, c12 = -(a * d - b * c), c22 = a * c - b * b;
    const Extended p0 = (c00 * sm[0] + c01 * sm[1] + c02 * sm[2]) / det;
    const Extended p1 = (c01 * sm[0] + c11 * sm[1] + c12 * sm[2]) / det;
    const Extended p2 = (c02 * sm[0] + c12 * sm[1] + c22 * sm[2]) / det;
    Extended rss = 0;
    for (std::size_t i = first; i < last; ++i) {
        const Extended u = (t[i] - t0) / scale, u2 = u * u;
        const Extended r = m[i] - (p0 + p1 * u2 + p2 * u2 * u2);
        rss += r * r;
    }
    value = p0;
    sigma = std::sqrt(rss / Extended(n - 3) * c00 / det);
    return true;
}

KweeResult failed(std::string why) {
    KweeResult r;
    r.why = std::move(why);
    return r;
}

}  // namespace

KweeResult kweeVanWoerden(const Vec& t, const Vec& m) {
    const int n = int(std::min(t.size(), m.size()));
    if (n < kKweeMinPoints)
        return failed("Kwee-van Woerden needs at least " + std::to_string(kKweeMinPoints) +
                      " points; the interval has " + std::to_string(n));
    const Extended span = t.back() - t.front();
    if (!(span > 0)) return failed("the points of the interval span no time");

    const int N = std::max(n, 11);
    const Extended dt = span / (N - 1);
    const Grid grid = gridValues(t, m, N, dt);
    const Vec& g = grid.g;

    // The least asymmetric grid time: coarsely, then every time near it.
    const int minPairs = std::max(2, N / 6);
    const int jStep = std::max(1, N / 2000);
    const Prefix pre(g);
    int j = leastAsymmetric(g, pre, 0, N - 1, jStep, minPairs);
    if (j < 0) return failed("the light curve shows no symmetric extremum in the interval");
    if (jStep > 1)
        j = leastAsymmetric(g, pre, std::max(0, j - jStep), std::min(N - 1, j + jStep), 1,
                            minPairs);

    // The parabola through S at h steps either side, with one fixed K. The
    // step widens until S rises there by as much as its least value: on a
    // dense grid the rise over one step drowns in the noise of S.
    int K = pairsAt(j, N) - 1, h = 1;
    Parabola p;
    for (int iter = 0;; ++iter) {
        K = std::min(K, pairsAt(j, N) - h);
        if (K < 2) return failed("the time of symmetry lies at the edge of the interval");
        p = parabolaAt(g, j, h, K);
        const bool risen = std::min(p.sm, p.sp) - p.c >= p.c;
        if (!risen && 2 * h <= K / 4 && 2 * h <= pairsAt(j, N) - 2) {
            h *= 2;
            continue;
        }
        if (!(p.a > 0))
            return failed("the light curve shows no symmetric extremum in the interval");
        if (std::fabs(p.x) <= 1 || iter == 40) break;
        j += p.x > 0 ? h : -h;
    }

    KweeResult r;
    const Extended step = h * dt;
    r.time = t.front() + j * dt + p.x * step;
    r.pairs = K;
    const Extended half = K * dt;
    const auto [first, last] = window(t, r.time, half);
    r.points = int(last - first);
    const Extended a = p.a, b = p.b, c = p.c;

    const Extended z = Extended(r.points) / 4;
    const Extended q = std::max<Extended>(4 * a * c - b * b, 0);
    r.timeSigmaKvw = z > 1 ? step * std::sqrt(q / (4 * a * a * (z - 1))) : 0;

    const auto [s2, mirrored] = mirrorScatter(t, m, r.time, half);
    r.scatter = std::sqrt(s2);
    // S at T0 as the scatter alone would make it, in place of the S found.
    Extended noiseS = 0;
    for (int k = 1; k <= K; ++k) noiseS += grid.v[std::size_t(j - k)] + grid.v[std::size_t(j + k)];
    noiseS *= s2;
    if (z > 1 && mirrored > 0) r.timeSigma = step * std::sqrt(noiseS / (a * (z - 1)));

    // The bottom of the curve, widened until it holds enough points.
    std::pair<std::size_t, std::size_t> near = window(t, r.time, half / 4);
    if (near.second - near.first < 7) near = window(t, r.time, half / 2);
    if (near.second - near.first < 7) near = {first, last};
    const auto [vf, vl] = near;
    if (!valueAt(t, m, vf, vl, r.time, half, r.value, r.valueSigma)) {
        r.value = interpolate(t, m, r.time);
        r.valueSigma = r.scatter;
    }
    r.ok = true;
    return r;
}

}  // namespace zyt
