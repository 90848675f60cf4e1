/*
 * Significance of periodogram peaks: an analytic false-alarm probability with a bisection inverse,
 * a bootstrap that redraws values and weights with replacement at fixed times, and the
 * F-distribution tail through the regularised incomplete beta function. The bootstrap works in
 * batches of about twice the worker count. It first builds each draw's series in parallel, then
 * scans every draw's grid in pieces of 2048 frequencies so that Cancel is noticed between pieces.
 * It counts the draws whose highest theta reaches the observed maximum. A draw depends only on
 * seed and its index, so results do not depend on the batch size or the thread.
 */
#include "fit/Significance.h"

#include <algorithm>
#include <cmath>

#include "core/Parallel.h"
#include "core/ProgressSpan.h"

namespace zyt {
namespace {

constexpr Extended kPi = 3.141592653589793238462643383279502884L;

// The next number of the splitmix64 sequence.
uint64_t splitmix(uint64_t& x) {
    // The state advances in place by a fixed increment; the returned value is a mix of it.
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The values and weights of draw r.
void drawOf(const ChannelPoints& p, uint64_t seed, int r, std::vector<Extended>& y,
            ChannelPoints& drawn) {
    // Each draw's stream starts from seed and r alone, which makes draw r the same on any thread.
    uint64_t state = seed ^ (uint64_t(r) * 0xD1B54A32D192ED03ULL);
    const uint64_t n = p.size();
    y.resize(n);
    drawn.w.resize(n);
    for (uint64_t k = 0; k < n; ++k) {
        // Value and weight are drawn from one index, so each weight stays with its value; the
        // times in drawn stay those of p.
        const uint64_t at = splitmix(state) % n;  // a bias below n / 2^64
        y[k] = p.y[at];
        drawn.w[k] = p.w[at];
    }
}

// The continued fraction of the incomplete beta function (modified Lentz),
// for x < (a + 1) / (a + b + 2), where it converges fast.
Extended betaFraction(Extended a, Extended b, Extended x) {
    constexpr Extended tiny = 1e-300L;
    // Modified Lentz: d and c are kept away from zero by tiny so no division fails. The loop stops
    // when a step factor is within 1e-17 of 1, or after 10000 rounds.
    Extended c = 1, d = 1 - (a + b) * x / (a + 1);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    Extended h = d;
    for (int m = 1; m <= 10000; ++m) {
        const Extended m2 = 2 * Extended(m);
        Extended aa = Extended(m) * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 + aa * d;
        c = 1 + aa / c;
        if (std::fabs(d) < tiny) d = tiny;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        h *= d * c;
        aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 + aa * d;
        c = 1 + aa / c;
        if (std::fabs(d) < tiny) d = tiny;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const Extended step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-17L) break;
    }
    return h;
}

// The regularised incomplete beta function I_x(a, b).
Extended incompleteBeta(Extended a, Extended b, Extended x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // front = x^a (1-x)^b / B(a,b), built from logarithms to avoid overflow.
    const Extended front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                    a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
    // Uses the symmetry I_x(a,b) = 1 - I_{1-x}(b,a) on the side where the direct fraction
    // converges slowly.
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

}  // namespace

std::string baluevProblem(const BaluevInput& in) {
    // Example: 6 points with 3 trend parameters leave 1, which is refused; 10 points leave 5.
    if (in.points - in.trendParams - 2 <= 1)
        return "Too few points for the false-alarm probability (" + std::to_string(in.points) + ")";
    if (!(in.timeVariance > 0)) return "The points have no time span";
    if (!(in.fMax > 0)) return "The grid has no positive frequency";
    return "";
}

Extended baluevFap(Extended theta, const BaluevInput& in) {
    theta = std::clamp<Extended>(theta, 0, 1);
    const Extended nH = Extended(in.points - in.trendParams);
    const Extended nK = nH - 2;
    // theta = 0 gives single = 1 and a FAP of 1. At theta = 1, single and tau both become 0
    // because their exponents are positive when nK > 1, so the FAP is 0.
    const Extended single = std::pow(1 - theta, nK / 2);
    const Extended gammaH =
        std::sqrt(2 / nH) * std::exp(std::lgamma(nH / 2) - std::lgamma((nH - 1) / 2));
    const Extended W = in.fMax * std::sqrt(4 * kPi * in.timeVariance);
    const Extended tau = gammaH * W * std::pow(1 - theta, (nK - 1) / 2) * std::sqrt(nH * theta / 2);
    // 1 - (1 - P1) e^-tau, without losing small probabilities to rounding.
    const Extended fap = single - (1 - single) * std::expm1(-tau);
    return std::clamp<Extended>(fap, 0, 1);
}

Extended baluevLevel(Extended p, const BaluevInput& in) {
    // Each step keeps the invariant. A p at or below 0 drives the result towards 1; a p above
    // every FAP drives it towards 0.
    Extended lo = 0, hi = 1;  // FAP(lo) >= p > FAP(hi)
    for (int i = 0; i < 200 && hi - lo > 1e-15L; ++i) {
        const Extended mid = (lo + hi) / 2;
        (baluevFap(mid, in) >= p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

bool bootstrapFap(const ChannelPoints& p, int trendDeg, int harmonics, const FrequencyGrid& g,
                  Extended observedMax, int resamples, uint64_t seed, Reporter& rep,
                  BootstrapResult& out) {
    // On Cancel, out keeps the reached count of finished batches while resamples and fap stay 0.
    out = BootstrapResult{};
    out.observedMax = observedMax;
    const long long piece = 2048;
    const long long pieces = (g.count + piece - 1) / piece;
    const int batch = std::max(2 * workerCount(), 1);
    std::vector<SpectrumSeries> series(static_cast<std::size_t>(batch));
    // Row k of best holds the highest theta of each piece for draw k of the batch; it is reused by
    // every batch.
    std::vector<Extended> best(std::size_t(batch) * std::size_t(pieces));
    ProgressScope outer(rep, "Bootstrap", (long long)resamples * pieces);
    for (int r0 = 0; r0 < resamples; r0 += batch) {
        const int r1 = std::min(resamples, r0 + batch);
        // The draws of this batch, one series each.
        parallelChunks(r1 - r0, 1, [&](long long b, long long e) {
            std::vector<Extended> y;
            ChannelPoints drawn = p;
            for (long long k = b; k < e; ++k) {
                drawOf(p, seed, r0 + int(k), y, drawn);
                series[std::size_t(k)] = spectrumSeries(drawn, y, trendDeg, harmonics, g);
            }
        });
        // Their periodograms, piece by piece of the grid, so that Cancel is
        // noticed soon.
        const long long tasks = (long long)(r1 - r0) * pieces;
        // Progress is offset by the pieces of the draws already finished.
        ProgressSpan span(rep, (long long)r0 * pieces, tasks, tasks);
        ProgressScope scope(span, "", tasks);
        const bool done = parallelChunks(
            tasks, 1,
            [&](long long b, long long e) {
                std::vector<PgFit> fits(static_cast<std::size_t>(piece));
                for (long long task = b; task < e; ++task) {
                    // Example with pieces = 3: task 7 is draw 2 of the batch, piece 1, frequencies
                    // 2048..4095.
                    const SpectrumSeries& ss = series[std::size_t(task / pieces)];
                    const long long i0 = (task % pieces) * piece;
                    const long long i1 = std::min(g.count, i0 + piece);
                    periodogramSums(ss.ps, g.omegaMin, g.dOmega, i0, i1, fits.data());
                    Extended top = 0;
                    for (long long i = 0; i < i1 - i0; ++i) {
                        const PgFit& f = fits[std::size_t(i)];
                        // Rejected fits and a zero s0 are skipped, so a piece without a usable fit
                        // contributes 0.
                        if (!f.rejected && ss.s0 > 0) top = std::max(top, 1 - f.S / ss.s0);
                    }
                    best[std::size_t(task)] = top;
                }
            },
            &scope);
        if (!done || rep.cancelled()) return false;
        for (int k = 0; k < r1 - r0; ++k) {
            const auto from = best.begin() + long(k) * pieces;
            // Ties count: a draw whose highest theta equals observedMax has reached it.
            if (*std::max_element(from, from + pieces) >= observedMax) ++out.reached;
        }
    }
    out.resamples = resamples;
    // With no resamples, no batch runs and the FAP is 0.
    out.fap = resamples > 0 ? Extended(out.reached) / Extended(resamples) : 0;
    return true;
}

Extended fisherTail(Extended F, Extended d1, Extended d2) {
    // F at or below 0, or NaN, gives 1 and infinity gives 0. Otherwise P(F' > F) = I_z(d2/2, d1/2)
    // with z = d2/(d2 + d1 F).
    if (!(F > 0)) return 1;
    if (!std::isfinite(F)) return 0;
    return incompleteBeta(d2 / 2, d1 / 2, d2 / (d2 + d1 * F));
}

}  // namespace zyt
