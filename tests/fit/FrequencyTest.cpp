#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "core/Errors.h"
#include "fit/FitFixture.h"
#include "fit/FrequencyCommands.h"
#include "fit/PeakList.h"
#include "fit/PhaseBinning.h"
#include "fit/Prewhitening.h"
#include "fit/Significance.h"
#include "fit/SineFit.h"
#include "fit/SamplingWindow.h"
#include "support/ErrorOf.h"
#include "support/InFolder.h"

namespace zyt {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Uneven times over `days` (sorted) with a value made by `f` plus white
// noise of `sigma`, as one channel's points.
ChannelPoints synthetic(int n, double days, double sigma, unsigned seed,
                        const std::function<double(double)>& f) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, days);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> t(static_cast<std::size_t>(n), 0.0);
    for (double& x : t) x = u(rng);
    std::sort(t.begin(), t.end());
    std::vector<std::vector<Extended>> rows;
    for (double x : t) rows.push_back({x, f(x) + sigma * noise(rng)});
    return channelPoints(*test::tableOf(rows), 1);
}

// The index of the largest (or smallest) value.
long long bestIndex(const std::vector<Extended>& v, bool minimum) {
    const auto it =
        minimum ? std::min_element(v.begin(), v.end()) : std::max_element(v.begin(), v.end());
    return it - v.begin();
}

using test::errorOf;

// ---- Significance ----

// Baluev's analytic false-alarm probability, written here in his own
// normalisation z = N_H theta / 2 with the gamma functions themselves:
//   P1 = (1 - 2z/N_H)^(N_K/2),
//   tau = gamma_H W (1 - 2z/N_H)^((N_K-1)/2) sqrt(z),
//   FAP = 1 - (1 - P1) exp(-tau).
long double publishedFap(long double theta, long long n, int dH, long double dt, long double fmax) {
    const long double nH = n - dH, nK = nH - 2, z = nH * theta / 2;
    const long double p1 = std::pow(1 - 2 * z / nH, nK / 2);
    const long double gammaH = std::sqrt(2 / nH) * std::tgamma(nH / 2) / std::tgamma((nH - 1) / 2);
    const long double w = fmax * std::sqrt(4 * kPi * dt);
    const long double tau = gammaH * w * std::pow(1 - 2 * z / nH, (nK - 1) / 2) * std::sqrt(z);
    return 1 - (1 - p1) * std::exp(-tau);
}

TEST(Significance, BaluevFapFollowsThePublishedFormula) {
    struct Case {
        long long n;
        int dH;
        long double dt, fmax, theta;
    };
    // clang-format off
    const Case cases[] = {
        {40, 1, 30.0L, 5.0L, 0.30L},
        {40, 1, 30.0L, 5.0L, 0.60L},
        {100, 1, 8.3L, 10.0L, 0.15L},
        {100, 3, 8.3L, 10.0L, 0.25L},
        {150, 2, 120.0L, 2.0L, 0.40L},
        {150, 1, 0.5L, 24.0L, 0.05L},
    };
    // clang-format on
    for (const Case& c : cases) {
        const BaluevInput in{c.n, c.dH, c.dt, c.fmax};
        ASSERT_EQ(baluevProblem(in), "");
        const long double want = publishedFap(c.theta, c.n, c.dH, c.dt, c.fmax);
        EXPECT_NEAR(double(baluevFap(c.theta, in)), double(std::clamp(want, 0.0L, 1.0L)),
                    1e-12 + 1e-9 * double(want))
            << c.n << " " << c.dH << " " << double(c.theta);
        // The level for a probability is the theta whose FAP it is.
        for (long double p : {0.1L, 0.01L, 0.001L}) {
            const Extended level = baluevLevel(p, in);
            EXPECT_NEAR(double(publishedFap(level, c.n, c.dH, c.dt, c.fmax)), double(p),
                        1e-9 * double(p));
        }
    }
    // Tiny probabilities stay resolved rather than rounding to 0.
    const BaluevInput big{1000, 1, 100, 10};
    EXPECT_GT(baluevFap(0.2L, big), 0);
    EXPECT_LT(baluevFap(0.2L, big), 1e-10L);
    EXPECT_EQ(baluevFap(0, big), 1);

    EXPECT_NE(baluevProblem({3, 1, 1, 1}), "");
    EXPECT_NE(baluevProblem({50, 1, 0, 1}), "");
    EXPECT_NE(baluevProblem({50, 1, 1, 0}), "");
}

