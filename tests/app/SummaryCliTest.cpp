// zyt-cli commands of the summary overlays and the colour channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

struct Cli {
    TempDir dir;
    int code = 0;
    std::string out, err;
    void run(const std::string& script) {
        auto s = std::make_unique<State>();
        initialiseState(*s);
        std::ostringstream o, e;
        ScriptRunner r(*s, o, e);
        code = r.run(script);
        out = o.str();
        err = e.str();
    }
    bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// 20 rows 0.01 apart of one channel.
std::string twentyRows() {
    // The times run from 100.00 to 100.19, and the values cycle through 5.0, 5.1, 5.2, 5.3.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += std::to_string(100 + 0.01 * i) + " " + std::to_string(5 + 0.1 * (i % 4)) + "\n";
    return text;
}

TEST(SummaryCli, RunningMeansAndLinesWithTheirFiles) {
    Cli c;
    const std::string data = c.dir.write("star.dat", twentyRows());
    const std::string hist = c.dir.file("h.dat"), line = c.dir.file("l.dat");
    // `gap=0,5` uses a decimal comma and is reported as 0.5. `key G` and `key L` come before the
    // second info, so that block shows both overlays off.
    c.run("open " + data + "\nrunning-mean n=8 gap=0,5\nline-intervals n=3\ninfo\nsave-histogram " +
          hist + "\nsave-line " + line + "\nkey G\nkey L\ninfo");
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(c.err, "");
    EXPECT_TRUE(c.has("\nrunMeanOn=1\nlineFitsOn=1\nTForm22.Edit1=3\n")) << c.out;
    EXPECT_TRUE(c.has("\nrunMeanN=8\nrunMeanMaxGap=0.5\nnIntervals=3\n")) << c.out;
    EXPECT_TRUE(c.has("\nrunMeanOn=0\nlineFitsOn=0\n"));  // the keys switched both off
    // 8 + 8 + 4 points; three intervals of six or seven rows (the last row
    // at the end of the range counts in none).
    const std::string h = readFile(hist), l = readFile(line);
    // Each saved file holds one line per group: three lines in all.
    EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 3) << h;
    EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), 3) << l;
    // The settings beside the data keep the parameters.
    EXPECT_TRUE(std::filesystem::exists(c.dir.file("zyt.ini")));
}

TEST(SummaryCli, RefusalsAndSavesWhileOff) {
    struct Case {
        const char* script;
        int code;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"running-mean n=1 gap=1", 1, "Running mean dialog refused: the number of points must be above 1"},
        {"running-mean n=8 gap=0", 1, "Running mean dialog refused: the maximal interval must be above 0"},
        {"running-mean n=8 step=1", 1, "running-mean has no field step"},
        {"line-intervals n=0", 1, "Change number of intervals refused"},
        {"save-histogram h.dat", 1, "the running means are off"},
        {"running-mean n=8 gap=1; running-mean off; save-histogram h.dat", 1, "the running means are off"},
        {"save-line l.dat", 1, "the interval lines are off"},
    };
    // clang-format on
    for (const Case& k : cases) {
        // A new folder per case means `h.dat` can exist only if that case's refused save wrote it.
        Cli c;
        const std::string data = c.dir.write("star.dat", twentyRows());
        c.run("open " + data + "\n" + k.script);
        EXPECT_EQ(c.code, k.code) << k.script;
        EXPECT_NE(c.err.find(k.error), std::string::npos) << k.script << ": " << c.err;
        EXPECT_FALSE(std::filesystem::exists(c.dir.file("h.dat")));
    }
}

TEST(SummaryCli, ColourCommands) {
    Cli c;
    // `marker r` is given before `open`, so the `r` cell in row 2 is read as an absent value.
    const std::string three = c.dir.write("abc.dat", "1 10 4 1\n2 11 r 2\n3 12 6 3\n");
    c.run("marker r\nopen " + three + "\nadd-colors\ninfo\ndump\nreplace-colors\ndump chans=3");
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(c.err, "");
    EXPECT_TRUE(c.has("\nlastChan=5\nnChan=5\n")) << c.out;
    // Channels 4 and 5: 1-2 and 2-3, absent where a cell is.
    EXPECT_TRUE(c.has("rows 3\n1 1 10 4 1 6 3\n2 2 11 ~")) << c.out;
    // `replace-colors` keeps the value channel and the two colours only: 10, then 10 - 4 = 6 and 4
    // - 1 = 3 for row 1.
    EXPECT_TRUE(c.has("rows 3\n1 1 10 6 3\n2 2 11 ~")) << c.out;

    const std::string two = c.dir.write("vr.dat", "1 10 5\n2 r 6\n3 12 r\n4 13 8\n");
    // Channels 3 and 4 copy channels 1 and 2 with the gaps filled. Row 2's channel 1 becomes 11,
    // midway between 10 and 12, and row 3's channel 2 becomes 7, between 6 and 8; the original
    // channels still show the absent marks.
    c.run("marker r\nopen " + two + "\ninterp-2to5\ninfo\ndump");
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_TRUE(c.has("\nlastChan=5\nnChan=5\n")) << c.out;
    // Rows one day apart, 50 days around each: straight lines through the
    // neighbours; channel 5 = 3 - 4.
    EXPECT_TRUE(c.has("2 2 ~0 6 11 6 5\n3 3 12 ~0 12 7 5\n")) << c.out;
    EXPECT_TRUE(c.has("\nstatus=Interpolated points: 2 (neighbours within 50)\n")) << c.out;

    // `interp-replace` fills the gaps in channels 1 and 2 themselves and adds no channels.
    c.run("marker r\nopen " + two + "\ninterp-replace\ndump");
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_TRUE(c.has("2 2 11 6\n3 3 12 7\n")) << c.out;
}

}  // namespace
}  // namespace zyt
