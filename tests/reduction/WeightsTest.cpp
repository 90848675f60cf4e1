#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "reduction/ArtificialStar.h"
#include "reduction/ReductionFixture.h"

namespace zyt {
namespace {

using test::kSmall;
using test::ReductionFixture;

// Eight rows of three comparison stars of scatter 0.01, 0.02 and 0.03 on a
// shared trend: the noise patterns are orthogonal, of mean 0 and of mean
// square 1, so weights proportional to 1/sigma^2 reproduce every star's
// scatter exactly and are the point the iteration settles in.
std::vector<std::string> threeStars() {
    const int h[3][8] = {
        {1, -1, 1, -1, 1, -1, 1, -1}, {1, 1, -1, -1, 1, 1, -1, -1}, {1, 1, 1, 1, -1, -1, -1, -1}};
    const double sigma[3] = {0.01, 0.02, 0.03};
    std::vector<std::string> rows;
    for (int i = 0; i < 8; ++i) {
        const double trend = 0.05 * i * i;
        std::string row =
            std::to_string(100 + i) + " " + std::to_string(12.7 + trend + 0.2 * (i % 3));
        for (int k = 0; k < 3; ++k) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " %.6f", 11 + k + trend + sigma[k] * h[k][i]);
            row += buf;
        }
        rows.push_back(row);
    }
    return rows;
}

// The rounds on the orthogonal construction in closed form: with
// w_k = 1/s_k^2 normalised, a star's mean square about the weighted mean is
// (1 - w_k)^2 sigma_k^2 + sum over the others of w_j^2 sigma_j^2.
struct Rounds {
    double w[3], sigma[3], meanCompSigma;
};
Rounds closedFormRounds(const double sigma[3], int rounds) {
    Rounds out{};
    double w[3] = {1.0 / 3, 1.0 / 3, 1.0 / 3};
    for (int round = 0; round < rounds; ++round) {
        double msq[3], next[3], sum = 0, V = 0;
        for (int k = 0; k < 3; ++k) {
            msq[k] = (1 - w[k]) * (1 - w[k]) * sigma[k] * sigma[k];
            for (int j = 0; j < 3; ++j)
                if (j != k) msq[k] += w[j] * w[j] * sigma[j] * sigma[j];
            out.sigma[k] = std::sqrt(msq[k] / (1 - w[k]));
            next[k] = 1 / (out.sigma[k] * out.sigma[k]);
            sum += next[k];
            V += w[k] * msq[k];
        }
        out.meanCompSigma = std::sqrt(V) / std::sqrt(2.0);
        for (int k = 0; k < 3; ++k) w[k] = next[k] / sum;
    }
    for (int k = 0; k < 3; ++k) out.w[k] = w[k];
    return out;
}

TEST(Weights, ThreeStarsGetWeightsNearTheInverseOfTheirVariance) {
    ReductionFixture f;
    f.load(threeStars(), 4);
    f.s->red.compChan = 2;
    f.s->red.compMag = 11;
    ASSERT_EQ(determineWeights(*f.s, f.rep), WeightStatus::Done);
    EXPECT_TRUE(f.rep.messages.empty());

    const ReductionState& r = f.s->red;
    EXPECT_NEAR(double(r.compWeight[2]), 0.73, 0.005);
    EXPECT_NEAR(double(r.compWeight[3]), 0.18, 0.005);
    EXPECT_NEAR(double(r.compWeight[4]), 0.08, 0.005);
    EXPECT_EQ(r.compWeight[1], 0);
    // Exactly what 41 rounds of the iteration give (it approaches
    // 1/sigma^2, 0.7347 0.1837 0.0816, slowly).
    const double sigma[3] = {0.01, 0.02, 0.03};
    const Rounds want = closedFormRounds(sigma, 41);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(double(r.compWeight[std::size_t(k + 2)]), want.w[k], 1e-10) << k;
        EXPECT_NEAR(double(r.starSigma[std::size_t(k + 2)]), want.sigma[k], 1e-11) << k;
    }
    EXPECT_NEAR(double(r.meanCompSigma), want.meanCompSigma, 1e-11);
    // Many more rounds would settle on 1/sigma^2 and reproduce each scatter.
    const Rounds settled = closedFormRounds(sigma, 400);
    EXPECT_NEAR(settled.w[0], 1e4 / (1e4 + 1e4 / 4 + 1e4 / 9), 1e-12);
    EXPECT_NEAR(settled.sigma[2], 0.03, 1e-12);

    EXPECT_EQ(r.nCompleteRows, 8);
    EXPECT_EQ(f.s->comp.nCompStars, 3);
    EXPECT_NEAR(double(r.starMag[3]), 11 + 1, 1e-9);  // its mean is one above star 2's
    EXPECT_TRUE(f.has("star_lc.dat"));
    EXPECT_TRUE(f.has("star_stat.dat"));
}

