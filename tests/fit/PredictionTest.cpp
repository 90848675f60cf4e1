#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "fit/LightTime.h"
#include "fit/Prediction.h"
#include "fit/PredictionDialog.h"

namespace zyt {
namespace {

struct KnownDate {
    int y, m, d;
    double hours;
    double jd;
};
// Julian dates of the almanacs.
// clang-format off
const KnownDate kKnown[] = {
    {2000, 1, 1, 12, 2451545.0},
    {1987, 1, 27, 0, 2446822.5},
    {1988, 6, 19, 12, 2447332.0},
    {1900, 3, 1, 0, 2415079.5},
    {2100, 2, 28, 0, 2488127.5},
    {2018, 3, 25, 18, 2458203.25},
    {2017, 9, 3, 12, 2458000.0},
};
// clang-format on

TEST(Calendar, KnownDatesBothWays) {
    for (const KnownDate& k : kKnown) {
        EXPECT_EQ(calendarToJd(k.y, k.m, k.d, k.hours), k.jd) << k.y << "-" << k.m << "-" << k.d;
        const CalendarTime c = jdToCalendar(k.jd);
        EXPECT_EQ(c.year, k.y);
        EXPECT_EQ(c.month, k.m);
        EXPECT_EQ(c.day, k.d);
        EXPECT_NEAR(double(c.hours), k.hours, 1e-6);
    }
}

TEST(Calendar, OlderDatesAndTheReform) {
    struct Case {
        double jd;
        int y, m, d;
        double hours;
    };
    // clang-format off
    const Case cases[] = {
        {2436116.31, 1957, 10, 4, 19.44},
        {1842713.0, 333, 1, 27, 12},     // Julian calendar
        {2299160.5, 1582, 10, 15, 0},    // first Gregorian day
        {2299159.5, 1582, 10, 4, 0},     // last Julian day
    };
    // clang-format on
    for (const Case& c : cases) {
        const CalendarTime t = jdToCalendar(c.jd);
        EXPECT_EQ(t.year, c.y) << c.jd;
        EXPECT_EQ(t.month, c.m) << c.jd;
        EXPECT_EQ(t.day, c.d) << c.jd;
        EXPECT_NEAR(double(t.hours), c.hours, 1e-6) << c.jd;
    }
}

// Every 37th day of the conversion's range, against the calendar of the
// standard library; the weekday as the table counts it.
TEST(Calendar, RoundTripAndWeekdayOverTheWholeRange) {
    using namespace std::chrono;
    const sys_days first{year{1900} / March / 1}, last{year{2100} / February / 28};
    for (sys_days day = first; day <= last; day += days{37}) {
        const year_month_day ymd{day};
        const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
        const unsigned sunday0 = weekday{day}.c_encoding();
        for (double h : {0.0, 6.5, 12.0, 18.25, 23.99}) {
            const double jd = calendarToJd(y, m, d, h);
            const CalendarTime c = jdToCalendar(jd);
            ASSERT_EQ(c.year, y);
            ASSERT_EQ(c.month, m);
            ASSERT_EQ(c.day, d);
            ASSERT_NEAR(double(c.hours), h, 1e-6);
            // From 12 h UT on the weekday itself, before 12 h one less.
            const int expected = h >= 12 ? int(sunday0) : int((sunday0 + 6) % 7);
            ASSERT_EQ(weekdayIndex(jd), expected) << y << "-" << m << "-" << d << " " << h;
        }
    }
}

TEST(Prediction, SummerTimeRule) {
    struct Case {
        int month, day, w, offset;
    };
    // clang-format off
    const Case cases[] = {
        {3, 31, 0, 3},   // 31 - 0 > 24
        {3, 24, 0, 2},   // 24 - 0 = 24
        {3, 25, 0, 3},
        {4, 1, 3, 3},
        {9, 30, 6, 3},
        {10, 24, 0, 3},  // 24 < 25
        {10, 25, 0, 2},
        {10, 31, 6, 2},  // 31 - 6 = 25: winter
        {11, 1, 0, 2},
        {2, 28, 0, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(summerOffsetHours(c.month, c.day, c.w), c.offset)
            << c.month << "/" << c.day << " w=" << c.w;
    }
    // 25 March 2018 was a Sunday: at 18 h UT w = 0 and summer time holds;
    // at 6 h UT w = 6 (25 - 6 = 19) and it is still winter time.
    const double evening = calendarToJd(2018, 3, 25, 18), morning = calendarToJd(2018, 3, 25, 6);
    EXPECT_EQ(weekdayIndex(evening), 0);
    EXPECT_EQ(weekdayIndex(morning), 6);
    EXPECT_EQ(summerOffsetHours(3, 25, weekdayIndex(evening)), 3);
    EXPECT_EQ(summerOffsetHours(3, 25, weekdayIndex(morning)), 2);
}

TEST(Prediction, TimeOfDayIsTruncated) {
    EXPECT_EQ(timeOfDayText(24 - 0.1L / 3600), "23:59:59");
    EXPECT_EQ(timeOfDayText(0), "0:0:0");
    EXPECT_EQ(timeOfDayText(7.5L + 5.0L / 3600), "7:30:5");
    EXPECT_EQ(timeOfDayText(17 - 1e-12L), "17:0:0");
    EXPECT_EQ(timeOfDayText(24 - 1e-12L), "23:59:59");
    EXPECT_EQ(timeOfDayText(9 + 59.5L / 60), "9:59:30");
}

PredictionInput elements(long start, long end, Extended t0, Extended p, Extended q = 0) {
    PredictionInput in;
    in.startJd = start;
    in.endJd = end;
    in.t0 = t0;
    in.period = p;
    in.q = q;
    return in;
}

TEST(Prediction, TableOfWholeCycles) {
    PredictionInput in = elements(2458000, 2458003, 2458000, 1);
    in.utOffset = 5;
    const PredictionTable t = predictExtrema(in);
    ASSERT_TRUE(t.failure.empty());
    ASSERT_EQ(t.lines.size(), 6u);  // header, E = 0 .. 3 + 1
    EXPECT_EQ(t.lines[0],
              "   JD                       year   month  day    time(UT)         time(Ukranian)"
              "         time(UT+5)");
    // 2458000.0 is 3 September 2017, 12 h UT; September is summer time.
    EXPECT_EQ(t.lines[1],
              "2458000.00000     2017,    9,      3    12:0:0\t    15:0:0    \t    17:0:0");
    EXPECT_EQ(t.lines[5],
              "2458004.00000     2017,    9,      7    12:0:0\t    15:0:0    \t    17:0:0");

    // Start later than end: the same table, still upwards.
    in = elements(2458003, 2458000, 2458000, 1);
    in.utOffset = 5;
    EXPECT_EQ(predictExtrema(in).lines, t.lines);
}

TEST(Prediction, OppositeExtremumAndWinterLine) {
    PredictionInput in = elements(2458100, 2458100, 2458000.25L, 0.5L);
    in.phase = 0.5L;
    const PredictionTable t = predictExtrema(in);
    ASSERT_EQ(t.lines.size(), 3u);
    // E_s = Trunc(99.75 / 0.5) = 199: T0 + 0.25 + 99.5 = 2458100.0 (12
    // December 2017, 12 h UT, winter time), then half a day later.
    EXPECT_EQ(t.lines[1],
              "2458100.00000     2017,    12,      12    12:0:0\t    14:0:0    \t    12:0:0");
    EXPECT_EQ(t.lines[2].substr(0, 13), "2458100.50000");
}

// Newton's method on T0 + P E + Q E^2 = J from the linear guess.
long double nearRoot(const PredictionInput& in, long double j) {
    long double e = (j - in.t0) / in.period;
    for (int i = 0; i < 60; ++i)
        e -= (in.t0 + in.period * e + in.q * e * e - j) / (in.period + 2 * in.q * e);
    return e;
}

TEST(Prediction, QuadraticElementsTakeTheNearRoot) {
    struct Case {
        long start, end;
        long double t0, p, q;
    };
    // clang-format off
    const Case cases[] = {
        {2458100, 2458110, 2458000, 0.5L, 1e-6L},
        {2458000, 2458001, 2458100, 1, 1e-5L},      // before T0
        {2458000, 2458001, 2458100, 1, -1e-5L},     // before T0, negative Q
        {2459000, 2459003, 2458000, 0.37L, -2e-8L},
    };
    // clang-format on
    for (const Case& c : cases) {
        const PredictionInput in = elements(c.start, c.end, c.t0, c.p, c.q);
        const auto r = cycleRange(in);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->first, (long long)std::trunc(nearRoot(in, c.start))) << double(c.q);
        EXPECT_EQ(r->last, (long long)std::trunc(nearRoot(in, c.end))) << double(c.q);
    }
}

TEST(Prediction, GeocentricCorrectionForFullAndReducedDates) {
    PredictionInput full = elements(2458000, 2458001, 2458000.3L, 1);
    full.geocentric = true;
    full.raHours = 5.9664722L;
    full.decDeg = 53.8958L;
    PredictionInput reduced = full;
    reduced.t0 = 58000.3L;
    reduced.startJd = 58000;
    reduced.endJd = 58001;
    const Extended t = 58000.3L;
    const Extended delay = barycentricDelay(t, full.raHours, full.decDeg) - t;
    EXPECT_GT(std::fabs(double(delay)), 1e-4);
    EXPECT_NEAR(double(predictedTime(full, 0) - (2458000.3L - delay)), 0, 1e-9);
    EXPECT_NEAR(double(predictedTime(reduced, 0) - (58000.3L - delay)), 0, 1e-9);
}

// Elements in BJD_TDB become observed JD(UTC): T - (TT - UTC) - the light
// time, here from the short series (good to 0.2 s) and 69.184 s of 2017.
TEST(Prediction, PreciseGeocentricCorrection) {
    for (const Extended base : {Extended(0), Extended(2400000)}) {
        PredictionInput in =
            elements(long(2458000 - base), long(2458003 - base), 2458000.3L - base, 0.7L);
        in.geocentric = true;
        in.raHours = 19.2318333L;
        in.decDeg = -12.3006389L;
        in.elements = TimeStandard::BjdTdb;
        const PredictionTable t = predictExtrema(in);
        ASSERT_TRUE(t.failure.empty()) << t.failure;
        ASSERT_EQ(t.lines.size(), 6u);  // the header and cycles 0..4
        for (std::size_t i = 1; i < t.lines.size(); ++i) {
            const long double bjd = 2458000.3L - base + 0.7L * (long double)(i - 1);
            const long double reduced = bjd + base - 2400000;
            const long double light = barycentricDelay(reduced, in.raHours, in.decDeg) - reduced;
            const long double expected = bjd - 69.184L / 86400 - light;
            EXPECT_NEAR(std::stod(t.lines[i]), double(expected), 1e-5 + 0.3 / 86400) << t.lines[i];
        }
    }
    // The precise correction holds from 1960 on.
    PredictionInput early = elements(10, 12, 10.5L, 1);
    early.geocentric = true;
    early.elements = TimeStandard::HjdUtc;
    EXPECT_EQ(predictExtrema(early).failure, kPreciseRangeText);
}

TEST(Prediction, ElementsThatReachNoCycleAreRefused) {
    EXPECT_FALSE(cycleRange(elements(2458000, 2458001, 2458000, 0)));
    // P^2 - 4Q(T0 - J) < 0: the parabola never comes down to the start.
    EXPECT_FALSE(cycleRange(elements(2458000, 2458001, 2458100, 0.01L, 1)));
    const PredictionTable many = predictExtrema(elements(2458000, 2458002, 2458000, 1e-6L));
    EXPECT_TRUE(many.lines.empty());
    EXPECT_NE(many.failure.find("Too many extrema"), std::string::npos);
}

struct PredictionDialogTest : ::testing::Test {
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;
    PredictionDialog d{*s};
    PredictionFields& f = d.fields();
    void SetUp() override { d.create({2018, 3, 25}); }
};

TEST_F(PredictionDialogTest, CreationFillsDatesAndJulianDays) {
    EXPECT_EQ(f.startDate, (CivilDate{2018, 3, 25}));
    EXPECT_EQ(f.endDate, (CivilDate{2018, 3, 26}));
    EXPECT_EQ(f.edit1, "2458202");  // 0 h UT of 25 March 2018 is JD 2458202.5
    EXPECT_EQ(f.edit5, "2458203");
    EXPECT_EQ(f.jdOffset, 2415018);  // day 0 is 30 December 1899
    EXPECT_EQ(PredictionDialog::dayNumber({2018, 1, 1}), 43101);
}

TEST_F(PredictionDialogTest, DatesAndJulianDaysFollowEachOther) {
    d.setStartDate({2018, 4, 10});  // after the end: the end moves to the next day
    EXPECT_EQ(f.endDate, (CivilDate{2018, 4, 11}));
    EXPECT_EQ(f.edit1, "2458218");
    EXPECT_EQ(f.edit5, "2458219");
    d.setJdField(1, "2458203");
    EXPECT_EQ(f.startDate, (CivilDate{2018, 3, 26}));
    EXPECT_EQ(f.edit1, "2458203");
    d.setJdField(5, "12");  // not above jdOffset: the date stays
    EXPECT_EQ(f.endDate, (CivilDate{2018, 4, 11}));
    d.setJdField(5, "2458300.5");  // not a whole number
    EXPECT_EQ(f.endDate, (CivilDate{2018, 4, 11}));
    f.edit1.clear();
    d.activate({2019, 1, 1});
    EXPECT_EQ(f.startDate, (CivilDate{2019, 1, 1}));
    EXPECT_EQ(f.edit1, "2458484");
}

TEST_F(PredictionDialogTest, OkFillsTheTableOrSaysInputError) {
    f.edit1 = "2458000";
    f.edit5 = "2458001";
    f.edit2 = "2458000,0";  // a comma is the decimal character too
    f.edit3 = "1";
    ASSERT_TRUE(d.ok(rep));
    ASSERT_EQ(f.memo1.size(), 4u);
    const std::vector<std::string> table = f.memo1;

    struct Bad {
        std::string PredictionFields::*field;
        const char* text;
        bool geocentric;
    };
    // clang-format off
    const Bad bad[] = {
        {&PredictionFields::edit2, "x", false},
        {&PredictionFields::edit1, "2458000.5", false},
        {&PredictionFields::edit4, "", false},
        {&PredictionFields::edit3, "0", false},         // P = Q = 0
        {&PredictionFields::edit6, "2130", true},       // fewer than five characters
        {&PredictionFields::edit7, "ab1234", true},
        {&PredictionFields::edit6, "12.456", true},     // not a whole number
    };
    // clang-format on
    for (const Bad& b : bad) {
        PredictionFields saved = f;
        f.checkBox1 = b.geocentric;
        f.edit6 = "053000";
        f.edit7 = "235959";
        f.*b.field = b.text;
        rep.messages.clear();
        EXPECT_FALSE(d.ok(rep)) << b.text;
        EXPECT_EQ(rep.messages, std::vector<std::string>{" input error"}) << b.text;
        EXPECT_EQ(f.memo1, table);
        f = saved;
    }
    f.checkBox1 = true;
    f.edit6 = "053000";
    f.edit7 = "235959";
    f.comboBox1 = 1;
    EXPECT_TRUE(d.ok(rep));
    EXPECT_NE(f.memo1, table);  // the times moved by the light time
}

}  // namespace
}  // namespace zyt
