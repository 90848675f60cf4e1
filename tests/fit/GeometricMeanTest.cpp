#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitFixture.h"
#include "fit/GeometricMean.h"

namespace zyt {
namespace {

// Three periodogram channels: channel 5 gets G = (prod theta/(1-theta))^(1/3)
// and channel 4 G/(G+1); a theta of 1 or more makes G zero; a rounding
// below zero counts as zero.
TEST(GeometricMean, CombinesTheRatiosOfExplainedVariance) {
    auto s = test::tableOf({{1.0L, 0.5L, 0.2L, 0.8L},
                            {1.5L, 0.1L, 1.0L, 0.3L},
                            {2.0L, 0.9L, 0.9L, 0.9L},
                            {2.5L, -1e-18L, 0.5L, 0.5L}});
    ASSERT_EQ(geometricMean(*s), "");
    const Table& t = s->table;
    EXPECT_EQ(t.nChan, 5);
    EXPECT_EQ(t.lastChan, 5);
    // Row 1: 1 * 0.25 * 4 = 1, G = 1.  Row 3: 9^3, G = 9.
    const long double G[] = {1, 0, 9, 0};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_NEAR(double(t.obs(r, 5)), double(G[r - 1]), 1e-15) << r;
        EXPECT_NEAR(double(t.obs(r, 4)), double(G[r - 1] / (G[r - 1] + 1)), 1e-15) << r;
        EXPECT_TRUE(t.present(r, 4) && t.present(r, 5));
    }
}

// Two free channels are needed: with 19 channels nothing changes.
TEST(GeometricMean, RefusesToOverwriteChannels) {
    std::vector<Extended> row(20, 0.5L);
    row[0] = 1;
    auto s = test::tableOf({row});
    EXPECT_EQ(s->table.nChan, 19);
    EXPECT_EQ(geometricMean(*s),
              "geometric mean needs two free channels: at most 18 channels, not 19");
    EXPECT_EQ(s->table.nChan, 19);
    EXPECT_EQ(s->table.obs(1, 19), 0.5L);
}

}  // namespace
}  // namespace zyt
