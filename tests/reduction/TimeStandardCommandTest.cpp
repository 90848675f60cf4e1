#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitFixture.h"
#include "fit/LightTime.h"
#include "reduction/TimeStandardCommand.h"

namespace zyt {
namespace {

// A night of 2018-03-25 in reduced and full dates (the form of each row
// stays, and so does their order), for a star at 19 13 54.6 +12 18 02.
struct TimeCommandTest : ::testing::Test {
    std::unique_ptr<State> s = test::tableOf(
        {{58203.30L, 1}, {58203.35L, 2}, {2458203.40L, 3}, {2458203.45L, 4}, {2458203.50L, 5}});
    CollectingReporter rep;
    TimeConversionParams p;
    void SetUp() override {
        p.raHours = 19.2318333333333L;
        p.decDeg = 12.3006388888889L;
        s->view.xLeft = s->table.obs(1, kTimeCol);
        s->view.xRight = s->table.obs(5, kTimeCol);
    }
    // The light time towards the star by the short series, in seconds.
    double lightSeconds(Extended t) const {
        const Extended reduced = t > 2400000 ? t - 2400000 : t;
        return double(barycentricDelay(reduced, p.raHours, p.decDeg) - reduced) * 86400;
    }
    std::vector<Extended> times() const {
        std::vector<Extended> t;
        for (int r = 1; r <= s->table.nRows; ++r) t.push_back(s->table.obs(r, kTimeCol));
        return t;
    }
};

TEST_F(TimeCommandTest, ConvertsEveryRowAndBack) {
    const std::vector<Extended> before = times();
    const Effects e = convertTimeStandard(*s, rep, p);
    EXPECT_TRUE(e.picture && e.fitOff && e.visibleWindow);
    EXPECT_EQ(s->timing.standard, TimeStandard::BjdTdb);
    EXPECT_TRUE(rep.messages.empty()) << rep.messages[0];
    const std::vector<Extended> bjd = times();
    for (std::size_t i = 0; i < bjd.size(); ++i) {
        // TT - UTC is 69.184 s in 2018; the light time, from the short
        // series of the light-time correction, is good to 0.2 s.
        const double seconds = double(bjd[i] - before[i]) * 86400;
        EXPECT_NEAR(seconds, 69.184 + lightSeconds(before[i]), 0.3) << i;
        EXPECT_EQ(bjd[i] > 2400000, before[i] > 2400000);  // the form stays
    }
    EXPECT_EQ(s->view.xLeft, bjd[0]);  // the window follows
    EXPECT_EQ(s->view.xRight, bjd[4]);
    ASSERT_EQ(rep.memoLines.size(), 4u);
    EXPECT_EQ(rep.memoLines[0].rfind("JD_UTC -> BJD_TDB, R.A. 19.2318333333333 h", 0), 0u);

    TimeConversionParams back = p;
    back.from = TimeStandard::BjdTdb;
    back.to = TimeStandard::JdUtc;
    convertTimeStandard(*s, rep, back);
    EXPECT_EQ(s->timing.standard, TimeStandard::JdUtc);
    const std::vector<Extended> after = times();
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR(double(after[i] - before[i]), 0, 1e-9) << i;
}

TEST_F(TimeCommandTest, ATimeOutsideRefusesTheWholeConversion) {
    s->table.obs(4, kTimeCol) = 0.5L;  // a phase
    const std::vector<Extended> before = times();
    EXPECT_FALSE(convertTimeStandard(*s, rep, p).picture);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0].rfind("Row 4 has the time 0.5, which is no Julian date", 0), 0u)
        << rep.messages[0];
    EXPECT_EQ(times(), before);
    EXPECT_EQ(s->timing.standard, TimeStandard::Unknown);
}

TEST_F(TimeCommandTest, CancelAndTheSameStandardChangeNoTime) {
    const std::vector<Extended> before = times();
    rep.cancelAt = 0;
    EXPECT_FALSE(convertTimeStandard(*s, rep, p).picture);
    EXPECT_EQ(times(), before);
    EXPECT_EQ(s->timing.standard, TimeStandard::Unknown);

    rep.cancelAt = -1;
    p.from = p.to = TimeStandard::HjdUtc;  // states the standard only
    EXPECT_TRUE(convertTimeStandard(*s, rep, p).picture);
    EXPECT_EQ(times(), before);
    EXPECT_EQ(s->timing.standard, TimeStandard::HjdUtc);
    s->caption = "Zyt night.dat original data magnitude ";  // ends with a blank
    EXPECT_EQ(captionWithStandard(*s), "Zyt night.dat original data magnitude [HJD_UTC]");
    s->caption = "Zyt";
    EXPECT_EQ(captionWithStandard(*s), "Zyt [HJD_UTC]");
}

TEST_F(TimeCommandTest, LateTimesAreConvertedAndCounted) {
    s->table.obs(5, kTimeCol) = 2466154.5L;  // 2040: leap seconds unknown
    convertTimeStandard(*s, rep, p);
    EXPECT_EQ(s->timing.standard, TimeStandard::BjdTdb);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0].rfind("1 times lie beyond the known leap seconds", 0), 0u);
}

TEST_F(TimeCommandTest, ParametersAreChecked) {
    struct Case {
        Extended ra, dec;
        TimeStandard from;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {24, 0, TimeStandard::JdUtc, "The right ascension must lie from 0 to 24 h."},
        {-0.1L, 0, TimeStandard::JdUtc, "The right ascension must lie from 0 to 24 h."},
        {1, 90.5L, TimeStandard::JdUtc, "The declination must lie from -90 to +90 deg."},
        {1, 10, TimeStandard::Unknown, "Choose the time standard of the table and the one wanted."},
        {23.99L, -90, TimeStandard::JdUtc, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        TimeConversionParams q;
        q.raHours = c.ra;
        q.decDeg = c.dec;
        q.from = c.from;
        EXPECT_EQ(q.validate(), c.why);
    }
}

// The barycentric dialog: the light-time correction leaves the standard
// unknown, a precise mode converts from the stated input.
TEST_F(TimeCommandTest, TheDialogsModes) {
    s->timing.standard = TimeStandard::JdUtc;
    s->corrections.bary.label3 = "19.2318333333333";
    s->corrections.bary.label4 = "12.3006388888889";
    const std::vector<Extended> before = times();
    s->timing.baryMode = BaryMode::ToHjdUtc;
    prepareBaryDialog(*s);
    EXPECT_EQ(s->timing.baryInput, TimeStandard::JdUtc);
    baryDialogCommand(*s, rep);
    EXPECT_EQ(s->timing.standard, TimeStandard::HjdUtc);
    EXPECT_EQ(s->corrections.baryRA, 19.2318333333333L);
    // HJD(UTC) differs from JD(UTC) by the light time to the Sun, which
    // the barycentre's stays within 5 s of.
    EXPECT_NEAR(double(times()[0] - before[0]) * 86400, lightSeconds(before[0]), 5);

    s->timing.baryMode = BaryMode::LightTime;
    baryDialogCommand(*s, rep);
    EXPECT_EQ(s->timing.standard, TimeStandard::Unknown);

    s->corrections.bary.label4 = "north";
    s->timing.baryMode = BaryMode::ToBjdTdb;
    baryDialogCommand(*s, rep);
    EXPECT_EQ(rep.messages.back(), "Error in Barycentric correction");
}

}  // namespace
}  // namespace zyt
