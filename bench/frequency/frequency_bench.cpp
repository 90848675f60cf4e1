// The frequency analyses of bench/frequency: PDM and AoV over a large grid,
// and multi-frequency prewhitening, on synthetic light curves. Prints
// "NAME POINTS FREQUENCIES WALL CPU RESULT" lines.
//   bench_frequency [quick]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/Reporter.h"
#include "fit/PhaseBinning.h"
#include "fit/Prewhitening.h"

namespace {

using namespace zyt;

// Adds user and system time of the whole process, every thread included, with seconds and
// microseconds summed apart before they are joined.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Uneven times over `days`, ten sinusoids with falling amplitudes, noise.
ChannelPoints lightCurve(int n, double days) {
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> u(0, days);
    std::normal_distribution<double> noise(0, 0.01);
    ChannelPoints p;
    p.channel = 1;
    std::vector<double> t(static_cast<std::size_t>(n), 0.0);
    for (double& x : t) x = u(rng);
    // The uniform draws come unsorted, so the times are sorted first and the row numbers 1 to n
    // follow time order.
    std::sort(t.begin(), t.end());
    for (int i = 0; i < n; ++i) {
        const double x = t[std::size_t(i)];
        double y = 12 + noise(rng);
        // The ten frequencies run 1.37, 2.083, … up to 7.787 cycles per day, with amplitudes
        // 0.3/(k+1): 0.3 for k = 0 down to 0.03 for k = 9.
        for (int k = 0; k < 10; ++k)
            y += (0.3 / (k + 1)) * std::sin(2 * M_PI * (1.37 + 0.713 * k) * x + k);
        p.t.push_back(x), p.y.push_back(y), p.w.push_back(1), p.rows.push_back(i + 1);
    }
    // With every weight 1, t0 is the plain mean time, near 30 for 60 days, summed in Extended.
    Extended sw = 0, st = 0;
    for (std::size_t i = 0; i < p.size(); ++i) sw += p.w[i], st += p.w[i] * p.t[i];
    p.t0 = st / sw;
    return p;
}

// Runs the work once and prints name, points, frequencies, wall and processor seconds and the
// result; the flush lets a reader of the pipe see each line at once.
template <class F>
void timed(const char* name, int points, long long freqs, F&& run) {
    const double c0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const std::string result = run();
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    std::printf("%s %d %lld %.3f %.3f %s\n", name, points, freqs, d.count(), cpuSeconds() - c0,
                result.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // Any first argument at all, not only "quick", picks the smaller sizes.
    const bool quick = argc > 1;
    const int binPoints = quick ? 2000 : 10000;
    const long long binSteps = quick ? 9999 : 99999;
    const ChannelPoints pb = lightCurve(binPoints, 60);
    for (BinStatistic which : {BinStatistic::pdm, BinStatistic::aov}) {
        const bool pdm = which == BinStatistic::pdm;
        // The printed frequency count is steps + 1, e.g. 100000 for 99999 steps.
        timed(pdm ? "pdm" : "aov", binPoints, binSteps + 1, [&] {
            PhaseBinParams bp;
            bp.statistic = which, bp.pMin = 0.1L, bp.pMax = 10, bp.steps = binSteps;
            CollectingReporter rep;
            std::vector<Extended> theta;
            const FrequencyGrid g = bp.grid();
            phaseBinSpectrum(pb, bp, g, rep, theta);
            // PDM keeps the smallest theta and AoV the largest; the scan starts at index 0, and a
            // tie keeps the earlier frequency.
            long long best = 0;
            for (long long i = 1; i < g.count; ++i)
                if (pdm ? theta[std::size_t(i)] < theta[std::size_t(best)]
                        : theta[std::size_t(i)] > theta[std::size_t(best)])
                    best = i;
            char buf[64];
            std::snprintf(buf, sizeof buf, "best_f=%.6f", double(g.frequency(best)));
            return std::string(buf);
        });
    }
    const int pwPoints = quick ? 4000 : 20000;
    const long long pwSteps = quick ? 19999 : 59999;
    const ChannelPoints pp = lightCurve(pwPoints, 60);
    timed("prewhiten10", pwPoints, pwSteps + 1, [&] {
        PrewhitenParams wp;
        // Ten frequencies are asked for, as many as the sinusoids in the curve.
        wp.pMin = 0.1L, wp.pMax = 10, wp.steps = pwSteps, wp.count = 10, wp.snr = 0;
        wp.lockHarmonics = false;
        CollectingReporter rep;
        const PrewhitenOutcome o = prewhiten(pp, wp, rep);
        return "found=" + std::to_string(o.found.size());
    });
    return 0;
}