// A strong signal is never reached by resampled values; pure noise is, often.
// The same seed gives the same answer.
TEST(Significance, BootstrapTellsSignalFromNoise) {
    const FrequencyGrid g = periodGrid(0.2L, 5, 2000);
    auto fapOf = [&](const ChannelPoints& p, uint64_t seed) {
        const SpectrumSeries ss = spectrumSeries(p, p.y, 0, 1, g);
        GridSpectrum spec;
        CollectingReporter rep;
        EXPECT_TRUE(gridSpectrum(ss, g, 0, g.count, rep, spec));
        BootstrapResult b;
        EXPECT_TRUE(bootstrapFap(p, 0, 1, g, spec.theta[std::size_t(bestIndex(spec.theta, false))],
                                 100, seed, rep, b));
        EXPECT_EQ(b.resamples, 100);
        return b.fap;
    };
    const ChannelPoints signal =
        synthetic(120, 30, 0.05, 7, [](double t) { return 0.1 * std::sin(2 * kPi * 1.3 * t); });
    EXPECT_EQ(fapOf(signal, 1), 0);
    const ChannelPoints noise = synthetic(120, 30, 0.05, 8, [](double) { return 0.0; });
    const Extended a = fapOf(noise, 1);
    EXPECT_GT(a, 0.05);
    EXPECT_EQ(fapOf(noise, 1), a);
}

// ---- Peaks ----

// A noiseless sinusoid between two grid points: the refined peak is its
// frequency, theta there 1. With noise, the refined peak is the largest
// theta that a dense scan around the grid point finds.
TEST(Peaks, RefinedToTheExactMaximum) {
    const double f0 = 0.8123456;
    const ChannelPoints clean = synthetic(
        80, 25, 0, 3, [&](double t) { return 5 + 0.3 * std::sin(2 * kPi * f0 * t + 0.4); });
    const FrequencyGrid g = periodGrid(0.5L, 5, 300);
    const SpectrumSeries ss = spectrumSeries(clean, clean.y, 0, 1, g);
    GridSpectrum spec;
    CollectingReporter rep;
    ASSERT_TRUE(gridSpectrum(ss, g, 0, g.count, rep, spec));
    const std::vector<long long> top = bestExtremes(spec.theta, 3);
    ASSERT_FALSE(top.empty());
    EXPECT_GT(std::fabs(double(g.frequency(top[0])) - f0), 1e-4);  // the grid misses it
    PointSpectrum at;
    EXPECT_NEAR(double(refinePeak(ss, g, top[0], &at)), f0, 1e-8);
    EXPECT_NEAR(double(at.theta), 1, 1e-10);
    EXPECT_NEAR(double(at.amplitude), 0.3, 1e-8);

    const ChannelPoints noisy = synthetic(
        80, 25, 0.1, 4, [&](double t) { return 5 + 0.3 * std::sin(2 * kPi * f0 * t + 0.4); });
    const SpectrumSeries sn = spectrumSeries(noisy, noisy.y, 0, 1, g);
    ASSERT_TRUE(gridSpectrum(sn, g, 0, g.count, rep, spec));
    const long long i = bestExtremes(spec.theta, 1)[0];
    const Extended f = refinePeak(sn, g, i, &at);
    Extended scanBest = 0;
    for (int k = -20000; k <= 20000; ++k) {
        const Extended om = g.omega(i) + g.dOmega * Extended(k) / 20000;
        scanBest = std::max(scanBest, spectrumAt(sn, om).theta);
    }
    EXPECT_GE(at.theta, scanBest - 1e-12);
    EXPECT_GT(f, g.frequency(i - 1));
    EXPECT_LT(f, g.frequency(i + 1));
}

