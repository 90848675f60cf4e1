/*
 * Tests savePlotFile, which writes the shown channels as a text plot file through a reporter that
 * can cancel it. The output is a seven-line header with a border and a symbol file, then one "ps"
 * line per row of each channel in turn. Each line holds the time, the value, a fixed size and a
 * symbol.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "plot/PlotFile.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

// The fixture provides a fresh State, a collecting reporter and a temporary folder per test.
// build() must be called before a save can succeed.
struct PlotFileFixture : ::testing::Test {
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;
    test::TempDir dir;
    // Two channels, three rows; channel 2's second cell is absent but holds
    // a value.
    void build() {
        Table& t = s->table;
        t.fileList = std::vector<std::string>{"fixture.dat"};
        t.nRows = 3;
        t.nChan = t.lastChan = 2;
        const Extended rows[3][3] = {
            {2450000.5L, 12.3456L, 1.5L}, {2450001.25L, 12.5L, 7.5L}, {2450002, 13, -0.25L}};
        for (int r = 1; r <= 3; ++r) {
            for (int c = 0; c <= 2; ++c) t.obs(r, c) = rows[r - 1][c];
            t.present(r, 1) = 1;
            // Row 2 of channel 2 is marked absent, yet the expected file still lists its 7.5.
            t.present(r, 2) = r != 2;
            t.noteRowUsed(r);
        }
    }
};

TEST_F(PlotFileFixture, LayoutByteForByte) {
    build();
    // ".dat" is appended to the name, and the written path is kept in writer.saveFileName.
    const auto name = savePlotFile(*s, rep, dir.file("plot"));
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, dir.file("plot.dat"));
    EXPECT_EQ(s->writer.saveFileName, dir.file("plot.dat"));
    // Lines end in CR LF. Header numbers are written with 14 decimals and a four-digit exponent.
    // Times have 5 decimals, and values have 4 decimals, right-aligned.
    const std::string want =
        " sp 2 \r\n"
        " MA  3.00000000000000E-0001  3.00000000000000E-0001\r\n"
        " PA  2.70000000000000E+0000  3.00000000000000E-0001\r\n"
        " PA  2.70000000000000E+0000  2.70000000000000E+0000\r\n"
        " PA  3.00000000000000E-0001  2.70000000000000E+0000\r\n"
        " PA  3.00000000000000E-0001  3.00000000000000E-0001\r\n"
        " c:\\t\\grapher\\roman.sym\r\n"
        "ps  2450000.50000  12.3456  0.1  0  \"*\"\r\n"
        "ps  2450001.25000  12.5000  0.1  0  \"*\"\r\n"
        "ps  2450002.00000  13.0000  0.1  0  \"*\"\r\n"
        "ps  2450000.50000   1.5000  0.1  0  \"*\"\r\n"
        "ps  2450001.25000   7.5000  0.1  0  \"*\"\r\n"
        "ps  2450002.00000  -0.2500  0.1  0  \"*\"\r\n";
    EXPECT_EQ(test::readFile(*name), want);
}

TEST_F(PlotFileFixture, DatIsAlwaysAppendedAndNothingHappensWithoutData) {
    // An empty State saves nothing and creates no file.
    EXPECT_FALSE(savePlotFile(*s, rep, dir.file("none")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.dat")));
    build();
    // ".dat" is added even when the name already ends in it.
    EXPECT_EQ(*savePlotFile(*s, rep, dir.file("plot.dat")), dir.file("plot.dat.dat"));
    // Only the shown channels: one channel gives 7 + 3 lines.
    s->table.nChan = 1;
    const std::string text = test::readFile(*savePlotFile(*s, rep, dir.file("one")));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST_F(PlotFileFixture, ACancelledFileLeavesTheOldOne) {
    build();
    const std::string old = dir.write("plot.dat", "old");
    // Cancelling leaves the existing file's content as it was.
    rep.cancelAt = 1;
    EXPECT_FALSE(savePlotFile(*s, rep, dir.file("plot")));
    EXPECT_EQ(test::readFile(old), "old");
}

}  // namespace
}  // namespace zyt
