/*
 * Computes the spectral window over the grid in pieces of kPer frequencies, which parallelChunks
 * spreads over the workers. For each piece, windowSums adds the weighted cosines and sines of the
 * points' offsets from p.t0; the modulus of the two sums is then divided by the total weight. Each
 * point's angle is computed exactly at the first frequency of a piece and then advanced by
 * rotation, so rounding builds up over at most 256 steps.
 */
#include "fit/SamplingWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Parallel.h"
#include "core/ProgressSpan.h"
#include "fit/Trig.h"

namespace zyt {
namespace {

// Also sets the size of the per-piece stack arrays sc and ss, so a piece may never be longer.
constexpr long long kPer = 256;  // frequencies of one piece
constexpr int kBlock = 512;      // points whose angles stay in the cache

// sum w cos and sum w sin at frequencies i0..i1-1: the angle of every point
// starts exact at i0 (Extended) and turns by one grid step per frequency.
void windowSums(const std::vector<Extended>& dt, const std::vector<double>& w,
                const FrequencyGrid& g, long long i0, long long i1, double* sc, double* ss) {
    const long long nf = i1 - i0;
    std::fill(sc, sc + nf, 0.0);
    std::fill(ss, ss + nf, 0.0);
    // Per block, c and s hold the point's weighted current angle and cd and sd its step rotation.
    double c[kBlock], s[kBlock], cd[kBlock], sd[kBlock];
    const std::size_t n = dt.size();
    for (std::size_t r0 = 0; r0 < n; r0 += kBlock) {
        const int len = int(std::min<std::size_t>(kBlock, n - r0));
        for (int r = 0; r < len; ++r) {
            Extended sn, cs;
            // The start angle is taken in Extended so large omega*dt products keep their precision
            // before the narrowing to double.
            sinCosExtended(g.omega(i0) * dt[r0 + std::size_t(r)], &sn, &cs);
            c[r] = double(cs) * w[r0 + std::size_t(r)];
            s[r] = double(sn) * w[r0 + std::size_t(r)];
            sinCosExtended(g.dOmega * dt[r0 + std::size_t(r)], &sn, &cs);
            cd[r] = double(cs);
            sd[r] = double(sn);
        }
        for (long long i = 0; i < nf; ++i) {
            double a = 0, b = 0;
            for (int r = 0; r < len; ++r) {
                a += c[r];
                b += s[r];
                // Angle addition: cos(x+d) = cos x cos d - sin x sin d. cn holds the new cosine
                // because the sine update needs the old c.
                const double cn = c[r] * cd[r] - s[r] * sd[r];
                s[r] = s[r] * cd[r] + c[r] * sd[r];
                c[r] = cn;
            }
            sc[i] += a;
            ss[i] += b;
        }
    }
}

}  // namespace

bool spectralWindow(const ChannelPoints& p, const FrequencyGrid& g, Reporter& rep,
                    std::vector<Extended>& out) {
    std::vector<Extended> dt(p.size());
    std::vector<double> w(p.size());
    Extended sw = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        dt[k] = p.t[k] - p.t0;
        w[k] = double(p.w[k]);
        sw += p.w[k];
    }
    out.assign(std::size_t(g.count), 0.0L);
    // With a weight sum of zero or less the window stays all zeros, and the call still counts as
    // done.
    if (!(sw > 0)) return true;
    // Ceiling division: 1000 frequencies give 4 pieces, the last one 232 long.
    const long long chunks = (g.count + kPer - 1) / kPer;
    ProgressSpan span(rep, 0, g.count, chunks);
    ProgressScope scope(span, "", chunks);
    const bool done = parallelChunks(
        chunks, 1,
        [&](long long b, long long e) {
            double sc[kPer], ss[kPer];
            for (long long k = b; k < e; ++k) {
                const long long i0 = k * kPer, i1 = std::min(g.count, i0 + kPer);
                windowSums(dt, w, g, i0, i1, sc, ss);
                for (long long i = i0; i < i1; ++i)
                    out[std::size_t(i)] = std::hypot(sc[i - i0], ss[i - i0]) / sw;
            }
        },
        &scope);
    // False when a chunk stopped early or Cancel was pressed.
    return done && !rep.cancelled();
}

}  // namespace zyt