// A peak split by noise into two maxima counts once when a gap is given;
// the gap is half the resolution 1/T in grid steps.
TEST(Peaks, SplitPeakCountsOnceWithinTheGap) {
    const std::vector<Extended> v = {0, 1, 5, 4.9L, 5.1L, 2, 0, 3, 0, 0, 0.5L};
    EXPECT_EQ(bestExtremes(v, 3), (std::vector<long long>{4, 2, 7}));
    EXPECT_EQ(bestExtremes(v, 3, false, 2), (std::vector<long long>{4, 7, 10}));
    std::vector<Extended> minus(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) minus[i] = -v[i];
    EXPECT_EQ(bestExtremes(minus, 2, true, 2), (std::vector<long long>{4, 7}));
    // Frequencies 0.1 .. 5.1 in 1000 steps of 0.005; T = 20: 0.025 / 0.005.
    const FrequencyGrid g = periodGrid(1 / 5.1L, 10, 1000);
    EXPECT_EQ(resolutionGap(g, 20), 5);
    EXPECT_EQ(resolutionGap(g, 0), 0);
}

// ---- Errors of the fitted sinusoids ----

// The scatter of frequency, amplitude and phase over many noise draws on
// the same times agrees with both the covariance errors and the white-noise
// formulas within 20 %.
TEST(SineFitErrors, AgreeWithMonteCarloScatter) {
    const double f0 = 0.7317, a0 = 0.1, ph0 = 1.1, sigma = 0.02;
    const int draws = 400;
    std::vector<double> fs, as, ps;
    double covF = 0, covA = 0, covP = 0, whiteF = 0, whiteA = 0, whiteP = 0;
    CollectingReporter rep;
    for (int k = 0; k < draws; ++k) {
        // The same times every draw (seed of the times fixed), fresh noise.
        std::mt19937_64 times(99);
        std::uniform_real_distribution<double> u(0, 20);
        std::mt19937_64 rng(1000 + unsigned(k));
        std::normal_distribution<double> noise(0, sigma);
        std::vector<std::vector<Extended>> rows;
        std::vector<double> t(200, 0.0);
        for (double& x : t) x = u(times);
        std::sort(t.begin(), t.end());
        for (double x : t)
            rows.push_back({x, 3 + a0 * std::sin(2 * kPi * f0 * x + ph0) + noise(rng)});
        const ChannelPoints p = channelPoints(*test::tableOf(rows), 1);
        SineModel start = emptyModel(p, 0);
        SineTerm term;
        term.frequency = f0;
        const double phAtT0 = ph0 + 2 * kPi * f0 * double(p.t0);
        term.a = a0 * std::cos(phAtT0), term.b = a0 * std::sin(phAtT0);
        start.terms.push_back(term);
        start.trend = {3};
        const SineFit fit = nonlinearSineFit(p, start, rep);
        const FoundFrequency q = frequencyErrors(fit, p)[0];
        fs.push_back(double(q.frequency));
        as.push_back(double(q.amplitude));
        // The phase at t0 moves with t0; measured against the true one there.
        ps.push_back(std::remainder(double(q.phase) - phAtT0, 2 * kPi));
        covF += double(q.sigmaF), covA += double(q.sigmaA), covP += double(q.sigmaPhase);
        whiteF += double(q.whiteSigmaF), whiteA += double(q.whiteSigmaA),
            whiteP += double(q.whiteSigmaPhase);
    }
    auto sd = [](const std::vector<double>& v) {
        double m = 0, s = 0;
        for (double x : v) m += x;
        m /= double(v.size());
        for (double x : v) s += (x - m) * (x - m);
        return std::sqrt(s / double(v.size() - 1));
    };
    const double sf = sd(fs), sa = sd(as), sp = sd(ps);
    EXPECT_NEAR(covF / draws / sf, 1, 0.2);
    EXPECT_NEAR(covA / draws / sa, 1, 0.2);
    EXPECT_NEAR(covP / draws / sp, 1, 0.2);
    EXPECT_NEAR(whiteF / draws / sf, 1, 0.2);
    EXPECT_NEAR(whiteA / draws / sa, 1, 0.2);
    EXPECT_NEAR(whiteP / draws / sp, 1, 0.2);
}

