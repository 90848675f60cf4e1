#include <gtest/gtest.h>

#include "reduction/ReductionFixture.h"
#include "reduction/ThreeStarCheck.h"

namespace zyt {
namespace {

using test::ReductionFixture;

// V-C1, V-C2 and C1-C2 with errors 0.01, 0.02, 0.02 in every row. Rows 1-3
// agree exactly (V-C1 - (V-C2) + (C1-C2) = 0); row 4 lacks V-C1, row 5 has a
// V-C2 of exactly 0, row 6 an error of 0: these stay out of the statistics.
const std::vector<std::string> kThree = {
    "1 1.00 0.01 0.50 0.02 -0.50 0.02", "2 1.10 0.01 0.58 0.02 -0.52 0.02",
    "3 1.20 0.01 0.72 0.02 -0.48 0.02", "4 ~1.30 0.01 0.80 0.02 -0.50 0.02",
    "5 1.40 0.01 0 0.02 -0.50 0.02",    "6 1.50 0 ~0.70 0.02 -0.50 0.02",
};

std::optional<Effects> okWithMagnitude10(State& s) {
    return comparisonDialogOk(s, {2, "10", false});
}

TEST(ThreeStar, ReportAndLightCurveLayouts) {
    ReductionFixture f;
    f.load(kThree, 6);
    run2Command(*f.s, f.rep, okWithMagnitude10);
    // Pair means 1.1, 0.6, -0.5; errors C = H = 1e-4, 4e-4, 4e-4, so the
    // stars' shares are (1+4-4)/2, (1-4+4)/2, (-1+4+4)/2 times 1e-4 for
    // both estimates, and G = 1/(1/F2 + 1/F3) = 4.375e-5.
    const std::string report = f.dir.file("star_Run2.txt");
    EXPECT_EQ(
        f.read("star_Run2.txt"),
        report +
            "\r\n"
            "number of non-zero obs=3\r\n"
            "k difference +-        s(dif,O)  s^2(dif)  s(dif)    s1(dif)   s(star)   s1(star)\r\n"
            "1  1.100000  0.008165  0.014142  0.000100  0.010000  0.010000  0.007071  0.007071\r\n"
            "2  0.600000  0.004546  0.007874  0.000400  0.020000  0.020000  0.007071  0.007071\r\n"
            "3 -0.500000  0.000816  0.001414  0.000400  0.020000  0.020000  0.018708  0.018708\r\n"
            "(V-C1)-(V-C2)+(C1-C2)=  0.000000   must be close to zero within errors\r\n"
            "Estimated error for corrected V-C_1=  0.009682\r\n"
            "Estimated error for corrected   C_1=  0.006614\r\n"
            "<Var>= 11.100000 +- 0.008165\r\n"
            "<C1>= 10.000000 +-  0    (Default comparison)\r\n"
            "<C2>= 10.500000 +- 0.000816  (check star)\r\n");
    // Weights 1/0.01^2 and 1/0.02^2 of V-C1 and of V-C2 - M3, error
    // 1/sqrt(12500); row 4 from V-C2 alone; row 6 has error 0: no line.
    EXPECT_EQ(f.read("star_.dat"),
              "    1.00000 11.00000  0.00894\r\n"
              "    2.00000 11.09600  0.00894\r\n"
              "    3.00000 11.20400  0.00894\r\n"
              "    4.00000 11.30000  0.02000\r\n"
              "    5.00000 11.22000  0.00894\r\n");
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_EQ(f.rep.messages[0],
              "Resulting light curve (t, mag, +-)\nwas wriiten to a separate file \n" +
                  f.dir.file("star_.dat"));
    EXPECT_EQ(f.s->table.obs(1, 1), 1.0L);  // the table is not changed
}

TEST(ThreeStar, InconsistentErrorsGiveUndefinedRoots) {
    ReductionFixture f;
    // Errors 0.01, 0.05, 0.01: the share of C1 comes out negative and so
    // do 1/F2 + 1/F3 and G + F1.
    f.load({"1 1.0 0.01 0.5 0.05 -0.5 0.01", "2 1.1 0.01 0.6 0.05 -0.5 0.01"}, 6);
    run2Command(*f.s, f.rep, okWithMagnitude10);
    const std::string text = f.read("star_Run2.txt");
    EXPECT_NE(text.find("Estimated error for corrected V-C_1=undefined\r\n"), std::string::npos);
    EXPECT_NE(text.find("Estimated error for corrected   C_1=undefined\r\n"), std::string::npos);
    // A negative share keeps its sign: -sqrt(11.5e-4).
    EXPECT_NE(text.find(" -0.033912 -0.033912\r\n3"), std::string::npos) << text;
}

TEST(ThreeStar, RefusalsWriteNothing) {
    ReductionFixture five;
    five.load({"1 1 0.1 1 0.1 1"}, 5);
    bool asked = false;
    run2Command(*five.s, five.rep, [&](State&) -> std::optional<Effects> {
        asked = true;
        return kNothing;
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(five.rep.messages.at(0), kNeedSixColumnsText);

    ReductionFixture none;
    none.load({"1 1.0 0.01 0 0.02 -0.5 0.02", "2 ~1.0 0.01 0.5 0.02 -0.5 0.02"}, 6);
    run2Command(*none.s, none.rep, okWithMagnitude10);
    EXPECT_EQ(none.rep.messages.at(0), kNoSixValuesText);
    EXPECT_FALSE(none.has("star_Run2.txt"));
    EXPECT_FALSE(none.has("star_.dat"));

    ReductionFixture cancelled;
    cancelled.load(kThree, 6);
    run2Command(*cancelled.s, cancelled.rep, [](State&) { return std::optional<Effects>(); });
    EXPECT_FALSE(cancelled.has("star_Run2.txt"));
    EXPECT_TRUE(cancelled.rep.messages.empty());
}

}  // namespace
}  // namespace zyt
