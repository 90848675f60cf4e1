/*
 * Tests reduceErrorPairs, which reduces a table of (magnitude, error) channel pairs against a main
 * comparison star and writes a "_stat2" report. Each test builds a ReductionFixture, loads rows
 * through loadPairs and runs the reduction, either directly or through run3Command and its dialog.
 * The tests then check the report text, the rows and appended channels left in the table, and the
 * per-star values kept in red.compWeight and red.starSigma. Further cases cover the
 * no-simultaneity mode, channel room for the appended pair, refusals, cancellation and the menu
 * toggle.
 */
#include <gtest/gtest.h>

#include "reduction/ErrorPairs.h"
#include "reduction/ReductionFixture.h"

namespace zyt {
namespace {

using test::ReductionFixture;

// Three stars as (magnitude, error) pairs: star 1 the variable (marked),
// star 2 the main comparison, star 3 another comparison star. Row 3 lacks
// star 2, row 4 star 3, row 5 both.
const std::vector<std::string> kPairs = {
    "1 12.00 0.01 11.00 0.01 13.00 0.02",   "2 12.10 0.01 11.02 0.01 13.04 0.02",
    "3 12.20 0.02 ~11.00 0.01 13.00 0.02",  "4 12.30 0.01 11.00 0.01 ~0 ~0",
    "5 12.40 0.01 ~11.00 0.01 ~13.00 0.02",
};

// Loads the rows and sets the marks and the comparison so that channels 1 and 2 (star 1) are the
// marked variable and every later pair is a comparison star.
void loadPairs(ReductionFixture& f, const std::vector<std::string>& rows, int chans) {
    f.load(rows, chans);
    // chanUnmarked is 1-based, so index 0 is never set here; only channels above 2 count as
    // comparison channels.
    for (int c = 1; c <= chans; ++c) f.s->table.chanUnmarked[std::size_t(c)] = c > 2 ? 1 : 0;
    // compChan counts stars (value/error pairs), not channels: 2 is the pair in channels 3 and 4,
    // as the out-of-range refusal message below shows.
    f.s->red.compChan = 2;
    f.s->red.compMag = 10;
}

TEST(ErrorPairs, ReportAndReducedRowsOfTheStat2File) {
    ReductionFixture f;
    loadPairs(f, kPairs, 6);
    // A full run reports no message and asks for new ranges, a redraw and the fit to be switched
    // off.
    const Effects e = reduceErrorPairs(*f.s, f.rep);
    EXPECT_TRUE(e.ranges && e.picture && e.fitOff);
    EXPECT_TRUE(f.rep.messages.empty());
    // First pass over rows 1 and 2 only (the others lack a comparison
    // value): star 1 d = 1.00, 1.08 with g = 5000 each, D = 1.04,
    // V = (1.0832 - 1.0816) * 1000001; star 3 d = 2.00, 2.02, g = 2000.
    // Second pass: m* from the comparison stars present in the row; row 4
    // has star 2 alone (m* = x2), row 5 none and is dropped.
    const std::string name = f.dir.file("star_stat2.dat");
    // Row 1 traced: star 2 gives 11.00 with weight 1/0.01² = 10000, star 3 gives 13.00 − D 2.01 =
    // 10.99 with weight 1/0.02² = 2500, so m* = 137475/12500 = 10.998 with error 1/√12500 =
    // 0.008944, and star 1 becomes 12.00 − 10.998 + 10 = 11.002.
    EXPECT_EQ(f.read("star_stat2.dat"),
              name +
                  "\r\n"
                  "Simultaneous \"comparison\" data only\r\n"
                  "number of stars=3  number of channels=6\r\n"
                  "number of times=5\r\n"
                  "Main comparison =2  adopted magnitude= 1.00000000000000E+0001\r\n"
                  " i x_mean    sigO[x_m] sigC[x_m]  sig_O[x]  sig_C[x] xm[i]-xm[m]  n type\r\n"
                  " 1 11.040000 40.000020  0.010000 40.000020  0.010000  1.040000    2 0\r\n"
                  " 2 10.000000  0.000000  0.010000  0.000000  0.010000  0.000000    2 1\r\n"
                  " 3 12.010000 10.000005  0.015811 10.000005  0.015811  2.010000    2 1\r\n"
                  "    1.00000  11.002000   0.013416  10.002000   0.013416  12.002000   0.021909  "
                  "10.998000   0.008944 12500.000000\r\n"
                  "    2.00000  11.078000   0.013416   9.998000   0.013416  12.018000   0.021909  "
                  "11.022000   0.008944 12500.000000\r\n"
                  "    3.00000  11.210000   0.028284   0.000000   0.000000  12.010000   0.028284  "
                  "10.990000   0.020000 2500.000000\r\n"
                  "    4.00000  11.300000   0.014142  10.000000   0.014142   0.000000   0.000000  "
                  "11.000000   0.010000 10000.000000\r\n");

    // Row 5 is gone, and the m* pair is appended as channels 7 and 8 and left marked.
    const Table& t = f.s->table;
    EXPECT_EQ(t.nRows, 4);
    EXPECT_EQ(t.nChan, 8);
    EXPECT_EQ(t.lastChan, 8);
    EXPECT_EQ(t.chanUnmarked[7] + t.chanUnmarked[8], 0);
    EXPECT_EQ(t.obs(3, kTimeCol), 3);
    EXPECT_NEAR(double(t.obs(3, 1)), 11.21, 1e-12);
    EXPECT_EQ(t.present(3, 3) + t.present(3, 4), 0);  // star 2 has no value in row 3
    EXPECT_EQ(t.present(3, 5), 1);
    EXPECT_NEAR(double(t.obs(4, 7)), 11.0, 1e-12);
    EXPECT_NEAR(double(t.obs(4, 8)), 0.01, 1e-12);
    // The first pass is kept in the weight arrays.
    EXPECT_NEAR(double(f.s->red.compWeight[1]), 1.04, 1e-12);
    // At a star's error channel the sum of its first-pass weights is kept: 5000 + 5000 for star 1.
    EXPECT_NEAR(double(f.s->red.compWeight[2]), 10000, 1e-9);
    EXPECT_NEAR(double(f.s->red.starSigma[2]), 0.0016 * 1000001, 1e-6);
    EXPECT_NEAR(double(f.s->red.compWeight[5]), 2.01, 1e-12);
}

// With simult off, a row counts for a star whenever the star and the main comparison both have
// values, even if other comparison stars are missing.
TEST(ErrorPairs, WithoutSimultaneityEveryRowWithBothValuesCounts) {
    ReductionFixture f;
    loadPairs(f, kPairs, 6);
    f.s->comp.simult = false;
    reduceErrorPairs(*f.s, f.rep);
    const std::string text = f.read("star_stat2.dat");
    EXPECT_NE(text.find("\r\nAll non-zero data without restrictions\r\n"), std::string::npos);
    // Stars 1 and 2 now also have row 4, star 3 still only rows 1 and 2.
    EXPECT_NE(text.find("    3 0\r\n 2 "), std::string::npos) << text;
    EXPECT_NE(text.find("    3 1\r\n 3 "), std::string::npos) << text;
    EXPECT_NE(text.find("    2 1\r\n    1.00000"), std::string::npos) << text;
}

TEST(ErrorPairs, AppendedPairNeedsRoomAndOverwritesAnOddLastChannel) {
    // Seven channels: the seventh is overwritten by m*, nChan becomes 8.
    ReductionFixture odd;
    std::vector<std::string> rows;
    for (const std::string& r : kPairs) rows.push_back(r + " 99");
    loadPairs(odd, rows, 7);
    reduceErrorPairs(*odd.s, odd.rep);
    EXPECT_EQ(odd.s->table.nChan, 8);
    EXPECT_NEAR(double(odd.s->table.obs(1, 7)), 10.998, 1e-12);

    // Twenty channels: no room for the pair.
    ReductionFixture full;
    std::string row = "1";
    for (int k = 1; k <= 10; ++k) row += " " + std::to_string(10 + k) + " 0.01";
    // Ten pairs fill all twenty channels, so nothing is appended, yet the rows are still reduced.
    loadPairs(full, {row, row}, 20);
    reduceErrorPairs(*full.s, full.rep);
    EXPECT_EQ(full.s->table.nChan, 20);
    EXPECT_EQ(full.s->table.nRows, 2);
    // In two identical rows every comparison star less its D gives 12, so m* is also 12.
    EXPECT_NEAR(double(full.s->table.obs(1, 19)), 20 - 12 + 10, 1e-12);  // x10 - x2 + compMag
}

TEST(ErrorPairs, RefusalsChangeNothing) {
    // clang-format off
    struct Case {
        const char* name;
        int compChan;
        bool markAll;
        const char* message;
    } cases[] = {
        {"no comparison star", 2, true, kNoComparisonPairsText},
        {"main comparison beyond the stars", 4, false, "Main comparison star 4 is not one of the stars 1..3 (channel pairs value, error)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ReductionFixture f;
        loadPairs(f, kPairs, 6);
        f.s->red.compChan = c.compChan;
        // Clearing chanUnmarked marks every channel, so no star is left to compare with.
        if (c.markAll) f.s->table.chanUnmarked = {};
        EXPECT_FALSE(reduceErrorPairs(*f.s, f.rep).ranges) << c.name;
        EXPECT_EQ(f.rep.messages.at(0), c.message);
        EXPECT_EQ(f.s->table.nRows, 5) << c.name;
        EXPECT_FALSE(f.has("star_stat2.dat")) << c.name;
    }
}

TEST(ErrorPairs, CancelKeepsTheRowsAndTheWeights) {
    ReductionFixture f;
    loadPairs(f, kPairs, 6);
    f.s->red.compWeight[1] = 0.25L;
    // cancelAt 0 stops at the first cancel check; the preset weight shows that nothing was written
    // back.
    f.rep.cancelAt = 0;
    reduceErrorPairs(*f.s, f.rep);
    EXPECT_EQ(f.s->table.nRows, 5);
    EXPECT_EQ(f.s->table.nChan, 6);
    EXPECT_EQ(f.s->red.compWeight[1], 0.25L);
    EXPECT_FALSE(f.has("star_stat2.dat"));
}

TEST(ErrorPairs, TheMenuCommandAsksFirstAndTogglesSimultaneity) {
    ReductionFixture f;
    loadPairs(f, kPairs, 6);
    // A dialog runner that returns nullopt stands for Cancel, and the table keeps all five rows.
    run3Command(*f.s, f.rep, [](State&) -> std::optional<Effects> { return std::nullopt; });
    EXPECT_EQ(f.s->table.nRows, 5);
    // OK with star 2 and magnitude "10" reduces the table, saves the settings and updates the menu
    // caption.
    run3Command(*f.s, f.rep, [](State& s) -> std::optional<Effects> {
        return comparisonDialogOk(s, {2, "10", false});
    });
    EXPECT_EQ(f.s->table.nRows, 4);
    EXPECT_TRUE(f.has("zyt.ini"));
    EXPECT_EQ(f.s->menu.redSetCompCaption, "&Set Comparison (m_2=10.00)");
    EXPECT_TRUE(f.s->comp.simult);
    // simult starts true here, and toggleSimultaneous flips it.
    toggleSimultaneous(*f.s);
    EXPECT_FALSE(f.s->comp.simult);
}

}  // namespace
}  // namespace zyt