// ---- Prewhitening ----

// Three sinusoids, two of them 1.6 / T apart: all three come back within
// three of their errors, and the search stops at S/N < 4 on the noise.
TEST(Prewhitening, RecoversThreeSinusoidsTwoOfThemClose) {
    const double T = 40;
    struct Sine {
        double f, a, ph;
    };
    const Sine sines[] = {{1.234, 0.10, 0.3}, {1.234 + 1.6 / T, 0.06, 2.0}, {3.93, 0.04, 4.0}};
    const ChannelPoints p = synthetic(1500, T, 0.01, 11, [&](double t) {
        double y = 10;
        for (const Sine& s : sines) y += s.a * std::sin(2 * kPi * s.f * t + s.ph);
        return y;
    });
    PrewhitenParams par;
    par.pMin = 0.2L, par.pMax = 5, par.steps = 40000, par.count = 8, par.snr = 4;
    CollectingReporter rep;
    const PrewhitenOutcome o = prewhiten(p, par, rep);
    ASSERT_EQ(o.found.size(), 3u) << o.stop;
    EXPECT_NE(o.stop, "");
    for (const Sine& s : sines) {
        const auto it =
            std::min_element(o.found.begin(), o.found.end(), [&](const auto& x, const auto& y) {
                return std::fabs(double(x.frequency) - s.f) < std::fabs(double(y.frequency) - s.f);
            });
        EXPECT_LT(std::fabs(double(it->frequency) - s.f), 3 * double(it->sigmaF)) << s.f;
        EXPECT_LT(std::fabs(double(it->amplitude) - s.a), 3 * double(it->sigmaA)) << s.f;
        const double phAtT0 = s.ph + 2 * kPi * s.f * double(p.t0);
        EXPECT_LT(std::fabs(std::remainder(double(it->phase) - phAtT0, 2 * kPi)),
                  3 * double(it->sigmaPhase))
            << s.f;
        EXPECT_GT(it->snr, 4);
        EXPECT_GT(it->sigmaF, 0);
        EXPECT_EQ(it->lock, "");
    }
    // The residuals are the noise.
    double ss = 0;
    for (Extended r : o.residuals) ss += double(r * r);
    EXPECT_NEAR(std::sqrt(ss / double(o.residuals.size())), 0.01, 0.001);
}

// A harmonic of a found frequency is locked to it: its frequency is exactly
// twice the base's.
TEST(Prewhitening, LocksAHarmonic) {
    const ChannelPoints p = synthetic(800, 30, 0.005, 12, [](double t) {
        return 0.2 * std::sin(2 * kPi * 0.9 * t) + 0.07 * std::sin(2 * kPi * 1.8 * t + 1);
    });
    PrewhitenParams par;
    par.pMin = 0.3L, par.pMax = 5, par.steps = 20000, par.count = 2, par.snr = 4;
    CollectingReporter rep;
    const PrewhitenOutcome o = prewhiten(p, par, rep);
    ASSERT_EQ(o.found.size(), 2u);
    EXPECT_EQ(o.found[1].lock, "2f1");
    EXPECT_NEAR(double(o.found[1].frequency), 2 * double(o.found[0].frequency), 1e-12);
    EXPECT_NEAR(double(o.found[0].frequency), 0.9, 5 * double(o.found[0].sigmaF));
}

