#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "fit/TimeStandard.h"

namespace zyt {
namespace {

constexpr long double kDay = 86400;
constexpr long double kAuLightSeconds = 499.004783836;  // IAU 2012 au over c
constexpr long double kShapiroSeconds = 9.8510e-6;      // 2 GM_sun / c^3

// TDB - TT at the geocentre in seconds, the short series of USNO Circular
// 179 (good to about 10 microseconds), T in Julian centuries of TT from
// J2000.
long double tdbMinusTt(long double jdTt) {
    const long double T = (jdTt - 2451545.0L) / 36525;
    return 0.001657L * std::sin(628.3076L * T + 6.2401L) +
           0.000022L * std::sin(575.3385L * T + 4.2970L) +
           0.000014L * std::sin(1256.6152L * T + 6.1969L) +
           0.000005L * std::sin(606.9777L * T + 4.0212L) +
           0.000005L * std::sin(52.9691L * T + 0.4444L) +
           0.000002L * std::sin(21.3299L * T + 5.5431L) +
           0.000010L * T * std::sin(628.3076L * T + 4.2490L);
}

struct Star {
    const char* name;
    long double raHours, decDeg;
};
const Star kNorth{"north, +53 deg", 5.96647222222222L, 53.8958055555556L};
const Star kSouth{"south, -69 deg", 5.39277777777778L, -69.7561111111111L};

void unitVector(const Star& s, long double n[3]) {
    const long double a = s.raHours * 15 * ERFA_DD2R, d = s.decDeg * ERFA_DD2R;
    n[0] = std::cos(d) * std::cos(a);
    n[1] = std::cos(d) * std::sin(a);
    n[2] = std::sin(d);
}

long double dot(const double p[3], const long double n[3]) {
    return p[0] * n[0] + p[1] * n[1] + p[2] * n[2];
}

// BJD(TDB) from the Earth's positions at TT, step by step:
// TT + (TDB - TT) + r_b.n/c + (2GM/c^3) ln(1 + r_h.n/|r_h|).
long double bjdFrom(long double jdTt, const double pb[3], const double ph[3], const Star& s) {
    long double n[3];
    unitVector(s, n);
    const long double rh = std::sqrt(ph[0] * ph[0] + ph[1] * ph[1] + ph[2] * ph[2]);
    const long double seconds = tdbMinusTt(jdTt) + dot(pb, n) * kAuLightSeconds +
                                kShapiroSeconds * std::log(1 + dot(ph, n) / rh);
    return jdTt + seconds / kDay;
}

// The published SOFA/ERFA test of the Earth ephemeris: at TDB 2400000.5 +
// 53411.52501161 the barycentric and heliocentric positions in AU.
TEST(TimeStandard, BjdAtThePublishedEphemerisEpoch) {
    const double pb[3] = {-0.7714104440491111971, 0.5598412061824171323, 0.2425996277722452400};
    const double ph[3] = {-0.7757238809297706813, 0.5598052241363340596, 0.2426998466481686993};
    // The ERFA on this machine answers as published.
    double pvh[2][3], pvb[2][3];
    eraEpv00(2400000.5, 53411.52501161, pvh, pvb);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pvb[0][i], pb[i], 1e-14);
        EXPECT_NEAR(pvh[0][i], ph[i], 1e-14);
    }
    // 2005-02-05: TAI - UTC = 32 s, TT - TAI = 32.184 s.
    const long double tt = 2453412.02501161L;
    const long double utc = tt - (32 + 32.184L) / kDay;
    for (const Star& s : {kNorth, kSouth}) {
        const TimeConverter c(s.raHours, s.decDeg);
        const ConvertedTime b = c.convert(utc, TimeStandard::JdUtc, TimeStandard::BjdTdb);
        EXPECT_EQ(b.status, TimeStatus::Ok);
        EXPECT_NEAR(double(b.jd - bjdFrom(tt, pb, ph, s)), 0, 3e-10) << s.name;
    }
}

// Either side of the leap second at the end of 2016 (TAI - UTC 36 s, then
// 37 s), for a star in each hemisphere, full and reduced dates.
TEST(TimeStandard, BjdAcrossTheLeapSecondOf2016) {
    struct Case {
        long double utc;  // full JD(UTC)
        long double taiMinusUtc;
    };
    // clang-format off
    const Case cases[] = {
        {2457754.458333333333L, 36},  // 2016-12-31 23:00 UTC
        {2457754.541666666667L, 37},  // 2017-01-01 01:00 UTC
        {2457570.812500000000L, 36},  // 2016-06-26 07:30 UTC, the other side of the orbit
    };
    // clang-format on
    for (const Star& s : {kNorth, kSouth}) {
        const TimeConverter c(s.raHours, s.decDeg);
        for (const Case& k : cases) {
            const long double tt = k.utc + (k.taiMinusUtc + 32.184L) / kDay;
            double pvh[2][3], pvb[2][3];
            eraEpv00(double(std::floor(tt)), double(tt - std::floor(tt)), pvh, pvb);
            const long double expected = bjdFrom(tt, pvb[0], pvh[0], s);
            const ConvertedTime full = c.convert(k.utc, TimeStandard::JdUtc, TimeStandard::BjdTdb);
            EXPECT_EQ(full.status, TimeStatus::Ok);
            EXPECT_NEAR(double(full.jd - expected), 0, 3e-10) << s.name << " " << double(k.utc);
            const ConvertedTime reduced =
                c.convert(k.utc - 2400000, TimeStandard::JdUtc, TimeStandard::BjdTdb);
            EXPECT_NEAR(double(reduced.jd - (expected - 2400000)), 0, 3e-10);
        }
    }
}

