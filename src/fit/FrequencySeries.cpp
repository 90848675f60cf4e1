/*
 * Turns a channel into weighted points centred on their weighted mean time, lays out the uniform
 * angular-frequency grid, and readies the kernel's series with the trend removed and S0, its
 * residual sum. gridSpectrum then evaluates theta and amplitude over an index range in parallel
 * chunks, and spectrumAt does the same at one frequency. The order is channelPoints, then
 * spectrumSeries, then either evaluator.
 */
#include "fit/FrequencySeries.h"

#include <algorithm>
#include <cmath>

#include "core/Parallel.h"
#include "core/ProgressSpan.h"
#include "fit/PeriodogramSeries.h"

namespace zyt {

Extended ChannelPoints::first() const {
    // No points gives 0, so span() of an empty channel is 0.
    return t.empty() ? 0 : *std::min_element(t.begin(), t.end());
}

Extended ChannelPoints::last() const {
    return t.empty() ? 0 : *std::max_element(t.begin(), t.end());
}

Extended ChannelPoints::timeVariance() const {
    Extended sw = 0, s2 = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Extended d = t[i] - t0;
        sw += w[i];
        s2 += w[i] * d * d;
    }
    return sw > 0 ? s2 / sw : 0;
}

ChannelPoints channelPoints(const State& s, int ch) {
    const Table& tab = s.table;
    ChannelPoints p;
    p.channel = ch;
    // An out-of-range channel returns no points with t0 of 0.
    if (ch < 1 || ch > kMaxChannels) return p;
    const bool useSigma = s.fit.fitUseSigma && !tab.errRows.empty();
    p.unitWeights = !useSigma;
    int first = 1, last = tab.nRows;
    if (s.fit.fitVisibleOnly) {
        // The visible row range is clamped to 1..nRows.
        first = std::max(s.view.viewFirst, 1);
        last = std::min(s.view.viewLast, tab.nRows);
    }
    Extended sw = 0, swt = 0;
    for (int r = first; r <= last; ++r) {
        if (tab.present(r, ch) == 0) continue;
        const Extended t = tab.obs(r, kTimeCol), y = tab.obs(r, ch);
        if (!std::isfinite(t) || !std::isfinite(y)) continue;
        Extended w = 1;
        if (useSigma) {
            const ErrorTable& e = tab.errRows;
            // Rows beyond the error table get sigma 0 and are then skipped.
            const Extended sg = r <= e.rows && ch <= e.cols ? e.at(r, ch) : 0;
            // The negated test also drops a NaN sigma.
            if (!(sg > 0) || !std::isfinite(sg)) continue;
            w = 1 / (sg * sg);
        }
        p.t.push_back(t);
        p.y.push_back(y);
        p.w.push_back(w);
        p.rows.push_back(r);
        sw += w;
        swt += w * t;
    }
    // Times 10 and 20 with weights 1 and 3 give t0 = (10 + 60) / 4 = 17.5.
    p.t0 = sw > 0 ? swt / sw : 0;
    return p;
}

Extended FrequencyGrid::frequency(long long i) const {
    return omega(i) / kTwoPi;
}

long long FrequencyGrid::nearest(Extended f) const {
    if (count <= 1 || !(dOmega > 0)) return 0;
    // With pMin 1, pMax 10 and 9 steps, f = 0.5 gives (2π·0.5 − 2π·0.1) / (2π·0.1) = 4.
    const Extended i = std::nearbyint((kTwoPi * f - omegaMin) / dOmega);
    // A negative or NaN index clamps to 0.
    if (!(i > 0)) return 0;
    return i >= Extended(count - 1) ? count - 1 : (long long)i;
}

std::string gridProblem(Extended pMin, Extended pMax, long long steps) {
    if (!(pMin > 0) || !std::isfinite(pMin) || !(pMax > 0) || !std::isfinite(pMax))
        return "The periods must be positive numbers";
    if (!(pMin < pMax)) return "The minimal period must be below the maximal period";
    if (steps < 1) return "The number of test frequencies must be at least 1";
    if (steps > 100000000) return "At most 100,000,000 test frequencies";
    return "";
}