// An independent frequency 0.3 / T from 3 f1 is not forced onto the
// combination: the free fit is far better, and it is found where it is.
TEST(Prewhitening, AFrequencyNearACombinationStaysFree) {
    const double T = 40;
    const ChannelPoints p = synthetic(1500, T, 0.01, 11, [&](double t) {
        return 0.1 * std::sin(2 * kPi * 1.234 * t) +
               0.04 * std::sin(2 * kPi * (3 * 1.234 + 0.3 / T) * t + 4);
    });
    PrewhitenParams par;
    par.pMin = 0.2L, par.pMax = 5, par.steps = 40000, par.count = 2, par.snr = 4;
    CollectingReporter rep;
    const PrewhitenOutcome o = prewhiten(p, par, rep);
    ASSERT_EQ(o.found.size(), 2u);
    EXPECT_EQ(o.found[1].lock, "");
    EXPECT_NEAR(double(o.found[1].frequency), 3 * 1.234 + 0.3 / T, 3 * double(o.found[1].sigmaF));
}

// ---- Non-sinusoidal signals ----

// Two unequal narrow eclipses a half period apart: the least-squares
// periodogram peaks at twice the orbital frequency, PDM has its minimum and
// AoV its maximum at the orbital frequency.
TEST(PhaseBinning, FindTheEclipsingPeriodWhereTheSinusoidHalvesIt) {
    const double P = 1.7;
    const ChannelPoints p = synthetic(1500, 60, 0.01, 21, [&](double t) {
        const double ph = t / P - std::floor(t / P);
        auto dip = [](double d) { return std::exp(-0.5 * d * d / (0.05 * 0.05)); };
        return 12 + 1.0 * (dip(ph) + dip(ph - 1)) + 0.4 * dip(ph - 0.5);
    });
    const FrequencyGrid g = periodGrid(0.5L, 3, 20000);
    const double tol = 0.002;
    CollectingReporter rep;

    const SpectrumSeries ss = spectrumSeries(p, p.y, 0, 1, g);
    GridSpectrum ls;
    ASSERT_TRUE(gridSpectrum(ss, g, 0, g.count, rep, ls));
    EXPECT_NEAR(double(g.frequency(bestIndex(ls.theta, false))), 2 / P, tol);

    for (BinStatistic which : {BinStatistic::pdm, BinStatistic::aov}) {
        PhaseBinParams bp;
        bp.statistic = which, bp.bins = 50, bp.covers = 2;
        std::vector<Extended> theta;
        ASSERT_TRUE(phaseBinSpectrum(p, bp, g, rep, theta));
        const bool pdm = which == BinStatistic::pdm;
        const long long i = bestIndex(theta, pdm);
        EXPECT_NEAR(double(g.frequency(i)), 1 / P, tol) << (pdm ? "pdm" : "aov");
        // PDM: near 1 away from the period, small at it.
        if (pdm) {
            EXPECT_LT(theta[std::size_t(i)], 0.1);
            EXPECT_NEAR(double(theta[std::size_t(g.nearest(0.77))]), 1, 0.1);
        }
    }
}

// The tail of Fisher-Snedecor's distribution against its closed forms
// (two degrees of freedom in the numerator; one and one, the Cauchy case)
// and printed table values.
TEST(PhaseBinning, FisherTail) {
    for (double d2 : {1.0, 4.0, 17.0, 450.0})
        for (double x : {0.1, 1.0, 3.0, 12.0})
            EXPECT_NEAR(double(fisherTail(x, 2, d2)), std::pow(1 + 2 * x / d2, -d2 / 2), 1e-12)
                << d2 << " " << x;
    for (double x : {0.2, 1.0, 40.0})
        EXPECT_NEAR(double(fisherTail(x, 1, 1)), 1 - 2 / kPi * std::atan(std::sqrt(x)), 1e-12) << x;
    // clang-format off
    const struct { double F, d1, d2, p; } table[] = {
        {4.9646, 1, 10, 0.05},
        {2.5336, 5, 30, 0.05},
        {3.8470, 10, 20, 0.005},
    };
    // clang-format on
    for (const auto& c : table)
        EXPECT_NEAR(double(fisherTail(c.F, c.d1, c.d2)), c.p, 1e-4 * c.p / 0.01) << c.F;
    EXPECT_EQ(fisherTail(0, 3, 3), 1);
}

