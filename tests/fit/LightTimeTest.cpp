#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fit/LightTime.h"

namespace zyt {
namespace {

// The Earth's position series as a table of terms, evaluated here on its
// own in long double: coordinate (0 = X0, 1 = Y0, 2 = Z0), amplitude,
// frequency and phase in degrees, and whether the term is multiplied by T.
// A frequency of 0 marks a constant (or a*T) term without a sine.
struct Term {
    int coord;
    long double a, b, c;
    bool timesT;
};
// clang-format off
const std::vector<Term> kSeries = {
    {0, 0.999829L, 35999.37285L, 190.46732L, false},
    {0, 0.005611L, 0, 0, false},
    {0, 0.008353L, 71998.746L, 187.996L, false},
    {0, 0.000105L, 107998.1L, 185.5L, false},
    {0, 0.000031L, 481266, 128, false},
    {0, 0.000026L, 3035, 123, false},
    {0, 0.000021L, 9038, 153, false},
    {0, 0.000123L, 0, 0, true},
    {0, 0.000052L, 71999, 73, true},
    {0, -0.004957L, 3034.91L, 124.35L, false},
    {0, -0.002718L, 1222.11L, 140.1L, false},
    {0, -0.001554L, 218.49L, 34.36L, false},
    {0, -0.000835L, 428.47L, 44.05L, false},
    {0, 0.000294L, 0, 0, false},
    {0, -0.00012L, 6069.8L, 144.4L, false},
    {0, -0.000076L, 2444.2L, 95.7L, false},
    {1, 0.999892L, 35999.37285L, 100.46558L, false},
    {1, -0.024427L, 0, 0, false},
    {1, 0.008353L, 71998.746L, 97.994L, false},
    {1, 0.000105L, 107998.1L, 95.5L, false},
    {1, 0.000031L, 481266, 38, false},
    {1, 0.000026L, 3035, 34, false},
    {1, 0.000021L, 9038, 243, false},
    {1, 0.000093L, 0, 0, true},
    {1, 0.000052L, 71999, 343, true},
    {1, -0.004955L, 3034.91L, 34.36L, false},
    {1, -0.002722L, 1222.11L, 50.06L, false},
    {1, -0.001554L, 218.49L, 304.34L, false},
    {1, -0.000834L, 428.47L, 314.05L, false},
    {1, 0.000339L, 0, 0, false},
    {1, -0.00012L, 6069.8L, 54.4L, false},
    {1, -0.000076L, 2444.2L, 5.7L, false},
    {2, 0.000228L, 35999, 285, true},
    {2, -0.000118L, 1222.11L, 296.4L, false},
    {2, -0.000113L, 3034.91L, 293.89L, false},
    {2, -0.000048L, 218.49L, 172.57L, false},
};
// clang-format on

// t + light time, following the steps with the matrices written out.
long double independentCorrection(long double t, long double raHours, long double decDeg,
                                  long double deg) {
    const long double T = (t - 51545) / 36525;
    long double p[3] = {0, 0, 0};
    for (const Term& k : kSeries) {
        long double v = k.b == 0 && k.c == 0 ? k.a : k.a * std::sin((k.b * T + k.c) * deg);
        if (k.timesT) v *= T;
        p[k.coord] += v;
    }
    const long double eps = 84381.4091L / 3600 * deg, phi = -0.093L / 3600 * deg;
    const long double y1 = p[1] * std::cos(eps) - p[2] * std::sin(eps);
    const long double z = p[1] * std::sin(eps) + p[2] * std::cos(eps);
    const long double x = p[0] * std::cos(phi) - y1 * std::sin(phi);
    const long double y = p[0] * std::sin(phi) + y1 * std::cos(phi);
    const long double au = 1.496e11L;
    const long double X = x * au, Y = y * au, Z = z * au;
    const long double a = 15 * raHours * deg, d = decDeg * deg;
    const long double S[3] = {au * std::cos(d) * std::cos(a), au * std::cos(d) * std::sin(a),
                              au * std::sin(d)};
    const long double R = std::sqrt(X * X + Y * Y + Z * Z);
    const long double normS = std::sqrt(S[0] * S[0] + S[1] * S[1] + S[2] * S[2]);
    const long double cosTheta = (X * S[0] + Y * S[1] + Z * S[2]) / (R * normS);
    return t + R * cosTheta / 299792458 / 3600 / 24;
}

struct Direction {
    long double raHours, decDeg;
};
const Direction kDirections[] = {{5.96647L, 53.8958L}, {0, 0},           {12.5L, -30.25L},
                                 {18, 66.5607L},       {21.19L, 48.15L}, {6.75L, -89.9L}};
const long double kDates[] = {15020.5L, 47892.25L, 51544.5L, 53000.5L, 58203.75L, 60310.1L, 73000};

TEST(LightTime, FollowsTheSeriesEvaluatedIndependently) {
    for (const Direction& d : kDirections) {
        for (long double t : kDates) {
            const long double expected = independentCorrection(t, d.raHours, d.decDeg, kBaryDegree);
            EXPECT_NEAR(double(barycentricDelay(t, d.raHours, d.decDeg) - expected), 0, 1e-12)
                << double(t) << " " << double(d.raHours) << " " << double(d.decDeg);
            // The airmass's variant: the exact degree factor, radians in.
            const LightTime exact(15 * d.raHours * kExactDegree, d.decDeg * kExactDegree,
                                  kExactDegree);
            EXPECT_NEAR(exact.delay(t) -
                            double(independentCorrection(t, d.raHours, d.decDeg, kExactDegree) - t),
                        0, 1e-12);
        }
    }
}

TEST(LightTime, DegreeFactorIsTheShortenedPi) {
    EXPECT_EQ(double(kBaryDegree), 0.017453292222222222);
    EXPECT_NE(kBaryDegree, kExactDegree);
}

// The same delay from the IAU Earth ephemeris (barycentric position of the
// Earth, equatorial axes): the short series is good to about 0.1 s.
TEST(LightTime, AgreesWithTheEarthEphemeris) {
    for (const Direction& d : kDirections) {
        for (long double t : {47892.25L, 51544.5L, 53000.5L, 58203.75L, 60310.1L}) {
            double pvh[2][3], pvb[2][3];
            eraEpv00(2400000.0, double(t), pvh, pvb);
            const double a = double(15 * d.raHours) * ERFA_DD2R, dec = double(d.decDeg) * ERFA_DD2R;
            const double s[3] = {std::cos(dec) * std::cos(a), std::cos(dec) * std::sin(a),
                                 std::sin(dec)};
            const double proj = pvb[0][0] * s[0] + pvb[0][1] * s[1] + pvb[0][2] * s[2];
            const double seconds = proj * 1.496e11 / 299792458;
            const double ours = double(barycentricDelay(t, d.raHours, d.decDeg) - t) * 86400;
            EXPECT_NEAR(ours, seconds, 0.2) << double(t);
        }
    }
}

// On the ecliptic the delay swings through the full +-8.3 minutes over a
// year; towards the ecliptic pole only the Earth's small distance from the
// ecliptic plane is left.
TEST(LightTime, EclipticAndPole) {
    double lo = 1, hi = -1, poleMax = 0;
    for (int day = 0; day < 366; ++day) {
        const long double t = 58000 + day;
        const double onEcliptic = double(barycentricDelay(t, 6, 23.4393L) - t);
        lo = std::min(lo, onEcliptic);
        hi = std::max(hi, onEcliptic);
        poleMax = std::max(poleMax, std::fabs(double(barycentricDelay(t, 18, 66.5607L) - t)));
    }
    EXPECT_GT(hi, 0.0056);
    EXPECT_LT(hi, 0.0059);
    EXPECT_LT(lo, -0.0056);
    EXPECT_GT(lo, -0.0059);
    EXPECT_LT(poleMax, 2e-6);  // under 0.2 s
}

}  // namespace
}  // namespace zyt