std::string GridChoice::validate() const {
    if (channel < 1 || channel > kMaxChannels)
        return "The channel must be 1.." + std::to_string(kMaxChannels);
    return gridProblem(pMin, pMax, steps);
}

FrequencyGrid periodGrid(Extended pMin, Extended pMax, long long steps) {
    FrequencyGrid g;
    g.omegaMin = kTwoPi / pMax;
    g.dOmega = (kTwoPi / pMin - g.omegaMin) / Extended(steps);
    // steps + 1 points include both ends: pMin 1, pMax 10, 9 steps give frequencies 0.1, 0.2 …
    // 1.0.
    g.count = steps + 1;
    return g;
}

SpectrumSeries spectrumSeries(const ChannelPoints& p, const std::vector<Extended>& y, int trendDeg,
                              int harmonics, const FrequencyGrid& g) {
    PgPoints pts;
    pts.dt.reserve(p.size());
    for (Extended t : p.t) pts.dt.push_back(t - p.t0);
    pts.w = p.w;
    pts.y = y;
    pts.u = pts.dt;
    const int np = trendDeg + 1;
    // np is the trend's coefficient count, so degree 0 removes only the weighted mean.
    pts.y = withoutTrend(pts, np);
    SpectrumSeries ss;
    ss.ps = makePgSeries(pts, np, harmonics, false, p.unitWeights);
    setFrequencyStep(ss.ps, g.dOmega);
    ss.s0 = trendOnlySum(ss.ps);
    return ss;
}

namespace {

PointSpectrum pointOf(const SpectrumSeries& ss, const PgFit& f) {
    PointSpectrum p;
    if (f.rejected || !(ss.s0 > 0)) return p;
    // S = 30 against S0 = 120 gives theta 0.75.
    p.theta = 1 - f.S / ss.s0;
    p.amplitude = f.amplitude;
    return p;
}

}  // namespace

bool gridSpectrum(const SpectrumSeries& ss, const FrequencyGrid& g, long long i0, long long i1,
                  Reporter& rep, GridSpectrum& out) {
    const long long n = std::max(0LL, i1 - i0);
    out.theta.assign(std::size_t(n), 0.0L);
    out.amplitude.assign(std::size_t(n), 0.0L);
    if (n == 0) return true;
    // Chunk size is n / (8 × workers), clamped to 16..256; 100,000 frequencies on 2 workers give
    // 256 per chunk and 391 chunks.
    const long long per = std::clamp<long long>(n / (8LL * workerCount()), 16, 256);
    const long long chunks = (n + per - 1) / per;
    ProgressSpan span(rep, 0, n, chunks);
    ProgressScope scope(span, "", chunks);
    const bool done = parallelChunks(
        chunks, 1,
        [&](long long b, long long e) {
            // Each task has its own scratch buffer, so chunks never share fits.
            std::vector<PgFit> fits(static_cast<std::size_t>(per));
            for (long long c = b; c < e; ++c) {
                // The last chunk is cut short at i1.
                const long long a = i0 + c * per, z = std::min(i1, a + per);
                periodogramSums(ss.ps, g.omegaMin, g.dOmega, a, z, fits.data());
                for (long long i = a; i < z; ++i) {
                    const PointSpectrum p = pointOf(ss, fits[std::size_t(i - a)]);
                    out.theta[std::size_t(i - i0)] = p.theta;
                    out.amplitude[std::size_t(i - i0)] = p.amplitude;
                }
            }
        },
        &scope);
    // When this is false, out can be partly filled.
    return done && !rep.cancelled();
}

PointSpectrum spectrumAt(const SpectrumSeries& ss, Extended omega) {
    PgFit f;
    // A step of 0 with the range 0..1 evaluates just the single given omega.
    periodogramSums(ss.ps, omega, 0, 0, 1, &f);
    return pointOf(ss, f);
}

}  // namespace zyt