// Twice the best period of an eclipsing light curve: the half cycles differ
// when its minima do, even by a little (where phase bins take the slope
// within a bin for scatter), and do not when they are equal.
TEST(PhaseBinning, DoubledPeriodTellsUnequalMinima) {
    const double P = 1.7;
    auto eclipses = [&](double secondary, double width, int n) {
        return synthetic(n, 60, 0.01, 31, [=](double t) {
            const double ph = t / P - std::floor(t / P);
            auto dip = [=](double d) { return std::exp(-0.5 * d * d / (width * width)); };
            return 12 + dip(ph) + dip(ph - 1) + secondary * (dip(ph - 0.5));
        });
    };
    const DoubledPeriod unequal = doubledPeriodTest(eclipses(0.9, 0.05, 1000), 2 / P, 20);
    ASSERT_TRUE(unequal.usable);
    EXPECT_NEAR(double(unequal.f), 1 / P, 1e-15);
    EXPECT_EQ(unequal.dof1, 8);  // the odd harmonics 1, 3, 5, 7 of 1 / P
    EXPECT_EQ(unequal.dof2, 1000 - 17);
    EXPECT_LT(unequal.p, 1e-6);
    // Minima 0.03 apart in depth on 500 points: the two folds with 20 and
    // 40 phase bins tell them apart only by chance (p of 0.1 typically).
    EXPECT_LT(doubledPeriodTest(eclipses(0.97, 0.05, 500), 2 / P, 20).p, 1e-6);
    const DoubledPeriod equal = doubledPeriodTest(eclipses(1.0, 0.05, 1000), 2 / P, 20);
    ASSERT_TRUE(equal.usable);
    EXPECT_GT(equal.p, 0.001);
    // A constant channel has nothing to split.
    EXPECT_FALSE(
        doubledPeriodTest(synthetic(50, 10, 0, 1, [](double) { return 1.0; }), 1, 5).usable);
}

// Both statistics against sums done here for a small table at one
// frequency: PDM with one cover, and AoV.
TEST(PhaseBinning, StatisticsAtOneFrequencyByHand) {
    const std::vector<double> t = {0.0, 0.1, 0.25, 0.4, 0.55, 0.7, 0.8, 0.95, 1.05, 1.3, 1.45, 1.6};
    const std::vector<double> y = {1, 3, 2, 5, 4, 4, 6, 2, 1, 3, 7, 5};
    std::vector<std::vector<Extended>> rows;
    for (std::size_t k = 0; k < t.size(); ++k) rows.push_back({t[k], y[k]});
    const ChannelPoints p = channelPoints(*test::tableOf(rows), 1);
    // A grid of one frequency (0.8 cycle per unit).
    const FrequencyGrid g = periodGrid(1, 1.25L, 1);
    const double f = double(g.frequency(0));
    const int bins = 3;
    double mean = 0;
    for (double v : y) mean += v;
    mean /= double(y.size());
    std::vector<std::vector<double>> in(bins);
    for (std::size_t k = 0; k < t.size(); ++k) {
        const double ph = f * t[k] - std::floor(f * t[k]);
        in[std::size_t(std::min(bins - 1, int(ph * bins)))].push_back(y[k]);
    }
    double sumSq = 0;
    for (double v : y) sumSq += (v - mean) * (v - mean);
    double within = 0, between = 0;
    int dof = 0;
    for (const auto& b : in) {
        double m = 0;
        for (double v : b) m += v;
        m /= double(b.size());
        for (double v : b) within += (v - m) * (v - m);
        between += double(b.size()) * (m - mean) * (m - mean);
        dof += int(b.size()) - 1;
    }
    const double n = double(y.size());
    const double pdm = (within / dof) / (sumSq / (n - 1));
    const double aov = (between / (bins - 1)) / (within / (n - bins));
    CollectingReporter rep;
    PhaseBinParams bp;
    bp.bins = bins, bp.covers = 1;
    std::vector<Extended> theta;
    ASSERT_TRUE(phaseBinSpectrum(p, bp, g, rep, theta));
    EXPECT_NEAR(double(theta[0]), pdm, 1e-12);
    bp.statistic = BinStatistic::aov;
    ASSERT_TRUE(phaseBinSpectrum(p, bp, g, rep, theta));
    EXPECT_NEAR(double(theta[0]), aov, 1e-12);
}

