/*
 * Computes phase-binning periodograms (PDM or AOV) over a frequency grid, and a test for a period
 * twice the one found. phaseBinSpectrum centres the values and converts offsets and values to
 * double once, then runs the grid in chunks of 64 frequencies in parallel. Each chunk owns one
 * Bins, which folds every point at a frequency into fine-bin counts and sums; pdmTheta or aovTheta
 * turns those into the value written at that frequency's index in theta. doubledPeriodTest instead
 * fits trigonometric series at single frequencies through spectrumSeries and spectrumAt and turns
 * the drop in residual sum into an F tail probability.
 */
#include "fit/PhaseBinning.h"

#include <algorithm>
#include <cmath>

#include "core/Errors.h"
#include "core/Parallel.h"
#include "core/ProgressSpan.h"
#include "fit/Significance.h"

namespace zyt {
namespace {

// The folded sums of one frequency: count and sum of y per fine bin.
struct Bins {
    std::vector<double> count, sum;
    explicit Bins(int m) : count(std::size_t(m)), sum(std::size_t(m)) {}
    void fold(const std::vector<double>& dt, const std::vector<double>& y, double f, int m) {
        // One Bins is reused for every frequency of a chunk, so the sums are cleared first.
        std::fill(count.begin(), count.end(), 0.0);
        std::fill(sum.begin(), sum.end(), 0.0);
        const double dm = m;
        for (std::size_t k = 0; k < dt.size(); ++k) {
            const double x = f * dt[k];
            const double phase = x - double((long long)x);  // dt >= 0: truncation is floor
            int b = int(phase * dm);
            // Rounding of phase * m can reach m for a phase just below 1; such a point goes to the
            // last bin.
            if (b >= m) b = m - 1;
            count[std::size_t(b)] += 1;
            sum[std::size_t(b)] += y[k];
        }
    }
};

// Stellingwerf's Theta from the fine bins (bins * covers of them): cover
// bin j is fine bins j .. j + covers - 1, around the circle.
double pdmTheta(const Bins& b, int covers, double n, double sumSq) {
    const int m = int(b.count.size());
    double within = 0, dof = 0;
    double cn = 0, cs = 0;
    // Primes the window with fine bins 0..covers-2; each step adds bin j+covers-1 (mod m) and
    // drops bin j, so with m = 20 and covers 2 the window at j = 19 is bins 19 and 0.
    for (int k = 0; k < covers - 1; ++k) cn += b.count[std::size_t(k)], cs += b.sum[std::size_t(k)];
    for (int j = 0; j < m; ++j) {
        const std::size_t in = std::size_t((j + covers - 1) % m);
        cn += b.count[in];
        cs += b.sum[in];
        if (cn > 0) {
            // Each occupied cover bin contributes -s_j^2/n_j, its part of the pooled within-bin
            // sum before the sum of squares is added.
            within -= cs * cs / cn;
            dof += cn - 1;
        }
        cn -= b.count[std::size_t(j)];
        cs -= b.sum[std::size_t(j)];
    }
    // Every point lies in `covers` bins: sum over bins of sum y^2.
    within = std::max(0.0, within + covers * sumSq);
    // With no degrees of freedom the result is 1, the value of a wrong period.
    if (!(dof > 0)) return 1;
    return (within / dof) / (sumSq / (n - 1));
}

double aovTheta(const Bins& b, double n, double sumSq) {
    double between = 0;
    int r = 0;
    for (std::size_t j = 0; j < b.count.size(); ++j)
        if (b.count[j] > 0) {
            // Since y is centred, s_j^2/n_j summed over bins is n_j mean_j^2 summed, the
            // between-bin sum s1.
            between += b.sum[j] * b.sum[j] / b.count[j];
            ++r;
        }
    const double within = sumSq - between;
    // Fewer than two occupied bins, no residual degrees of freedom or no within-bin scatter give
    // 0.
    if (r < 2 || n - r <= 0 || !(within > 0)) return 0;
    return (between / (r - 1)) / (within / (n - r));
}

}  // namespace

std::string PhaseBinParams::validate() const {
    if (bins < 2 || bins > 1000) return "The number of bins must be 2..1000";
    if (statistic == BinStatistic::pdm && (covers < 1 || covers > 100))
        return "The number of covers must be 1..100";
    return GridChoice::validate();
}

bool phaseBinSpectrum(const ChannelPoints& p, const PhaseBinParams& params, const FrequencyGrid& g,
                      Reporter& rep, std::vector<Extended>& theta) {
    // PDM folds into bins * covers fine bins: 10 bins with 2 covers give 20.
    const int m = params.statistic == BinStatistic::pdm ? params.bins * params.covers : params.bins;
    if ((long long)p.size() <= params.bins)
        throw IoError("Channel " + std::to_string(p.channel) + " has " + std::to_string(p.size()) +
                      " usable points; " + std::to_string(params.bins) + " bins need more");
    // Offsets from the first time and values about their mean.
    const Extended first = p.first();
    // The mean is taken in Extended before the centred values are narrowed to double.
    Extended mean = 0;
    for (Extended y : p.y) mean += y;
    mean /= Extended(p.size());
    std::vector<double> dt(p.size()), y(p.size());
    double sumSq = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        dt[k] = double(p.t[k] - first);
        y[k] = double(p.y[k] - mean);
        sumSq += y[k] * y[k];
    }
    if (!(sumSq > 0)) throw IoError("Channel " + std::to_string(p.channel) + " does not vary");
    const double n = double(p.size());

