/*
 * Tests the comparison-star reduction commands through `runScript`, which returns the exit code
 * and the captured output and error text. A small three-row table supplies the weights, the
 * reduced values and the files that are written. The last test writes the script to a file and
 * runs the `zyt-cli` binary on two value/error tables, then checks its outputs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

using test::RunResult;
using test::runScript;

// Searches the whole output, so the patterns begin and end with newlines wherever an exact line is
// meant.
bool has(const RunResult& r, const std::string& text) {
    return r.out.find(text) != std::string::npos;
}

// The variable and two comparison stars whose weights stay 1/2.
constexpr const char* kSmall = "1.5 12.0 11.0 13.0\n2.5 12.5 11.2 13.1\n3.5 12.2 11.1 13.2\n";

// `run star=2 mag=10` makes channel 2 the comparison at magnitude 10. `chanMean[2]` is (11.0 +
// 11.2 + 11.1) / 3 = 11.1.
TEST(ReductionScript, RunPrintsTheWeightTableAndReducesTheTable) {
    TempDir d;
    const std::string a = d.write("star.dat", kSmall);
    const RunResult r = runScript("open " + a + "\nrun star=2 mag=10\ninfo\ndump");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(has(r,
                    "memo: Weights of the artificial comparison star: 3 complete rows, 2 "
                    "comparison stars\n"))
        << r.out;
    EXPECT_TRUE(has(r, "memo:   2   yes  0.500000"));
    for (const char* line :
         {"\nnCompleteRows=3\n", "\nnCompStars=2\n", "\ncompWeight[2]=0.5\n", "\ncompWeight[1]=0\n",
          "\ncompChan=2\n", "\ncompMag=10\n", "\nRedSetComp=&Set Comparison (m_2=10.00)\n",
          "\nstarMag[2]=10\n", "\nchanMean[2]=11.1", "\nTForm16.Caption=Comparison star\n",
          "\nTForm16.ComboBox1=Magnitude\n", "\nSimult=1\n"})
        EXPECT_TRUE(has(r, line)) << line;
    EXPECT_TRUE(has(r, "\nstarSigma[2]=0.0"));
    EXPECT_TRUE(has(r, "\nmeanCompSigma=0.0"));
    // Row 1 as value - m - chanMean[2] + 10 with m = -0.1.
    const std::size_t row1 = r.out.find("\nrows 3\n1 1.5 ");
    ASSERT_NE(row1, std::string::npos);
    // The pattern is 14 characters, so reading starts just after the time 1.5. For example,
    // channel 1 gives 12.0 + 0.1 - 11.1 + 10 = 11.0 and channel 3 gives 13.0 + 0.1 - 11.1 + 10 =
    // 12.0.
    std::istringstream dumped(r.out.substr(row1 + 14));
    double v[3] = {};
    dumped >> v[0] >> v[1] >> v[2];
    EXPECT_NEAR(v[0], 11.0, 1e-12);
    EXPECT_NEAR(v[1], 10.0, 1e-12);
    EXPECT_NEAR(v[2], 12.0, 1e-12);
    EXPECT_TRUE(test::exists(d.file("starfin.dat")));
    EXPECT_TRUE(test::exists(d.file("star_lc.dat")));
}

TEST(ReductionScript, EveryCommandAndItsMessages) {
    TempDir d;
    const std::string a = d.write("star.dat", kSmall);
    // clang-format off
    struct Case {
        const char* script;
        const char* expect;
    } cases[] = {
        {"weights\ninfo", "\nweightdetermination1=1\n"},
        {"set-comparison star=9 mag=1\ninfo", "\nTForm16.Caption=!!! Bad magnitude !!!\n"},
        {"set-comparison star=3 mag=12,5\ninfo", "\nRedSetComp=&Set Comparison (m_3=12.50)\n"},
        {"set-comparison star=2 mag=11 reversed=1\ndump", "\n1 1.5 -12 -11 -13\n"},
        {"set-comparison star=2 mag=10\ncorrect\ndump", "\n1 1.5 11 10 12\n"},
        {"simult off\ninfo", "\nSimult=0\n"},
        {"run3 star=1 mag=10", "message: No channels marked as Comparison\n"},
        {"run2 mag=10", "message: For this option, the data must have 6 columns, i.e.\\nV-C1,+-,V-C2,+-,C1-C2,+-\n"},
        {"mark-all\nrun star=2 mag=10\ninfo", "\ncompWeight[3]=0\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case opens the table afresh. Cases that only show a message, such as bad input to
        // `run3` or `run2`, still end with code 0.
        const RunResult r = runScript("open " + a + "\n" + c.script);
        EXPECT_EQ(r.code, 0) << c.script << ": " << r.err;
        EXPECT_TRUE(has(r, c.expect)) << c.script << "\n" << r.out;
    }
    const RunResult r = runScript("open " + a + "\nweights\nlight-curve");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string fin = readFile(d.file("starfin.dat"));
    // After `weights` and `light-curve`, the first line of `starfin.dat` must carry the weights
    // 0.5 and 0.5 and the count 3.
    EXPECT_EQ(fin.substr(0, fin.find('\n') + 1), " 0.00000 0.50000 0.50000  3\r\n");
}

// Argument errors end the run with code 1, whether the name is unknown, the value is not a number
// or the switch is not on/off.
TEST(ReductionScript, BadArgumentsEndTheRun) {
    TempDir d;
    const std::string a = d.write("star.dat", kSmall);
    RunResult r = runScript("open " + a + "\nrun star=2 magnitude=10");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error: line 2: run has no argument magnitude"), std::string::npos)
        << r.err;
    r = runScript("open " + a + "\nrun star=two");
    EXPECT_EQ(r.code, 1);
    r = runScript("open " + a + "\nsimult maybe");
    EXPECT_EQ(r.code, 1);
}

// Run3 and the three-star check end to end through the program itself.
TEST(ReductionScript, ZytCliRunsThePairAndThreeStarReductions) {
    // Here the script is written to a file and passed by its path instead of through `-c`. One
    // script opens two tables in turn, so the info printed after `run3` reflects the first table.
    TempDir d;
    const std::string pairs = d.write("pairs.dat",
                                      "1 12.00 0.01 11.00 0.01 13.00 0.02\n"
                                      "2 12.10 0.01 11.02 0.01 13.04 0.02\n");
    const std::string three = d.write("three.dat",
                                      "1 1.00 0.01 0.50 0.02 -0.50 0.02\n"
                                      "2 1.10 0.01 0.58 0.02 -0.52 0.02\n");
    const std::string script = d.write("s.zyt", "open " + pairs +
                                                    "\nmark-all\nunmark-all\nrun3 star=2 mag=10\n"
                                                    "info\nopen " +
                                                    three + "\nrun2 mag=10\n");
    const std::string out = d.file("out.txt"), err = d.file("err.txt");
    const std::string cmd = std::string(ZYT_CLI) + " " + script + " > " + out + " 2> " + err;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(err);
    // Eight channels are expected after `run3` on the six-column pairs table.
    EXPECT_NE(readFile(out).find("\nnChan=8\n"), std::string::npos);
    EXPECT_NE(readFile(d.file("pairs_stat2.dat")).find("number of stars=3"), std::string::npos);
    EXPECT_NE(readFile(d.file("three_Run2.txt")).find("number of non-zero obs=2\r\n"),
              std::string::npos);
    EXPECT_NE(readFile(out).find("message: Resulting light curve (t, mag, +-)\\nwas wriiten to a "
                                 "separate file \\n" +
                                 d.file("three_.dat")),
              std::string::npos);
}

}  // namespace
}  // namespace zyt