// ---- Spectral window ----

// Nightly sampling: 1 at f = 0 and at the one-day alias, small between.
TEST(SpectralWindow, ShowsTheDailyAlias) {
    std::vector<std::vector<Extended>> rows;
    for (int night = 0; night < 20; ++night)
        for (int k = 0; k < 30; ++k) rows.push_back({night + 0.3 + 0.01 * k, 1.0});
    const ChannelPoints p = channelPoints(*test::tableOf(rows), 1);
    const FrequencyGrid g = periodGrid(0.4L, 20, 4000);
    std::vector<Extended> w;
    CollectingReporter rep;
    ASSERT_TRUE(spectralWindow(p, g, rep, w));
    // |sum exp(2 pi i f t)| / N for f = 1: the nightly spread of 0.29 d.
    double re = 0, im = 0;
    for (const auto& r : rows)
        re += std::cos(2 * kPi * double(r[0])), im += std::sin(2 * kPi * double(r[0]));
    const double atOne = std::hypot(re, im) / double(rows.size());
    EXPECT_NEAR(double(w[std::size_t(g.nearest(1))]), atOne, 0.02);
    EXPECT_GT(atOne, 0.7);
    EXPECT_LT(w[std::size_t(g.nearest(0.525))], 0.1);
}

// ---- The commands ----

struct FrequencyCommands : test::InFolder {
    std::unique_ptr<State> s;
    CollectingReporter rep;
    FrequencyCommands() {
        std::vector<std::vector<Extended>> rows;
        for (int k = 0; k < 300; ++k) {
            const double t = 0.13 * k + 0.02 * std::sin(k);
            rows.push_back(
                {t, 10 + 0.2 * std::sin(2 * kPi * t / 0.73) + 0.001 * std::cos(7.1 * k)});
        }
        s = test::tableOf(rows);
    }
};

TEST_F(FrequencyCommands, BadFieldsAreClearErrors) {
    const State& st = *s;
    using F = FieldMap;
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {[&] { readPeaksParams(st, F{{"k", "0"}}); }, "The number of peaks must be 1..1000"},
        {[&] { readPeaksParams(st, F{{"colour", "1"}}); }, "peaks has no field colour"},
        {[&] { readPeaksParams(st, F{{"pmin", "2"}, {"pmax", "1"}, {"n", "100"}}); }, "period"},
        {[&] { readPrewhitenParams(st, F{{"snr", "-1"}}); }, "The S/N limit must be a number >= 0"},
        {[&] { readPrewhitenParams(st, F{{"lock", "maybe"}}); }, "lock"},
        {[&] { readPrewhitenParams(st, F{{"k", "x"}}); }, "k"},
        {[&] { readFapParams(st, F{{"method", "baluev"}, {"trig", "2"}}); }, "use method=bootstrap"},
        {[&] { readFapParams(st, F{{"method", "bootstrap"}, {"n", "5"}}); }, "The number of resamples must be 10..1000000"},
        {[&] { readPhaseBinParams(st, F{{"bins", "1"}}, BinStatistic::pdm); }, "bins"},
        {[&] { readPhaseBinParams(st, F{{"covers", "2"}}, BinStatistic::aov); }, "aov has no field covers"},
        {[&] { readWindowParams(st, F{{"n", "0"}}); }, "test frequencies"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string e = errorOf(c.read);
        EXPECT_NE(e.find(c.message), std::string::npos)
            << "'" << e << "' lacks '" << c.message << "'";
    }
    // A channel that is not loaded, and a grid that makes sense: nothing written.
    PeaksParams p =
        readPeaksParams(st, F{{"pmin", "0.3"}, {"pmax", "3"}, {"n", "2000"}, {"channel", "3"}});
    EXPECT_EQ(errorOf([&] { peaksCommand(*s, rep, p); }),
              "Channel 3 is not loaded (channels 1..1)");
    EXPECT_FALSE(test::exists("data_peaks.dat"));
}