    theta.assign(std::size_t(g.count), 0.0L);
    // 1000 frequencies make 16 chunks, the last holding 40.
    const long long per = 64;
    const long long chunks = (g.count + per - 1) / per;
    ProgressSpan span(rep, 0, g.count, chunks);
    ProgressScope scope(span, "", chunks);
    const bool done = parallelChunks(
        chunks, 1,
        [&](long long b, long long e) {
            Bins bins(m);
            // The chunk's end is capped at g.count, which cuts the last chunk short.
            for (long long i = b * per; i < std::min(g.count, e * per); ++i) {
                bins.fold(dt, y, double(g.frequency(i)), m);
                theta[std::size_t(i)] = params.statistic == BinStatistic::pdm
                                            ? pdmTheta(bins, params.covers, n, sumSq)
                                            : aovTheta(bins, n, sumSq);
            }
        },
        &scope);
    // False when parallelChunks stops early or the reporter was cancelled.
    return done && !rep.cancelled();
}

namespace {}  // namespace

DoubledPeriod doubledPeriodTest(const ChannelPoints& p, Extended f, int bins) {
    DoubledPeriod out;
    out.f = f / 2;
    // 1 + 4K parameters within the periodogram kernel's 20.
    const int k = std::clamp(bins / 2, 1, (kMaxFitParams - 1) / 4);
    const long long n = (long long)p.size();
    // Early returns keep usable false, F 0 and p 1, with only f / 2 set.
    if (!(f > 0) || bins < 1 || n < 2) return out;
    out.dof1 = 2 * k;
    // N - 1 - 4K, capped so that it fits an int.
    out.dof2 = int(std::min<long long>(n - (1 + 4 * k), 1000000000));
    if (out.dof2 < 1) return out;
    // Both fits at one frequency each: the grid only sets the kernel's step.
    FrequencyGrid g;
    g.omegaMin = kTwoPi * f / 2;
    g.count = 1;
    const SpectrumSeries one = spectrumSeries(p, p.y, 0, k, g);
    const SpectrumSeries two = spectrumSeries(p, p.y, 0, 2 * k, g);
    if (!(one.s0 > 0)) return out;
    // The residual sum of a fit is taken as s0 (1 - theta): theta is the fraction of s0 the
    // harmonics remove.
    const Extended s1 = one.s0 * (1 - spectrumAt(one, kTwoPi * f).theta);
    const Extended s2 = two.s0 * (1 - spectrumAt(two, kTwoPi * f / 2).theta);
    if (!(s2 > 0) || !std::isfinite(s1)) return out;
    // A negative difference from rounding gives F = 0 and so a large p.
    out.F = (std::max<Extended>(s1 - s2, 0) / out.dof1) / (s2 / out.dof2);
    out.p = fisherTail(out.F, out.dof1, out.dof2);
    out.usable = true;
    return out;
}

}  // namespace zyt