TEST(Weights, TwoComparisonStarsKeepHalfEachAndTheFilesHaveTheirLayout) {
    ReductionFixture f;
    f.load(kSmall, 3);
    f.s->red.compChan = 2;
    f.s->red.compMag = 10;
    ASSERT_EQ(determineWeights(*f.s, f.rep), WeightStatus::Done);
    EXPECT_EQ(f.s->red.compWeight[2], 0.5L);
    EXPECT_EQ(f.s->red.compWeight[3], 0.5L);
    EXPECT_NEAR(double(f.s->red.chanMean[1]), 36.7 / 3, 1e-12);
    // Rows: time, each channel minus m(i) on the scale of star 2 at 10 mag,
    // m(i), and the row's error sqrt(v(i) / (nCompStars - 1)).
    EXPECT_EQ(f.read("star_lc.dat"),
              "    1.50000 11.0000 10.0000 12.0000 -0.1000  0.0000\r\n"
              "    2.50000 11.3500 10.0500 11.9500  0.0500  0.0500\r\n"
              "    3.50000 11.0500  9.9500 12.0500  0.0500  0.0500\r\n");
    // Per channel: the mean difference to star 2 on its scale, the scatter
    // of the difference and its error.
    EXPECT_EQ(f.read("star_stat.dat"),
              "1    11.13333    0.15275    0.08819\r\n"
              "2    10.00000    0.00000    0.00000\r\n"
              "3    12.00000    0.10000    0.05774\r\n");
    // The table itself is not changed.
    EXPECT_EQ(f.s->table.obs(1, 1), 12.0L);
}

TEST(Weights, WithoutComparisonChannelsEveryChannelCountsOnceAndNoWeightRemains) {
    ReductionFixture f;
    f.load(kSmall, 3);
    for (int c = 1; c <= 3; ++c) f.s->table.chanUnmarked[std::size_t(c)] = 0;
    f.s->red.compChan = 2;
    ASSERT_EQ(determineWeights(*f.s, f.rep), WeightStatus::Done);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(f.s->red.compWeight[std::size_t(c)], 0) << c;
    EXPECT_EQ(f.s->comp.nCompStars, 0);
    EXPECT_EQ(f.s->red.meanCompSigma, 0);
    // m(1) is the plain sum of the centred values of row 1.
    const double m1 = (12.0 - 36.7 / 3) + (11.0 - 11.1) + (13.0 - 13.1);  // means 11.1, 13.1
    char want[16];
    std::snprintf(want, sizeof want, "%8.4f", m1);
    const std::string lc = f.read("star_lc.dat");
    EXPECT_EQ(lc.substr(0, lc.find('\r')).substr(35, 8), want) << lc;
}

