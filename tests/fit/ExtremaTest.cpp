/*
 * Tests the local polynomial extremum code on sampled curves. curve() places the samples in a
 * table whose data file "star.dat" lies in a temporary folder, so the interval, result and
 * ephemeris files (star.da!, star.ext, star.eph) are found or written next to it. The tests cover
 * evaluating the smoothing polynomial and its derivatives, the extremum and its errors from one
 * fit, and the choice of degree. They also cover converting the extremum to a cycle and O-C,
 * reading and stepping through the interval file, and a batch run over every interval followed by
 * the ephemeris file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/Errors.h"
#include "fit/Extrema.h"
#include "fit/FitFixture.h"
#include "fit/LeastSquares.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// Rows (t, y(t)) at t = t0 + k*dt, k = 0..n-1, in a data file of `dir`.
std::unique_ptr<State> curve(const TempDir& dir, Extended t0, Extended dt, int n,
                             const std::function<Extended(Extended)>& y) {
    std::vector<std::vector<Extended>> rows;
    // The time and value of each sample come from the same t0 + k·dt, so the rows are already in
    // time order.
    for (int k = 0; k < n; ++k) rows.push_back({t0 + k * dt, y(t0 + k * dt)});
    auto s = test::tableOf(rows);
    const std::string name = dir.file("star.dat");
    s->table.fileList = std::vector<std::string>{name};
    s->table.dataFileName = name;
    // The written files use '.' as their decimal separator, which the expected strings rely on.
    s->table.decimalSep = '.';
    s->view.viewFirst = 1;
    s->view.viewLast = n;
    return s;
}

TEST(Extrema, SmoothPolynomialAndItsDerivatives) {
    State s;
    s.fit.polyDeg = 3;
    // The polynomial is in powers of t minus channel 1's mean time.
    s.fitResult.chanTMean[1] = 10;
    // c[0] is not used: the coefficients are stored at indices 1..4 for the powers 0..3.
    const Extended c[] = {0, 2, -1, 0.5L, 0.25L};  // 2 - dt + dt^2/2 + dt^3/4
    for (int k = 1; k <= 4; ++k) s.fitResult.fitCoef[std::size_t(k)][1] = c[k];
    Extended d1, d2;
    // At t = 12, dt = 2: the value is 2 - 2 + 4/2 + 8/4 = 4, the first derivative is -1 + 2 + 3 =
    // 4, and the second derivative is 1 + 3 = 4.
    Smooth_p1(s, 12, d1, d2);  // dt = 2
    EXPECT_EQ(Smooth_p(s, 12), 2 - 2 + 2 + 2);
    EXPECT_EQ(d1, -1 + 2 + 3);      // -1 + dt + 3/4 dt^2
    EXPECT_EQ(d2, 1 + 3);           // 1 + 3/2 dt
    EXPECT_EQ(Smooth_p(s, 10), 2);  // at T_mean the constant
}

TEST(Extrema, ExtremOfAParabolaAtAGridPointAndBetweenThem) {
    TempDir dir;
    // Rows every 0.05 over [t_a, t_a + 1]: h = 0.5, grid step 0.01.
    struct Case {
        Extended vertex;
        Extended curvature;  // > 0: a minimum
    };
    // clang-format off
    const Case cases[] = {
        {3.5L, -2},      // a maximum exactly at grid point 50
        {3.4537L, 3},    // a minimum between grid points
    };
    // clang-format on
    for (const Case& c : cases) {
        auto s = curve(dir, 3, 0.05L, 21, [&](Extended t) {
            // The value at the vertex is 7 for both cases, so the extremum value is checked
            // against 7.
            return 7 + c.curvature * (t - c.vertex) * (t - c.vertex);
        });
        s->fit.polyDeg = 2;
        s->fit.fitVisibleOnly = true;
        s->fitResult.fitOn = true;
        ASSERT_EQ(polynom(*s).fitted, 1);
        CollectingReporter rep;
        std::string line;
        // The result line is also the last line sent to the memo; it starts with the degree, 2,
        // padded with spaces.
        ASSERT_TRUE(Extrem(*s, rep, &line));
        const ExtremaState& e = s->extrema;
        // Half Newton steps from the nearest grid point: within 0.005/2^10.
        EXPECT_NEAR(double(e.extremumTime), double(c.vertex), 0.005 / 1024 + 1e-12);
        EXPECT_NEAR(double(e.extremumValue), 7, 1e-9);
        EXPECT_EQ(rep.memoLines.back(), line);
        EXPECT_EQ(line.substr(0, 7), "2      ");
    }
}

TEST(Extrema, ErrorsOfTheExtremumFollowTheInvertedNormalMatrix) {
    TempDir dir;
    std::mt19937 gen(3);
    std::normal_distribution<double> noise(0, 0.01);
    // A degree 3 fit of a noisy cubic with its top near t = 1.3.
    auto s = curve(dir, 0, 0.1L, 30, [&](Extended t) {
        return 5 - 0.8L * (t - 1.3L) * (t - 1.3L) + 0.05L * (t - 1.3L) * (t - 1.3L) * (t - 1.3L) +
               noise(gen);
    });
    s->fit.polyDeg = 3;
    s->fit.fitVisibleOnly = true;
    s->fitResult.fitOn = true;
    ASSERT_EQ(polynom(*s).fitted, 1);
    CollectingReporter rep;
    ASSERT_TRUE(Extrem(*s, rep));
    const ExtremaState& e = s->extrema;

    // The test's own normal matrix, its inverse by the test's solver, the
    // delta method for the value and for the root of P'.
    const Table& t = s->table;
    const Extended tm = s->fitResult.chanTMean[1];
    // Four coefficients for degree 3: the normal matrix sums powers 0..3 of (t - tMean).
    const int m = 4;
    std::vector<std::vector<long double>> a(m, std::vector<long double>(m, 0));
    for (int r = 1; r <= t.nRows; ++r)
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                a[i][j] += std::pow(t.obs(r, 0) - tm, i) * std::pow(t.obs(r, 0) - tm, j);
    // The inverse is built one column at a time by solving against each unit vector.
    std::vector<std::vector<long double>> inv(m);
    for (int j = 0; j < m; ++j) {
        std::vector<long double> unit(m, 0);
        unit[j] = 1;
        const auto col = test::solve(a, unit);
        for (int i = 0; i < m; ++i) inv[i].push_back(col[i]);
    }
    // gv is the gradient of P(dt) over the coefficients and gd that of P'(dt). The time's error is
    // the error of P' divided by |P''|, since the extremum is the root of P'.
    const long double dt = e.extremumTime - tm;
    std::vector<long double> gv(m), gd(m);
    for (int i = 0; i < m; ++i) {
        gv[i] = std::pow(dt, i);
        gd[i] = i == 0 ? 0 : i * std::pow(dt, i - 1);
    }
    long double qv = 0, qd = 0;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            qv += gv[i] * inv[i][j] * gv[j];
            qd += gd[i] * inv[i][j] * gd[j];
        }
    Extended d1, d2;
    Smooth_p1(*s, e.extremumTime, d1, d2);
    const long double sigma0 = s->fitResult.fitSigma0;
    // Both errors are scaled by the fit's sigma0 and must match the delta method to a relative
    // 1e-12.
    EXPECT_NEAR(double(e.extremumValueSigma / (sigma0 * std::sqrt(qv))), 1.0, 1e-12);
    EXPECT_NEAR(double(e.extremumTimeSigma / (sigma0 * std::sqrt(qd) / std::fabs(d2))), 1.0, 1e-12);
    EXPECT_NEAR(double(e.extremumTime), 1.3, 0.01);
}

TEST(Extrema, MostAccurateDegreeKeepsTheLowerOnATie) {
    // clang-format off
    EXPECT_EQ(mostAccurateDegree({{2, 0.9L}, {3, 0.5L}, {4, 0.3L}, {5, 0.4L}, {6, 0.3L}, {7, 0.8L}}), 4);
    EXPECT_EQ(mostAccurateDegree({{3, 0.2L}, {4, 0.1L}}), 4);
    // When every error is infinite, the first degree is chosen; an empty list gives -1.
    EXPECT_EQ(mostAccurateDegree({{2, INFINITY}, {3, INFINITY}}), 2);
    // clang-format on
    EXPECT_EQ(mostAccurateDegree({}), -1);
}

TEST(Extrema, CycleOfTheTableIsTruncatedWhileOMinusCGoesToTheNearest) {
    TempDir dir;
    // A maximum at E = 12.7 of T0 = 100, P = 2 (t = 125.4), at a grid point.
    auto s =
        curve(dir, 124.9L, 0.05L, 21, [](Extended t) { return 3 - (t - 125.4L) * (t - 125.4L); });
    CollectingReporter rep;
    ExtremaState& e = s->extrema;
    e.edit2 = "100";
    e.edit1 = "2";
    e.method = LocalFitMethod::FixedOrder;
    e.spinEdit1 = 3;
    choose_p(*s, rep);
    // The dialog text sets the ephemeris: edit2 becomes T0 and edit1 becomes P.
    EXPECT_EQ(s->le.leEpoch, 100);
    EXPECT_EQ(s->le.lePeriod, 2);
    // The cycle is 12, truncated from 12.7, while O-C uses the nearest cycle, 13: 125.4 - 126 =
    // -0.6, and the phase is -0.6 / 2 = -0.3.
    EXPECT_EQ(rep.memoLines.back(), "Cycle=12 O-C=-0.60000  Phase=-0.30000 + -0.00000");
    const auto file = test::crlfLines(readFile(dir.file("star.ext")));
    ASSERT_EQ(file.size(), 1u);
    const std::string tail = "      12  -0.60000  -0.30000  0.00000";
    EXPECT_EQ(file[0].substr(file[0].size() - tail.size()), tail);
    // The .ext line starts with the chosen degree, 3, and the time 125.40000.
    EXPECT_EQ(file[0].substr(0, 20), "3      125.40000  0.");
    // The model is left at the chosen degree, on the visible rows.
    EXPECT_EQ(s->fit.polyDeg, 3);
    EXPECT_TRUE(s->fit.fitVisibleOnly);
    EXPECT_TRUE(s->fitResult.fitOn);
}

TEST(Extrema, IntervalFileStepsWrapBothWays) {
    TempDir dir;
    auto s = curve(dir, 0, 0.1L, 40, [](Extended t) { return std::cos(t); });
    // Pressing 9 then 0 makes one line; 0 twice makes two one-point lines,
    // read as one interval.
    std::ofstream(dir.file("star.da!"), std::ios::binary)
        << "2     0.10000 9     0.80000\r\n12     1.10000 20     1.90000 extra\r\n"
           "25     2.40000\r\n33     3.20000\r\n38     3.70000 ";
    CollectingReporter rep;
    ASSERT_TRUE(openExtrema(*s, rep));
    ExtremaState& e = s->extrema;
    ASSERT_EQ(e.extIntervals.size(), 3u);
    EXPECT_EQ(e.extIntervals[2], std::make_pair(25, 33));
    EXPECT_EQ(e.extIntervalMax, 2);
    // Index -1 means no interval has been shown yet, so the first +1 step goes to interval 0.
    EXPECT_EQ(e.extIntervalIndex, -1);
    EXPECT_TRUE(e.extremaLinesOn);
    EXPECT_EQ(s->caption, dir.file("star.da!"));
    // With "write to file" off, stepping through the intervals writes no star.ext.
    e.checkBox1 = false;
    struct Step {
        int dir, index, first, last;
    };
    // clang-format off
    const Step steps[] = {{+1, 0, 2, 9}, {-1, 2, 25, 33}, {+1, 0, 2, 9}, {+1, 1, 12, 20}, {+1, 2, 25, 33}, {+1, 0, 2, 9}};
    // clang-format on
    for (const Step& st : steps) {
        extremaStep(*s, rep, st.dir);
        EXPECT_EQ(e.extIntervalIndex, st.index);
        EXPECT_EQ(s->view.viewFirst, st.first);
        EXPECT_EQ(s->view.viewLast, st.last);
        EXPECT_EQ(s->view.xLeft, s->table.obs(st.first, kTimeCol));
        EXPECT_EQ(s->view.xRight, s->table.obs(st.last, kTimeCol));
        EXPECT_EQ(e.memo1.front(), kExtremaMemoFirstLine);
    }
    EXPECT_FALSE(test::exists(dir.file("star.ext")));  // "write to file" off
}

TEST(Extrema, MissingOrBadIntervalFile) {
    TempDir dir;
    auto s = curve(dir, 0, 1, 10, [](Extended t) { return t; });
    CollectingReporter rep;
    EXPECT_FALSE(openExtrema(*s, rep));
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0],
              "file with intervals for extrema " + dir.file("star.da!") + " not found");
    EXPECT_FALSE(s->extrema.extremaLinesOn);
    std::ofstream(dir.file("star.da!"), std::ios::binary) << "1 0.5 3\r\n4 x 6\r\n";
    try {
        openExtrema(*s, rep);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("line 2: \"x\" is not a time"), std::string::npos)
            << e.what();
    }
}

TEST(Extrema, AnIntervalWithoutAFitWritesNothingAndSaysWhy) {
    TempDir dir;
    auto s = curve(dir, 0, 1, 10, [](Extended t) { return t * t; });
    std::ofstream(dir.file("star.da!"), std::ios::binary) << "4 3.0 5 4.0\r\n";
    s->le.lePeriod = 1;
    CollectingReporter rep;
    ASSERT_TRUE(openExtrema(*s, rep));
    // A stale result from an earlier interval must be cleared when the new interval fits nothing.
    s->extrema.extremumFound = true;  // from an earlier interval
    extremaStep(*s, rep, +1);         // two points: no degree can be fitted
    EXPECT_FALSE(s->extrema.extremumFound);
    EXPECT_EQ(rep.memoLines[3].substr(0, 11), "2   no fit:");
    EXPECT_EQ(rep.memoLines.back(), "no degree gave an extremum in rows 4..5; nothing written");
    EXPECT_FALSE(test::exists(dir.file("star.ext")));
}

TEST(Extrema, ForAllWritesTheHeaderThenEveryIntervalAndTheEphemeris) {
    TempDir dir;
    // Minima of 1 - cos(2 pi t / 0.8) at t = 0.8 k.
    auto s =
        curve(dir, 0.1L, 0.02L, 200, [](Extended t) { return 1 - std::cos(kTwoPi * t / 0.8L); });
    std::ofstream(dir.file("star.da!"), std::ios::binary)
        << "25 0.58 55 1.18\r\n65 1.38 95 1.98\r\n";
    CollectingReporter rep;
    ASSERT_TRUE(openExtrema(*s, rep));
    s->extrema.edit2 = "0";
    // Both fields hold "0". P = 0 is refused, the period already set, 0.8, is kept, and the memo
    // says so.
    s->extrema.edit1 = "0";  // refused: the period already set stays, the table says so
    s->le.lePeriod = 0.8L;
    extremaForAll(*s, rep);
    EXPECT_EQ(s->extrema.memo1[1], "period \"0\" is not a number above 0: P = 0.8 is used");
    const auto file = test::crlfLines(readFile(dir.file("star.ext")));
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0], kExtremaResultHeader);
    const Extended expected[] = {0.8L, 1.6L};
    for (int i = 0; i < 2; ++i) {
        // The time field follows the two-character degree column.
        const Extended t = std::stold(file[std::size_t(i + 1)].substr(2, 18));
        EXPECT_NEAR(double(t), double(expected[i]), 2e-4) << file[std::size_t(i + 1)];
    }
    // After the batch the index rests on the last interval, and the memo ends with an empty line.
    EXPECT_EQ(s->extrema.extIntervalIndex, 1);
    EXPECT_EQ(s->extrema.memo1.back(), "");

    saveEphemeris(*s);
    const auto eph = test::crlfLines(readFile(dir.file("star.eph")));
    ASSERT_GE(eph.size(), 7u);
    // The ephemeris file gives T0 and P, then the last extremum and its cycle: 1.6 / 0.8 = 2.
    EXPECT_EQ(eph[1], "T0= 0");
    EXPECT_EQ(eph[2], "P= 0.8");
    EXPECT_EQ(eph[4].substr(0, 33), "Last extremum, polynomial degree ");
    ASSERT_EQ(eph[5].substr(0, 12), "t_extremum= ");
    EXPECT_NEAR(std::stod(eph[5].substr(12)), 1.6, 2e-4);
    EXPECT_EQ(eph[7].substr(0, 9), "Cycle= 2 ");
}

}  // namespace
}  // namespace zyt
