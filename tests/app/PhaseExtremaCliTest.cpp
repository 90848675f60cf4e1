/*
 * Writes a noisy cosine light curve with a known period and epoch of maxima into a fresh folder,
 * then drives the script runner through light elements, the phase view, extremum fitting and
 * period correction. Each test reads results from the exit code, the error stream, `has` (a text
 * search over all output) and `info` (one key's value). Cases that must be refused each start from
 * a fresh `open star.dat`, so no state from an earlier case carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>

#include "support/ScriptInFolder.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

using CliRun = test::ScriptInFolder;

// 200 observations of a star with P = 0.5 d, maxima of the value at
// T0 + 0.5 E, T0 = 1000.1, with noise.
std::string starData() {
    // The fixed seed makes the noise identical on every run, so the tolerances below hold each
    // time.
    std::mt19937 gen(21);
    std::normal_distribution<double> noise(0, 0.003);
    std::string text;
    for (int i = 0; i < 200; ++i) {
        const double t = 1000 + 0.01 * i;
        // The cosine peaks where t - 1000.1 is a multiple of 0.5. With t = 1000 + 0.01 i, the
        // maximum at 1000.1 falls on i = 10 (row 11) and the one at 1000.6 on row 61; the 200 rows
        // span 1000.00..1001.99, about four cycles.
        const double y = 12 + 0.4 * std::cos(2 * M_PI * (t - 1000.1) / 0.5) + noise(gen);
        char line[64];
        // The third column rises steadily from 11.000 to 11.199 and is read as a second channel.
        std::snprintf(line, sizeof line, "%.5f %.5f %.3f\n", t, y, 11.0 + 0.001 * i);
        text += line;
    }
    return text;
}

TEST(PhaseExtremaCli, LightElementsPhaseCurveAndKeys) {
    CliRun f;
    f.dir.write("star.dat", starData());
    // `period=0,5` uses a decimal comma and must still give `lePeriod=0.5`. `info` runs five
    // times, so a `has` check may match any of those blocks, while the `info` reads at the end
    // expect the state after `phase off`.
    f.run(
        "open star.dat\nlight-elements period=0,5 epoch=1000.1 q=0\ninfo\nphase on\ninfo\n"
        "key T\ndump chans=2 spare=1\nkey F\ninfo\nkey F\ninfo\nphase off\ninfo");
    ASSERT_EQ(f.code, 0) << f.err;
    EXPECT_TRUE(f.err.empty()) << f.err;
    EXPECT_TRUE(f.has("lePeriod=0.5"));
    EXPECT_EQ(std::stold(f.info("leEpoch")), 1000.1L);
    EXPECT_TRUE(f.has("fasecur1=1"));
    // Phase on shows 400 rows from the 200 observations, starting at phase -0.5.
    EXPECT_TRUE(f.has("nRows=400"));
    EXPECT_TRUE(f.has("xLeft=-0.5"));
    EXPECT_TRUE(f.has("xLeft=0"));  // key F shows one cycle
    EXPECT_TRUE(f.has("savedPolyDeg=0"));
    // Key T: channel 2 holds the observation times (the spare cell).
    const std::size_t row1 = f.out.find("\nrows 400\n1 ");
    ASSERT_NE(row1, std::string::npos);
    std::istringstream in(f.out.substr(row1 + 11));
    int row;
    double phase, spare, c1, c2;
    in >> row >> phase >> spare >> c1 >> c2;
    EXPECT_EQ(spare, c2);
    // A dumped phase is expected no lower than -0.5, the left edge the first phase view reports.
    EXPECT_GE(phase, -0.5);
    EXPECT_EQ(f.info("fasecur1"), "0");
    EXPECT_EQ(f.info("nRows"), "200");
}

TEST(PhaseExtremaCli, ExtremaWindowStepsAllAndSearch) {
    CliRun f;
    f.dir.write("star.dat", starData());
    // Intervals around the maxima at 1000.1 and 1000.6 (rows 11 and 61).
    f.run(
        "open star.dat\nlight-elements period=0.5 epoch=1000.1\n"
        "cursor row=1 chan=1; key 9; cursor row=21; key 0\n"
        "cursor row=51; key 9; cursor row=71; key 0\n"
        "extrema\ninfo\nextrema-step next\ninfo\nextrema-order fixed=4\nextrema-step prev\n"
        "info\nextrema-all write=1 phases=0\nsave-ephemeris\nextrema-ok\ninfo\nsearch-extremum");
    // The two cursor/key pairs mark rows 1..21 and 51..71 as the intervals around the two maxima,
    // indexed 0 and 1.
    ASSERT_EQ(f.code, 0) << f.err;
    EXPECT_TRUE(f.err.empty()) << f.err;
    EXPECT_TRUE(f.has("extIntervalMax=1"));
    EXPECT_TRUE(f.has("extIntervalIndex=0"));
    EXPECT_TRUE(f.has("extremaLinesOn=1"));
    EXPECT_TRUE(f.has("TForm11.Method=Fixed order"));
    // The memo confirms the first interval's 21 points.
    EXPECT_TRUE(f.has("memo: 21 points from 1  to  21"));
    EXPECT_TRUE(f.has("memo: The best:"));
    EXPECT_EQ(f.info("extIntervalIndex"), "1");
    EXPECT_EQ(f.info("TForm11.Visible"), "0");
    // The extremum reported last comes from the second interval, so it must lie within four of its
    // own errors of the maximum at 1000.6, with a positive error.
    const double t = std::stod(f.info("extremumTime")), st = std::stod(f.info("extremumTimeSigma"));
    EXPECT_NEAR(t, 1000.6, 4 * st);
    EXPECT_GT(st, 0);
    const std::string ext = readFile(f.dir.file("star.ext"));
    EXPECT_NE(ext.find("nP     t_extremum"), std::string::npos) << ext;
    // The ephemeris file ends its lines with CRLF.
    EXPECT_NE(readFile(f.dir.file("star.eph")).find("P= 0.5\r\n"), std::string::npos);
    EXPECT_NE(f.out.find("memo: search extremum: "), std::string::npos);
    EXPECT_TRUE(test::exists(f.dir.file("max3cline.dat")));
    EXPECT_TRUE(test::exists(f.dir.file("min3.dat")));
}

TEST(PhaseExtremaCli, PeriodCorrectionAndRefusals) {
    CliRun f;
    f.dir.write("star.dat", starData());
    // Starting from 0.503 with `apply=1`, the corrected period must replace the light elements'
    // period and come within 1e-4 of the true 0.5.
    f.run("open star.dat\nperiod-correction period=0.503 degree=0 trig=1 apply=1\ninfo");
    ASSERT_EQ(f.code, 0) << f.err;
    EXPECT_NE(f.out.find("message: corrected period P="), std::string::npos) << f.out;
    EXPECT_NEAR(std::stod(f.info("lePeriod")), 0.5, 1e-4);
    EXPECT_EQ(f.info("correctedPeriod"), f.info("lePeriod"));

    struct Case {
        const char* script;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"light-elements period=0", "Light elements dialog refused"},
        {"light-elements span=3", "has no field span"},
        {"phase sideways", "expected on or off"},
        {"period-correction period=1 degree=0 trig=0", "period correction dialog refused"},
        {"extrema-order", "needs fixed=N, best or kvw"},
        {"extrema-step up", "expected next or prev"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each refusal ends the run with code 1, and its reason is matched as a substring of the
        // error text.
        f.run(std::string("open star.dat\n") + c.script);
        EXPECT_EQ(f.code, 1) << c.script;
        EXPECT_NE(f.err.find(c.why), std::string::npos) << c.script << ": " << f.err;
    }
    // Asking for extrema with no intervals marked is not an error: the run succeeds and only shows
    // a message.
    f.run("open star.dat\nextrema");
    EXPECT_EQ(f.code, 0);
    EXPECT_NE(f.out.find("message: file with intervals for extrema "), std::string::npos);
}

}  // namespace
}  // namespace zyt