TEST(Weights, ReasonsToStopAndWhatTheyLeave) {
    // clang-format off
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int chans;
        int compChan;
        WeightStatus status;
        const char* message;  // a prefix of the message
    } cases[] = {
        {"no complete row", {"1 12 ~11 13", "2 12 11 ~13"}, 3, 2, WeightStatus::NoCompleteRows, kNoCompleteRowsText},
        {"one comparison star", {"1 12 11", "2 12.1 11.2"}, 2, 2, WeightStatus::SingleComparison, kSingleComparisonText},
        {"identical comparison stars", {"1 12 11 11", "2 12.1 11.2 11.2", "3 12.3 11.1 11.1"}, 3, 2, WeightStatus::NoScatter, kNoScatterText},
        {"comparison star beyond the channels", kSmall, 3, 5, WeightStatus::BadComparison, "Comparison star 5 is not one of the channels 1..3"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ReductionFixture f;
        f.load(c.rows, c.chans);
        f.s->red.compChan = c.compChan;
        EXPECT_EQ(determineWeights(*f.s, f.rep), c.status) << c.name;
        ASSERT_EQ(f.rep.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.rep.messages[0].rfind(c.message, 0), 0u) << c.name << ": " << f.rep.messages[0];
        EXPECT_FALSE(f.has("star_lc.dat")) << c.name;
        EXPECT_FALSE(f.has("star_stat.dat")) << c.name;
    }

    // A single comparison star: the means are taken, and it alone weighs.
    ReductionFixture one;
    one.load({"1 12 11", "2 12.1 11.2"}, 2);
    one.s->red.compChan = 2;
    one.s->red.meanCompSigma = 5;
    determineWeights(*one.s, one.rep);
    EXPECT_NEAR(double(one.s->red.chanMean[2]), 11.1, 1e-15);
    EXPECT_EQ(one.s->red.compWeight[2], 1);
    EXPECT_EQ(one.s->red.compWeight[1], 0);
    EXPECT_EQ(one.s->red.meanCompSigma, 0);
    EXPECT_EQ(one.s->comp.nCompStars, 1);
}

TEST(Weights, TwentyChannelsAreRefusedAndAZeroStarBecomesTwo) {
    ReductionFixture f;
    std::string row = "1";
    for (int c = 1; c <= 20; ++c) row += " " + std::to_string(10 + c);
    f.load({row}, 20);
    EXPECT_EQ(determineWeights(*f.s, f.rep), WeightStatus::TooManyChannels);
    EXPECT_EQ(f.rep.messages.at(0),
              "The weight determination takes at most 19 channels; 20 are shown");
    EXPECT_EQ(f.s->red.chanMean[1], 0);

    ReductionFixture g;
    g.load(kSmall, 3);
    g.s->red.compChan = 0;
    g.s->red.compMag = 7;
    EXPECT_EQ(determineWeights(*g.s, g.rep), WeightStatus::Done);
    EXPECT_EQ(g.s->red.compChan, 2);
    EXPECT_EQ(g.s->red.compMag, 0);
}

TEST(Weights, CancelLeavesNoFileAndNoNewWeights) {
    // Cancelled before the rows (0) or after "_lc" was written (1).
    for (long long cancelAt : {0, 1}) {
        ReductionFixture f;
        f.load(kSmall, 3);
        f.rep.cancelAt = cancelAt;
        EXPECT_EQ(determineWeights(*f.s, f.rep), WeightStatus::Cancelled) << cancelAt;
        EXPECT_EQ(f.rep.progressTotal, 3);
        // Neither file nor a temporary one is left behind.
        EXPECT_TRUE(std::filesystem::is_empty(f.dir.path())) << cancelAt;
        EXPECT_EQ(f.s->red.compWeight[2], 0);
        EXPECT_EQ(f.s->red.nCompleteRows, 0);
    }
}

TEST(Weights, TheWeightTableNamesEveryChannel) {
    ReductionFixture f;
    f.load(kSmall, 3);
    f.s->red.compChan = 2;
    weightDeterminationCommand(*f.s, f.rep);
    EXPECT_TRUE(f.s->comp.weightsChecked);
    ASSERT_EQ(f.rep.memoLines.size(), 6u);
    EXPECT_EQ(f.rep.memoLines[0],
              "Weights of the artificial comparison star: 3 complete rows, 2 comparison stars");
    EXPECT_EQ(f.rep.memoLines[2].substr(0, 19), "  1    no  0.000000");
    EXPECT_EQ(f.rep.memoLines[3].substr(0, 19), "  2   yes  0.500000");
    EXPECT_EQ(f.rep.memoLines[5].rfind("meanCompSigma=", 0), 0u);
}

}  // namespace
}  // namespace zyt
