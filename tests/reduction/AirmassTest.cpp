#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitFixture.h"
#include "fit/LightTime.h"
#include "reduction/Airmass.h"

namespace zyt {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr long double kDeg = kPi / 180;

// Greenwich mean sidereal time in hours at UT Julian date jd (the IAU 1982
// expression), written apart from the program's own.
long double gmstHours(long double jd) {
    const long double h = 18.697374558L + 24.06570982441908L * (jd - 2451545);
    return h - 24 * std::floor(h / 24);
}

// 1/cos z from the spherical triangle, with the hour angle of the star at
// the time the light left the Earth (the correction's delay taken off).
long double standardAirmass(long double t, long double raH, long double decD, long double lonH,
                            long double latD) {
    const LightTime light(raH * 15 * kDeg, decD * kDeg, kExactDegree);
    const long double lst = gmstHours(t - light.delay(t) + 2400000) + lonH;
    const long double h = (lst - raH) * 15 * kDeg;
    const long double cz = std::sin(latD * kDeg) * std::sin(decD * kDeg) +
                           std::cos(latD * kDeg) * std::cos(decD * kDeg) * std::cos(h);
    return 1 / cz;
}

AirmassModel model(long double raH, long double decD, long double lonH, long double latD) {
    return AirmassModel(raH / 24 * kTwoPi, decD / 360 * kTwoPi, lonH / 24 * kTwoPi,
                        latD / 360 * kTwoPi);
}

// A reduced date near 58000.3 when the mean sidereal time at Greenwich is
// 18 h: the ecliptic pole (18 h, +66.56 deg) is then on the meridian there.
long double poleOnMeridian() {
    const long double d = (18 - 18.697374558L + 24 * 6473) / 24.06570982441908L;
    return 2451545 + d - 2400000;
}

TEST(Airmass, ZenithAndSixtyDegrees) {
    const long double t = poleOnMeridian();
    ASSERT_NEAR(double(gmstHours(t + 2400000)), 18, 1e-9);
    const long double pole = 90 - 23.4392911L;
    // Declination equal to the latitude: the star passes the zenith.
    EXPECT_NEAR(double(model(18, pole, 0, pole).at(t)), 1, 1e-6);
    // 60 degrees south of the zenith on the meridian: sec 60 = 2.
    EXPECT_NEAR(double(model(18, pole, 0, pole - 60).at(t)), 2, 1e-5);
    // A full Julian date gives the same airmass.
    EXPECT_NEAR(double(model(18, pole, 0, pole - 60).at(t + 2400000)), 2, 1e-5);
}

TEST(Airmass, AgreesWithTheSphericalTriangle) {
    struct Case {
        long double t, raH, decD, lonH, latD, tol;
    };
    // clang-format off
    const Case cases[] = {
        {53000.3L, 5.9665L, 53.9L, 0, 45, 1e-5L},
        {58203.75L, 19.2318333L, 12.3006389L, 0, 39.64388L, 1e-5L},
        {47892.6L, 12.5L, -30.25L, 0, -29.25L, 1e-5L},
        {60310.1L, 2.1L, 80.2L, 0, 60, 1e-5L},
        // East of Greenwich the hour angle grows by the longitude.
        {58203.75L, 19.2318333L, 12.3006389L, 0.19772L, 39.64388L, 1e-5L},
        {58203.95L, 15.5L, 20, -5.5L, 30, 1e-5L},
        {58204.55L, 0.25L, -10, 9.25L, -35, 1e-5L},
    };
    // clang-format on
    for (const Case& c : cases) {
        const long double expected = standardAirmass(c.t, c.raH, c.decD, c.lonH, c.latD);
        ASSERT_GT(expected, 1);
        ASSERT_LT(expected, 6);
        EXPECT_NEAR(double(model(c.raH, c.decD, c.lonH, c.latD).at(c.t) / expected), 1,
                    double(c.tol))
            << double(c.t);
    }
    // Below the horizon the value is negative.
    const long double t = poleOnMeridian();
    EXPECT_LT(model(6, -60, 0, 50).at(t), 0);
}

struct AirmassCommandTest : ::testing::Test {
    CollectingReporter rep;
    const AirmassInput in{19.2318333333333L, 12.3006388888889L, 0.19772L, 39.64388L};
};

TEST_F(AirmassCommandTest, AppendsALoadedChannelAfterTheLastOne) {
    auto s = test::tableOf({{58203.70L, 1, 2, 3}, {58203.75L, 1, 2, 3}, {58203.80L, 1, 2, 3}});
    s->table.nChan = 2;  // channel 3 loaded but not shown
    const Effects e = airmassCommand(*s, rep, in);
    EXPECT_TRUE(e.ranges && e.picture);
    const Table& t = s->table;
    EXPECT_EQ(t.nChan, 4);
    EXPECT_EQ(t.lastChan, 4);
    EXPECT_EQ(s->view.spinMax, 4);
    EXPECT_EQ(s->view.spinValue, 4);
    const AirmassModel m = model(in.raHours, in.decDeg, in.lonHours, in.latDeg);
    ASSERT_EQ(s->corrections.airmass.size(), 4u);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.obs(r, 3), 3);  // the loaded channel is kept
        EXPECT_EQ(t.obs(r, 4), m.at(t.obs(r, kTimeCol)));
        EXPECT_TRUE(t.present(r, 4));
        EXPECT_EQ(s->corrections.airmassAt(r), t.obs(r, 4));
    }
    EXPECT_EQ(s->red.starRA, in.raHours / 24 * kTwoPi);
    EXPECT_EQ(s->red.siteLat, in.latDeg / 360 * kTwoPi);
}

TEST_F(AirmassCommandTest, TwentyChannelsKeepTheAirmassOnly) {
    std::vector<Extended> row(kMaxChannels + 1, 1);
    row[0] = 58203.75L;
    auto s = test::tableOf({row});
    airmassCommand(*s, rep, in);
    EXPECT_EQ(s->table.nChan, kMaxChannels);
    EXPECT_EQ(rep.messages, std::vector<std::string>{kNoFreeChannelText});
    EXPECT_EQ(s->corrections.airmass.size(), 2u);
    EXPECT_GT(s->corrections.airmassAt(1), 1);
    EXPECT_EQ(s->corrections.airmassAt(5), 0);  // rows beyond read 0
}

TEST(AirmassDialog, DefaultsAndOk) {
    auto s = std::make_unique<State>();
    AirmassDialog d(*s);
    d.setField(3, "1.5");  // the telescope pair is not empty: it keeps its texts
    d.prepare();
    EXPECT_EQ(d.field(1), "19.2318333333333");
    EXPECT_EQ(d.field(2), "12.3006388888889");
    EXPECT_EQ(d.field(3), "1.5");
    EXPECT_EQ(d.field(4), "");
    EXPECT_FALSE(d.ok());  // an empty field: OK does nothing
    d.setField(4, "39,5");
    const auto v = d.ok();
    ASSERT_TRUE(v);
    EXPECT_EQ(d.field(4), "39.5");
    EXPECT_EQ(v->latDeg, 39.5L);
    EXPECT_EQ(v->raHours, Extended(19.2318333333333));
}

}  // namespace
}  // namespace zyt
