#include <gtest/gtest.h>

#include <cmath>

#include "support/ScriptInFolder.h"

namespace zyt {
namespace {

using test::readFile;

// Runs a script in a fresh working folder holding three nights of a star
// of period 0.21 d (time, magnitude).
struct PeriodRun : test::ScriptInFolder {
    PeriodRun() {
        std::string text;
        for (int night = 0; night < 3; ++night)
            for (int k = 0; k < 60; ++k) {
                const double t = 53000.6 + night + 0.005 * k + 0.0007 * ((k * 3) % 4);
                text += std::to_string(t) + " " +
                        std::to_string(12 + 0.25 * std::sin(2 * M_PI * t / 0.21)) + "\r\n";
            }
        dir.write("star.dat", text);
    }
    bool exists(const std::string& name) const { return test::exists(dir.file(name)); }
};

// Too coarse a grid is an error that names the reason and D_phi; nothing
// is written.
TEST(PeriodogramCli, RefusedGridIsAnErrorAndWritesNothing) {
    PeriodRun r;
    r.run("open star.dat\nperiodogram pmin=0.1 pmax=1 n=10");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.err,
        "error: line 2: Increase number of points or decrease period interval (D_phi=2.06613  "
        "must be <0.1)\n");
    EXPECT_FALSE(r.exists("starp0t1.dat"));
    EXPECT_FALSE(r.exists("starp0t1.p"));

    r.run("open star.dat\nperiodogram trend=3 trig=9");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: line 2: Too many parameters: trend + 1 + 2 * harmonics = 22 > 20\n");
    r.run("open star.dat\nperiodogram colour=1");
    EXPECT_EQ(r.err, "error: line 2: periodogram has no field colour\n");
}

// A run: the table and header, the highest peaks as memo lines, info.
TEST(PeriodogramCli, RunWritesTheTableAndReportsThePeaks) {
    PeriodRun r;
    r.run("open star.dat\nperiodogram pmin=0.1 pmax=1 n=500 trig=2\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(r.exists("starp0t2.dat"));
    EXPECT_TRUE(r.exists("starp0t2.p"));
    EXPECT_EQ(r.out.rfind("memo: Periodogram starp0t2.dat: 501 test frequencies\n", 0), 0u)
        << r.out;
    EXPECT_TRUE(r.has("memo: channel 1, highest peaks:"));
    const std::size_t at = r.out.find("memo:   frequency=");
    ASSERT_NE(at, std::string::npos);
    const std::size_t p = r.out.find("period=", at);
    EXPECT_NEAR(std::stod(r.out.substr(p + 7, 10)), 0.21, 0.002);
    for (const char* line : {"pgTableName=starp0t2.dat", "pgHeaderName=starp0t2.p"})
        EXPECT_TRUE(r.has(line)) << line;
    // 2.2957 days * 9 * 2 / 500
    EXPECT_NE(r.out.find("TForm24.Label6=D_phi=0.082645"), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("TForm24.Button1.Enabled=1"));
    EXPECT_TRUE(r.has("fitOn=0"));
}

// Nights split by "nightly", listed in table.obs, combined by the batch
// mode into period.dat, which becomes the data; then geometric mean and
// Open periodogram.
TEST(PeriodogramCli, NightsBatchAndTheCombinedTable) {
    PeriodRun r;
    r.run(
        "open star.dat\njd05 on\nnightly name=V\nchannel-mean\n"
        "periodogram pmin=0.1 pmax=1 n=100 batch=1\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("message: Column 1 is splitted into 3 nightly runs\\nTotal duration=0.8"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(readFile(r.dir.file("dir.31")), "53000V\r\n53001V\r\n53002V\r\n");
    for (const char* f : {"star_channel.dat", "53001Vp0t1.dat", "period.dat"})
        EXPECT_TRUE(r.exists(f)) << f;
    for (const char* line : {"jd05=1", "dataFileName=period.dat", "nRows=101", "nChan=6",
                             "pgTableName=53002Vp0t1.dat"})
        EXPECT_TRUE(r.has(line)) << line;

    r.run(
        "open star.dat\nperiodogram pmin=0.1 pmax=1 n=400\nopen-periodogram\ngeometric-mean\n"
        "info");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* line :
         {"dataFileName=starp0t1.dat", "nRows=401", "nChan=3", "spinedit1.Value=3"})
        EXPECT_TRUE(r.has(line)) << line;
}

}  // namespace
}  // namespace zyt
