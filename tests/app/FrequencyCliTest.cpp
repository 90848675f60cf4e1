#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "support/ScriptInFolder.h"

namespace zyt {
namespace {

// A star of two modes, 1.3 and 2.17 cycles per day, 600 uneven points
// over 30 days with noise of 0.01 mag.
struct TwoModes : test::ScriptInFolder {
    TwoModes() {
        std::mt19937_64 rng(5);
        std::uniform_real_distribution<double> u(0, 30);
        std::normal_distribution<double> noise(0, 0.01);
        std::vector<double> t(600, 0.0);
        for (double& x : t) x = u(rng);
        std::sort(t.begin(), t.end());
        std::string text;
        char line[80];
        for (double x : t) {
            const double y = 10 + 0.2 * std::sin(2 * M_PI * 1.3 * x) +
                             0.08 * std::sin(2 * M_PI * 2.17 * x + 1) + noise(rng);
            std::snprintf(line, sizeof line, "%.6f %.6f\r\n", x, y);
            text += line;
        }
        dir.write("star.dat", text);
    }
    bool exists(const std::string& name) const { return test::exists(dir.file(name)); }
    double number(const std::string& name) const { return std::stod(info(name)); }
};

TEST(FrequencyCli, EveryAnalysisWritesItsTableAndTellsItsResults) {
    TwoModes r;
    r.run(
        "open star.dat\npeaks k=3 pmin=0.2 pmax=5 n=20000\nfap\nprewhiten k=5\n"
        "window-spectrum\npdm n=5000\naov bins=12\nuse-peak i=1\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    for (const char* f :
         {"star_peaks.dat", "star_freq.dat", "star_window.dat", "star_pdm.dat", "star_aov.dat"})
        EXPECT_TRUE(r.exists(f)) << f;
    EXPECT_EQ(r.out.find("memo: Highest peaks of channel 1 (trend 0, 1 harmonics, 20001 test "
                         "frequencies 0.2..5):\n"),
              0u)
        << r.out;
    // Both modes, each within a few of its own errors; then the noise stops it.
    ASSERT_EQ(r.info("freqFound"), "2");
    EXPECT_NEAR(r.number("freq1"), 1.3, 4 * r.number("freq1Sigma"));
    EXPECT_NEAR(r.number("freq2"), 2.17, 4 * r.number("freq2Sigma"));
    EXPECT_NEAR(r.number("amp1"), 0.2, 4 * r.number("amp1Sigma"));
    EXPECT_NEAR(r.number("amp2"), 0.08, 4 * r.number("amp2Sigma"));
    EXPECT_NEAR(r.number("freq1SigmaWhite") / r.number("freq1Sigma"), 1, 0.2);
    EXPECT_GT(r.number("snr2"), 4);
    EXPECT_EQ(r.info("lock2"), "");
    EXPECT_EQ(r.info("freqTable"), "star_freq.dat");
    EXPECT_NE(r.out.find("memo: stopped: the next peak, f="), std::string::npos);
    EXPECT_LT(r.number("fapBaluev"), 1e-100);
    EXPECT_EQ(r.number("fapBootstrap"), -1);
    // The residuals are a new loaded channel with the noise's scatter.
    EXPECT_NE(r.info("yMax[2]"), "");
    EXPECT_LT(r.number("yMax[2]"), 0.06);
    // The view holds the last analysis, AoV, whose best peak is the main mode;
    // use-peak made it the light elements' period.
    EXPECT_EQ(r.info("spectrumTitle"), "AoV, channel 1");
    EXPECT_EQ(r.info("spectrumPoints"), "5001");
    EXPECT_NEAR(r.number("spectrumMark1"), 1.3, 0.001);
    const std::size_t p = r.out.find("memo: period ");
    ASSERT_NE(p, std::string::npos);
    EXPECT_NEAR(std::stod(r.out.substr(p + 13)), 1 / r.number("spectrumMark1"), 1e-12);
    // A sinusoid folded with twice its period has equal half cycles.
    EXPECT_NE(r.out.find("memo: Twice the best period, P=1.53"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("do not differ (F="), std::string::npos);
    EXPECT_NE(
        r.out.find(
            "memo: PDM of channel 1 (10 bins, 2 covers, 5001 frequencies), table star_pdm.dat"),
        std::string::npos);
}

// The bootstrap says "<" when no resample reaches the peak; on the
// residuals (noise) some do, and a second run repeats the first exactly.
TEST(FrequencyCli, BootstrapRepeats) {
    TwoModes r;
    r.run("open star.dat\nfap method=bootstrap n=20 pmin=0.2 pmax=5 steps=2000\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(
                  "memo: bootstrap false-alarm probability < 0.05 (0 of 20 resamples reach theta="),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.info("fapBootstrap"), "0");
    const std::string script =
        "open star.dat\nprewhiten k=2 pmin=0.2 pmax=5 n=5000\nfap channel=2 method=bootstrap "
        "n=40\ninfo";
    r.run(script);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::size_t at = r.out.find("memo: bootstrap false-alarm probability ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_GT(r.number("fapBootstrap"), 0) << line;
    EXPECT_LT(r.number("fapBootstrap"), 1) << line;
    r.run(script);
    EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line;
}

// With value/error pairs the residual channel takes the errors of its
// values: no row of it lacks an error (each such row was a message) and the
// saved pairs carry them.
TEST(FrequencyCli, ResidualsOfValueErrorPairsKeepTheErrors) {
    test::ScriptInFolder r;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        const double t = 0.137 * i;
        text += std::to_string(t) + " " + std::to_string(10 + 0.2 * std::sin(2 * M_PI * 1.3 * t)) +
                " " + std::to_string(0.01 + 0.001 * (i % 3)) + "\n";
    }
    r.dir.write("pairs.dat", text);
    r.run("open pairs.dat\nerrors on\nprewhiten k=1 pmin=0.2 pmax=5 n=20000\nsave out\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("message:"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_EQ(r.info("nChan"), "2");
    std::istringstream saved(test::readFile(r.dir.file("out.dat")));
    int rows = 0;
    for (std::string line; std::getline(saved, line); ++rows) {
        std::istringstream in(line);
        double t = 0, v = 0, e = 0, res = 0, resErr = 0;
        ASSERT_TRUE(in >> t >> v >> e >> res >> resErr) << line;
        EXPECT_EQ(resErr, e) << line;
        EXPECT_LT(std::fabs(res), 0.01) << line;  // a noiseless sinusoid's residual
    }
    EXPECT_EQ(rows, 200);
}

TEST(FrequencyCli, BadArgumentsAreErrorsAndWriteNothing) {
    TwoModes r;
    struct Case {
        const char* line;
        const char* err;
    };
    // clang-format off
    const Case cases[] = {
        {"peaks k=0", "error: line 2: The number of peaks must be 1..1000\n"},
        {"peaks colour=1", "error: line 2: peaks has no field colour\n"},
        {"prewhiten lock=maybe", ""},
        {"pdm pmin=1 pmax=0.5 n=100", ""},
        {"aov covers=2", "error: line 2: aov has no field covers\n"},
        {"window-spectrum 7", "error: line 2: window-spectrum takes name=value arguments, not 7\n"},
        {"use-peak i=1", "error: line 2: the spectrum has 0 marked peaks; i=1 is none of them\n"},
        {"model-curve on", "error: line 2: no prewhitening model yet\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        r.run(std::string("open star.dat\n") + c.line);
        EXPECT_EQ(r.code, 1) << c.line;
        if (*c.err) {
            EXPECT_EQ(r.err, c.err) << c.line;
        }
        EXPECT_EQ(r.err.rfind("error: line 2: ", 0), 0u) << r.err;
    }
    for (const char* f :
         {"star_peaks.dat", "star_freq.dat", "star_window.dat", "star_pdm.dat", "star_aov.dat"})
        EXPECT_FALSE(r.exists(f)) << f;
    r.run("peaks k=3");
    EXPECT_EQ(r.err, "error: line 1: No data file is open\n");
}

}  // namespace
}  // namespace zyt