// peaks, then fap without grid fields: the same grid; the FAP is the
// published formula's at the reported theta.
TEST_F(FrequencyCommands, PeaksThenFapOnTheSameGrid) {
    auto& r = *this;
    peaksCommand(
        *r.s, r.rep,
        readPeaksParams(*r.s, FieldMap{{"pmin", "0.3"}, {"pmax", "3"}, {"n", "3000"}, {"k", "3"}}));
    ASSERT_TRUE(test::exists("data_peaks.dat"));
    ASSERT_FALSE(r.s->freq.spectrum.marks.empty());
    EXPECT_NEAR(double(1 / r.s->freq.spectrum.marks[0].frequency), 0.73, 0.001);
    const FapParams fp = readFapParams(*r.s, {});
    EXPECT_EQ(fp.pMin, 0.3L);
    EXPECT_EQ(fp.steps, 3000);
    fapCommand(*r.s, r.rep, fp);
    const ChannelPoints p = channelPoints(*r.s, 1);
    double mean = 0, var = 0;
    for (Extended t : p.t) mean += double(t);
    mean /= double(p.size());
    for (Extended t : p.t) var += (double(t) - mean) * (double(t) - mean);
    var /= double(p.size());
    const std::string theta = r.rep.memoLines[r.rep.memoLines.size() - 2];
    const double th = std::stod(theta.substr(theta.find("theta=") + 6));
    EXPECT_NEAR(double(r.s->freq.fapBaluev),
                double(std::clamp(publishedFap(th, 300, 1, var, 1 / 0.3L), 0.0L, 1.0L)), 1e-6);
}

// Cancel part-way: no table, no new channel, the state as it was, and
// the status line says so.
TEST_F(FrequencyCommands, CancelWritesAndChangesNothing) {
    const int channels = s->table.nChan;
    const std::string grid = "2000";
    struct Case {
        const char* table;
        std::function<void(CollectingReporter&)> run;
    };
    // clang-format off
    const Case cases[] = {
        {"data_freq.dat", [&](CollectingReporter& r) { prewhitenCommand(*s, r, readPrewhitenParams(*s, {{"pmin", "0.3"}, {"pmax", "3"}, {"n", grid}, {"k", "3"}})); }},
        {"data_pdm.dat", [&](CollectingReporter& r) { phaseBinCommand(*s, r, readPhaseBinParams(*s, {{"pmin", "0.3"}, {"pmax", "3"}, {"n", grid}}, BinStatistic::pdm)); }},
        {"data_window.dat", [&](CollectingReporter& r) { windowSpectrumCommand(*s, r, readWindowParams(*s, {{"pmin", "0.3"}, {"pmax", "3"}, {"n", grid}})); }},
        {"data_peaks.dat", [&](CollectingReporter& r) { peaksCommand(*s, r, readPeaksParams(*s, {{"pmin", "0.3"}, {"pmax", "3"}, {"n", grid}})); }},
        {"", [&](CollectingReporter& r) { fapCommand(*s, r, readFapParams(*s, {{"pmin", "0.3"}, {"pmax", "3"}, {"steps", grid}, {"method", "bootstrap"}, {"n", "50"}})); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        CollectingReporter cancelling;
        cancelling.cancelAt = 500;
        c.run(cancelling);
        if (*c.table) EXPECT_FALSE(test::exists(c.table)) << c.table;
        EXPECT_EQ(s->table.nChan, channels);
        EXPECT_TRUE(s->freq.found.empty());
        EXPECT_EQ(s->freq.spectrum.kind, SpectrumKind::none);
        EXPECT_EQ(s->freq.fapBootstrap, -1);
        EXPECT_EQ(s->freq.gridSteps, 0);
        EXPECT_TRUE(cancelling.memoLines.empty());
        EXPECT_NE(cancelling.lastStatus.find("cancelled: nothing written"), std::string::npos)
            << c.table << ": " << cancelling.lastStatus;
    }
}

}  // namespace
}  // namespace zyt
