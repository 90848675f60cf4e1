/*
 * Tests how forEachMeanGroup splits channel 1 into running-mean groups and how meanStats derives
 * each group's mean, sigma and error of the mean. groupsOf reduces each group to a Span, so
 * expected boundaries compare as plain values. The cases cover the point limit, the gap rules,
 * absent cells, a too-large step that drops a row, and non-finite values spoiling their group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reduction/RunningMeans.h"
#include "support/TableFixture.h"

namespace zyt {
namespace {

using test::kAbsent;
using test::Row;
using test::stateWith;

// first and last are 1-based table rows; n counts only the present cells between them.
struct Span {
    int first, last, n;
    bool operator==(const Span&) const = default;
};

std::vector<Span> groupsOf(const Table& t, int maxPoints, double gap) {
    std::vector<Span> out;
    // The channel is fixed at 1, the only one the cases fill.
    forEachMeanGroup(t, 1, maxPoints, gap, [&](const MeanGroup& g) {
        out.push_back({g.first, g.last, g.n});
    });
    return out;
}

// With 20 points, at most 8 per group and a gap of 1, the rows split into 1-8, 9-16 and 17-20.
// Values are 10 + 0.1*(i%7) + 0.01*i*i, so no group is constant and sigma is nonzero.
TEST(RunningMeans, TwentyPointsMakeGroupsOfEightEightAndFourWithTheirStatistics) {
    std::vector<Row> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({100 + 0.01 * i, 10 + 0.1 * (i % 7) + 0.01 * i * i});
    const auto s = stateWith(rows);
    std::vector<MeanGroup> groups;
    forEachMeanGroup(s->table, 1, 8, 1, [&](const MeanGroup& g) { groups.push_back(g); });
    ASSERT_EQ(groups.size(), 3u);
    const int firsts[3] = {1, 9, 17}, counts[3] = {8, 8, 4};
    for (int k = 0; k < 3; ++k) {
        const MeanGroup& g = groups[std::size_t(k)];
        EXPECT_EQ(g.first, firsts[k]);
        EXPECT_EQ(g.n, counts[k]);
        EXPECT_EQ(g.last, firsts[k] + counts[k] - 1);
        // The statistics, from the values themselves with the two-pass
        // formulas of a sample.
        double sum = 0;
        // Table rows are 1-based, hence the r - 1 index into rows.
        for (int r = g.first; r <= g.last; ++r) sum += rows[std::size_t(r - 1)][1];
        const double mean = sum / g.n;
        double ss = 0;
        for (int r = g.first; r <= g.last; ++r) {
            const double d = rows[std::size_t(r - 1)][1] - mean;
            ss += d * d;
        }
        // The sample sigma divides by n - 1, and errMean is sigma/sqrt(n).
        const double sd = std::sqrt(ss / (g.n - 1));
        const MeanStats st = meanStats(g);
        EXPECT_NEAR(double(st.mean), mean, 1e-12);
        EXPECT_NEAR(double(st.sigma), sd, 1e-12);
        EXPECT_NEAR(double(st.errMean), sd / std::sqrt(double(g.n)), 1e-12);
        // midTime is halfway between the first and last times; span is their difference, e.g. 0.07
        // for a group of 8 at 0.01 steps.
        EXPECT_NEAR(double(g.midTime()),
                    (rows[std::size_t(g.first - 1)][0] + rows[std::size_t(g.last - 1)][0]) / 2,
                    1e-9);
        EXPECT_NEAR(double(g.span()), 0.01 * (counts[k] - 1), 1e-9);
    }
}

// Times 0.01 apart unless a case says otherwise; channel 1 present unless
// the cell is marked absent.
TEST(RunningMeans, GroupBoundaries) {
    // The cases' own descriptions give the rules. A group with fewer than two present points is
    // not reported. A step of at least the gap but not above 0.3 starts a new group at its row. A
    // step above 0.3 leaves its row out of every group.
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<bool> present;
        int maxPoints;
        double gap;
        std::vector<Span> groups;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"absent cells do not count towards the number of points",
         {0, .01, .02, .03, .04, .05, .06}, {1, 0, 1, 0, 1, 1, 1}, 3, 1, {{1, 5, 3}, {6, 7, 2}}},
        {"an absent row still takes part in the gap test",
         {0, .01, .02, .2, .21, .22}, {1, 1, 1, 0, 1, 1}, 8, .1, {{1, 3, 3}, {5, 6, 2}}},
        {"a group of one point is not given",
         {0, .01, .2, .45, .46}, {1, 1, 1, 1, 1}, 8, .1, {{1, 2, 2}, {4, 5, 2}}},
        {"the row after a step above 0.3 belongs to no group",
         {0, .01, .02, .4, .41, .42}, {1, 1, 1, 1, 1, 1}, 8, .1, {{1, 3, 3}, {5, 6, 2}}},
        {"a full group ends before a step above 0.3, whose row is left out",
         {0, .5, 1.0, 1.5, 2.0, 2.5}, {1, 1, 1, 1, 1, 1}, 2, 1, {{1, 2, 2}, {4, 5, 2}}},
        {"a step of at least the gap but not above 0.3 starts the next group at its row",
         {0, .01, .02, .2, .21, .22}, {1, 1, 1, 1, 1, 1}, 8, .1, {{1, 3, 3}, {4, 6, 3}}},
        {"fewer than two points a group: nothing",
         {0, .01, .02}, {1, 1, 1}, 1, 1, {}},
        {"a gap of 0 keeps every group at one row and the walk goes on",
         {0, .01, .02, .03}, {1, 1, 1, 1}, 8, 0, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Absent cells take kAbsent; present ones get 5 + i, so each value differs.
        std::vector<Row> rows;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            rows.push_back({c.times[i], c.present[i] ? 5.0 + double(i) : kAbsent});
        const auto s = stateWith(rows);
        EXPECT_EQ(groupsOf(s->table, c.maxPoints, c.gap), c.groups) << c.what;
    }
}

// With groups of two, the first group (7.1, 7.1) has zero sigma and error, while the infinity
// placed in row 3 makes the second group's statistics non-finite.
TEST(RunningMeans, EqualValuesHaveZeroErrorsAndAValueThatIsNotANumberSpoilsItsGroup) {
    // Groups of two: (7.1, 7.1) and (inf, 7.1).
    auto s = stateWith({{0, 7.1}, {0.01, 7.1}, {0.02, 7.1}, {0.03, 7.1}});
    s->table.obs(3, 1) = INFINITY;
    std::vector<MeanStats> stats;
    forEachMeanGroup(s->table, 1, 2, 1, [&](const MeanGroup& g) { stats.push_back(meanStats(g)); });
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_TRUE(stats[0].finite());
    EXPECT_EQ(stats[0].errMean, 0);
    EXPECT_EQ(stats[0].sigma, 0);
    EXPECT_NEAR(double(stats[0].mean), 7.1, 1e-15);
    EXPECT_FALSE(stats[1].finite());
}

}  // namespace
}  // namespace zyt
