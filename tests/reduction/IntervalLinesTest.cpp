#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reduction/IntervalLines.h"
#include "support/TableFixture.h"

namespace zyt {
namespace {

using test::kAbsent;
using test::Row;
using test::stateWith;

std::vector<IntervalLine> linesOf(const Table& t, int n, bool phase = false) {
    std::vector<IntervalLine> out;
    forEachIntervalLine(t, 1, n, phase, [&](const IntervalLine& l) { out.push_back(l); });
    return out;
}

// Least squares of y on x by the centred formulas, as a check made apart
// from the sums the program keeps.
struct Fit {
    double slope, level, levelErr2, meanErr2, mean;
};
Fit independentFit(const std::vector<double>& x, const std::vector<double>& y, double mid) {
    const double n = double(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        sxy += (x[i] - mx) * (y[i] - my);
        syy += (y[i] - my) * (y[i] - my);
    }
    Fit f;
    f.slope = sxy / sxx;
    f.level = my + f.slope * (mid - mx);
    double rss = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double e = y[i] - (my + f.slope * (x[i] - mx));
        rss += e * e;
    }
    // The variance of the line's value at `mid`.
    f.levelErr2 = rss / (n - 2) * (1 / n + (mid - mx) * (mid - mx) / sxx);
    f.meanErr2 = syy / (n - 1) / n;
    f.mean = my;
    return f;
}

TEST(IntervalLines, LinesOfEqualIntervalsAgreeWithAnIndependentFit) {
    // Times 0..10 in 41 rows, a curved signal with a ripple; 4 intervals.
    std::vector<Row> rows;
    for (int i = 0; i <= 40; ++i) {
        const double t = 0.25 * i;
        rows.push_back({t, 3 + 0.2 * t + 0.05 * std::sin(7 * t) + 0.01 * t * t});
    }
    const auto s = stateWith(rows);
    const auto lines = linesOf(s->table, 4);
    ASSERT_EQ(lines.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        const IntervalLine& l = lines[std::size_t(k - 1)];
        const double lo = 2.5 * (k - 1), hi = 2.5 * k, mid = (lo + hi) / 2;
        EXPECT_EQ(l.k, k);
        EXPECT_NEAR(double(l.lower), lo, 1e-15);
        EXPECT_NEAR(double(l.upper), hi, 1e-15);
        std::vector<double> x, y;
        // Rows below the upper bound; the last row (t = 10 = the last upper
        // bound) belongs to no interval.
        for (const Row& r : rows)
            if (r[0] >= lo && r[0] < hi) {
                x.push_back(r[0]);
                y.push_back(r[1]);
            }
        ASSERT_EQ(l.n, int(x.size())) << k;
        const Fit f = independentFit(x, y, mid);
        ASSERT_LE(f.levelErr2, f.meanErr2) << "the case wants lines that beat the mean";
        EXPECT_NEAR(double(l.slope), f.slope, 1e-12) << k;
        EXPECT_NEAR(double(l.level), f.level, 1e-12) << k;
        EXPECT_NEAR(double(l.error), std::sqrt(f.levelErr2), 1e-12) << k;
        EXPECT_NEAR(double(l.atUpper()), f.level + f.slope * (hi - mid), 1e-12);
        EXPECT_NEAR(double(l.atLower()), f.level + f.slope * (lo - mid), 1e-12);
    }
}

TEST(IntervalLines, ALineWorseThanTheMeanGivesWayToIt) {
    // Three points at the right end of the interval 0..1 (with a row at 1.0
    // closing the range): the line's value at the middle is far less sure
    // than the plain mean.
    const auto s = stateWith({{0.0, kAbsent}, {0.8, 1.0}, {0.85, 2.0}, {0.9, 1.5}, {1.0, 9}});
    const auto lines = linesOf(s->table, 1);
    ASSERT_EQ(lines.size(), 1u);
    const IntervalLine& l = lines[0];
    const Fit f = independentFit({0.8, 0.85, 0.9}, {1.0, 2.0, 1.5}, 0.5);
    ASSERT_GT(f.levelErr2, f.meanErr2);
    EXPECT_EQ(l.slope, 0);
    EXPECT_NEAR(double(l.level), 1.5, 1e-15);
    EXPECT_EQ(l.atUpper(), l.level);
    EXPECT_EQ(l.atLower(), l.level);
    EXPECT_NEAR(double(l.error), std::sqrt(f.meanErr2), 1e-15);
}

TEST(IntervalLines, TwoPointsGiveTheirLineWithoutErrorAndOnePointNothing) {
    const auto s = stateWith({{0, 1}, {1, 3}, {2, 5}, {3, 0}, {4, 0}});
    // Intervals 0..2 (rows 1 and 2) and 2..4 (row 3 and the absent row 4;
    // row 5 lies at the end of the range).
    s->table.present(4, 1) = 0;
    const auto lines = linesOf(s->table, 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].n, 2);
    EXPECT_NEAR(double(lines[0].slope), 2, 1e-15);
    EXPECT_NEAR(double(lines[0].level), 3, 1e-15);  // at the middle, t = 1
    EXPECT_EQ(lines[0].error, 0);
}

