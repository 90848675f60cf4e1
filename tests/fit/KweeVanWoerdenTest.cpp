#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "fit/KweeVanWoerden.h"

namespace zyt {
namespace {

// A symmetric eclipse: depth 0.8 mag, Gaussian of width w days about t0.
struct Eclipse {
    long double t0, w;
    long double at(long double t) const {
        const long double u = (t - t0) / w;
        return 10 + 0.8L * std::exp(-u * u / 2);
    }
};

struct Sample {
    std::vector<Extended> t, m;
};

// n times drawn evenly at random from [from, to], sorted, with Gaussian
// noise of `sigma` on the magnitudes.
Sample observe(const Eclipse& e, long double from, long double to, int n, double sigma,
               std::mt19937& rng) {
    std::uniform_real_distribution<double> when(0, 1);
    std::normal_distribution<double> noise(0, sigma > 0 ? sigma : 1);  // unused at 0
    Sample s;
    for (int i = 0; i < n; ++i) s.t.push_back(from + (to - from) * when(rng));
    std::sort(s.t.begin(), s.t.end());
    for (long double t : s.t) s.m.push_back(e.at(t) + (sigma > 0 ? noise(rng) : 0));
    return s;
}

TEST(KweeVanWoerden, FindsTheCentreOfANoiselessEclipse) {
    std::mt19937 rng(7);
    // clang-format off
    const struct { long double from, to; } windows[] = {
        {-0.08L, 0.08L},   // centred
        {-0.05L, 0.10L},   // the minimum at a third of the interval
        {-0.10L, 0.06L},
    };
    // clang-format on
    const Eclipse e{2459000.3712L, 0.02L};
    for (const auto& w : windows) {
        const Sample s = observe(e, e.t0 + w.from, e.t0 + w.to, 400, 0, rng);
        const KweeResult r = kweeVanWoerden(s.t, s.m);
        ASSERT_TRUE(r.ok) << r.why;
        EXPECT_NEAR(double(r.time - e.t0), 0, 2e-5) << double(w.from);
        EXPECT_NEAR(double(r.value), 10.8, 1e-3);
    }
}

// A night with long flat stretches either side of a narrow eclipse: the
// flat noise is symmetric too, but only the eclipse is symmetric against
// its own spread.
TEST(KweeVanWoerden, FlatWingsDoNotMisleadTheSearch) {
    const Eclipse e{2459500.41234L, 0.015L};
    std::mt19937 rng(3);
    for (int night = 0; night < 20; ++night) {
        const Sample s = observe(e, e.t0 - 0.11L, e.t0 + 0.09L, 300, 0.005, rng);
        const KweeResult r = kweeVanWoerden(s.t, s.m);
        ASSERT_TRUE(r.ok) << r.why;
        EXPECT_LT(std::fabs(double(r.time - e.t0)), 4 * double(r.timeSigma)) << night;
        EXPECT_LT(double(r.timeSigma), 1e-4);
    }
}

// The reported error is the scatter of the times over many noisy nights of
// the same eclipse; the mean lands on the true centre.
TEST(KweeVanWoerden, ErrorMatchesTheMonteCarloScatter) {
    const Eclipse e{2459000.3712L, 0.02L};
    std::mt19937 rng(2024);
    const int runs = 300;
    long double sum = 0, sum2 = 0, sumSigma = 0, sumKvw = 0;
    for (int k = 0; k < runs; ++k) {
        const Sample s = observe(e, e.t0 - 0.08L, e.t0 + 0.08L, 150, 0.01, rng);
        const KweeResult r = kweeVanWoerden(s.t, s.m);
        ASSERT_TRUE(r.ok) << r.why;
        if (k == 0) {
            EXPECT_LT(std::fabs(double(r.time - e.t0)), 3 * double(r.timeSigma));
        }
        const long double d = r.time - e.t0;
        sum += d;
        sum2 += d * d;
        sumSigma += r.timeSigma;
        sumKvw += r.timeSigmaKvw;
        EXPECT_NEAR(double(r.scatter), 0.01, 0.003);
    }
    const long double mean = sum / runs;
    const long double scatter = std::sqrt(sum2 / runs - mean * mean);
    const long double sigma = sumSigma / runs;
    EXPECT_LT(std::fabs(double(mean)), 3 * double(scatter / std::sqrt(runs)));
    EXPECT_GT(double(sigma / scatter), 0.5);
    EXPECT_LT(double(sigma / scatter), 2.0);
    // On a symmetric curve with noise alone the method's own formula says
    // the same.
    EXPECT_GT(double(sumKvw / runs / scatter), 0.5);
    EXPECT_LT(double(sumKvw / runs / scatter), 2.0);
}

TEST(KweeVanWoerden, RefusesWhatHasNoTimeOfSymmetry) {
    struct Case {
        std::vector<Extended> t, m;
        const char* why;
    };
    const std::vector<Extended> seven = {1, 2, 3, 4, 5, 6, 7};
    // clang-format off
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 2, 1, 0}, "at least 7 points"},
        {{3, 3, 3, 3, 3, 3, 3}, {1, 2, 3, 4, 3, 2, 1}, "span no time"},
        {seven, {5, 5, 5, 5, 5, 5, 5}, "no symmetric extremum"},
        {seven, {1, 2, 3, 4, 5, 6, 7}, "no symmetric extremum"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const KweeResult r = kweeVanWoerden(c.t, c.m);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    }
}

}  // namespace
}  // namespace zyt