TEST(TimeStandard, RoundTripsReturnTheTime) {
    const long double times[] = {
        2436934.6L,                 // the first days of UTC
        2441317.499994213L,         // a second before the first leap second (1972-01-01)
        2457754.5L - 0.5L / 86400,  // 2016-12-31 23:59:59.5, just before the leap second
        2459000.5L,
        60310.123456L,
        2488069.25L};
    const TimeStandard all[] = {TimeStandard::JdUtc, TimeStandard::HjdUtc, TimeStandard::BjdTdb};
    for (const Star& s : {kNorth, kSouth}) {
        const TimeConverter c(s.raHours, s.decDeg);
        for (long double t : times) {
            for (TimeStandard from : all) {
                for (TimeStandard to : all) {
                    const ConvertedTime there = c.convert(t, from, to);
                    ASSERT_NE(there.status, TimeStatus::Outside) << double(t);
                    const ConvertedTime back = c.convert(there.jd, to, from);
                    EXPECT_NEAR(double(back.jd - t), 0, 1e-9)
                        << double(t) << " " << timeStandardName(from) << " "
                        << timeStandardName(to);
                }
            }
        }
    }
}

// BJD(TDB) - HJD(UTC) = (TT - UTC) + (TDB - TT) + Shapiro + the light time
// of the Sun's offset from the barycentre, which stays within 2.2 solar
// radii (5 s).
TEST(TimeStandard, HjdAndBjdDifferByTheSunsOffset) {
    const long double utc = 2457754.458333333333L;  // TAI - UTC = 36 s
    const long double tt = utc + (36 + 32.184L) / kDay;
    double pvh[2][3], pvb[2][3];
    eraEpv00(double(std::floor(tt)), double(tt - std::floor(tt)), pvh, pvb);
    const double sun[3] = {pvb[0][0] - pvh[0][0], pvb[0][1] - pvh[0][1], pvb[0][2] - pvh[0][2]};
    for (const Star& s : {kNorth, kSouth}) {
        const TimeConverter c(s.raHours, s.decDeg);
        const long double bjd = c.convert(utc, TimeStandard::JdUtc, TimeStandard::BjdTdb).jd;
        const long double hjd = c.convert(utc, TimeStandard::JdUtc, TimeStandard::HjdUtc).jd;
        const UtcParts parts = c.partsAtUtc(utc);
        long double n[3];
        unitVector(s, n);
        const long double sunSeconds = dot(sun, n) * kAuLightSeconds;
        EXPECT_LT(std::fabs(sunSeconds), 5);
        const long double rest =
            (bjd - hjd) * kDay - (36 + 32.184L) - parts.tdbMinusTt - parts.shapiro;
        EXPECT_NEAR(double(rest - sunSeconds), 0, 1e-4) << s.name;
        EXPECT_NEAR(parts.tdbMinusTt, double(tdbMinusTt(tt)), 2e-5);
    }
}

TEST(TimeStandard, TimesOutsideUtcAreRefusedAndLateOnesDubious) {
    const TimeConverter c(kNorth.raHours, kNorth.decDeg);
    struct Case {
        long double t;
        TimeStandard from;
        TimeStatus status;
    };
    // clang-format off
    const Case cases[] = {
        {2436934.4L, TimeStandard::JdUtc, TimeStatus::Outside},   // 1959-12-31
        {0.5L, TimeStandard::JdUtc, TimeStatus::Outside},         // a phase, not a date
        {8000.25L, TimeStandard::HjdUtc, TimeStatus::Outside},    // HJD - 2440000 taken as reduced
        {2816788.5L, TimeStandard::HjdUtc, TimeStatus::Outside},  // after the year 3000
        {NAN, TimeStandard::JdUtc, TimeStatus::Outside},
        {2466154.5L, TimeStandard::JdUtc, TimeStatus::Dubious},   // 2040: leap seconds unknown
        {2459000.5L, TimeStandard::Unknown, TimeStatus::Outside},
    };
    // clang-format on
    for (const Case& k : cases)
        EXPECT_EQ(c.convert(k.t, k.from, TimeStandard::BjdTdb).status, k.status) << double(k.t);
    // The same standard twice is the time itself.
    const ConvertedTime same = c.convert(8000.25L, TimeStandard::HjdUtc, TimeStandard::HjdUtc);
    EXPECT_EQ(same.status, TimeStatus::Ok);
    EXPECT_EQ(same.jd, 8000.25L);
}

TEST(TimeStandard, NamesReadBack) {
    struct Case {
        const char* text;
        std::optional<TimeStandard> standard;
    };
    // clang-format off
    const Case cases[] = {
        {"bjd_tdb", TimeStandard::BjdTdb},
        {"BJD", TimeStandard::BjdTdb},
        {"hjd_utc", TimeStandard::HjdUtc},
        {"HJD", TimeStandard::HjdUtc},
        {"jd", TimeStandard::JdUtc},
        {"JD_UTC", TimeStandard::JdUtc},
        {"mjd", std::nullopt},
        {"", std::nullopt},
    };
    // clang-format on
    for (const Case& k : cases) EXPECT_EQ(parseTimeStandard(k.text), k.standard) << k.text;
    for (TimeStandard s : {TimeStandard::JdUtc, TimeStandard::HjdUtc, TimeStandard::BjdTdb})
        EXPECT_EQ(parseTimeStandard(timeStandardName(s)), s);
}

}  // namespace
}  // namespace zyt