TEST(IntervalLines, PhaseIntervalsRunFromMinusHalfAndShareTheRowsInOrder) {
    // Phases; the first row lies below -0.5 and still goes to interval 1,
    // because the lower bound is not tested.
    const auto s = stateWith({{-0.7, 1}, {-0.4, 2}, {-0.2, 3}, {0.6, 5}, {0.7, 7}, {1.4, 1}});
    const auto lines = linesOf(s->table, 2, true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(double(lines[0].lower), -0.5, 1e-18);
    EXPECT_NEAR(double(lines[0].upper), 0.5, 1e-18);
    EXPECT_EQ(lines[0].n, 3);
    EXPECT_NEAR(double(lines[1].lower), 0.5, 1e-18);
    EXPECT_NEAR(double(lines[1].upper), 1.5, 1e-18);
    EXPECT_EQ(lines[1].n, 3);
    EXPECT_EQ(lines[1].first, 4);
    EXPECT_EQ(lines[1].last, 6);
}

TEST(IntervalLines, ManyIntervalsAreWalkedByTheirRows) {
    // 2^30 intervals over 0..1: two pairs of rows, each pair inside one
    // interval, the last row at the end of the range.
    const double tiny = 1e-12;
    const auto s = stateWith({{0, 1}, {tiny, 2}, {0.5, 3}, {0.5 + tiny, 5}, {1, 0}});
    const auto lines = linesOf(s->table, 1 << 30);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].k, 1);
    EXPECT_EQ(lines[1].k, (1 << 29) + 1);
    EXPECT_EQ(lines[1].n, 2);
    EXPECT_NEAR(double(lines[1].lower), 0.5, 1e-18);
}

TEST(IntervalLines, PointsAtOneTimeGiveTheMean) {
    // In the phase view several rows can share one phase: no line through
    // them, their mean with its error.
    const auto s = stateWith({{0.7, 1}, {0.7, 2}, {0.7, 6}, {1.4, kAbsent}});
    const auto lines = linesOf(s->table, 1, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].slope, 0);
    EXPECT_NEAR(double(lines[0].level), 3, 1e-15);
    // Squared deviations 4 + 1 + 9 over (n - 1) n = 6.
    EXPECT_NEAR(double(lines[0].error), std::sqrt(14.0 / 6), 1e-15);
}

TEST(IntervalLines, IntervalsUsedForAStoredNumber) {
    EXPECT_EQ(intervalsUsed(0), 90);
    EXPECT_EQ(intervalsUsed(-3), 90);
    EXPECT_EQ(intervalsUsed(7), 7);
}

}  // namespace
}  // namespace zyt
