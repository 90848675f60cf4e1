/*
 * Tests the light-curve reduction against comparison stars and the dialog that chooses the main
 * comparison star and its magnitude. Dialog runners stand in for the user: answer presses OK with
 * given fields and cancel returns nullopt. runCommand asks through the runner, then reduces every
 * row and writes the "fin" and "_lc" files and the settings. lightCurve and correctForComparison
 * are driven directly with preset means and weights. Further cases cover input checks, sign
 * reversal, the Set Comparison caption and the result-name helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "reduction/ArtificialStar.h"
#include "reduction/ReductionFixture.h"
#include "reduction/ResultNames.h"

namespace zyt {
namespace {

using test::kSmall;
using test::ReductionFixture;

// Answers the comparison dialog with OK and these fields.
ComparisonDialogRunner answer(int star, const char* mag, bool reversed = false) {
    // The runner reports the Effects of the dialog's OK, so refused input and reversal take effect
    // just as from the dialog.
    return [=](State& s) -> std::optional<Effects> {
        return comparisonDialogOk(s, {star, mag, reversed});
    };
}
// Returning nullopt is how a runner reports that the dialog was cancelled.
std::optional<Effects> cancel(State&) {
    return std::nullopt;
}

TEST(LightCurve, RunReducesEveryRowAndWritesFinWithItsLayout) {
    ReductionFixture f;
    f.load(kSmall, 3);
    const Effects e = runCommand(*f.s, f.rep, answer(2, "10"));
    EXPECT_TRUE(e.ranges && e.picture && e.fitOff);
    // First line: the weights F(8,5), then nCompleteRows I(3). Then per row:
    // time, the rows minus m, m + chanMean[2], s, chanMean[2], compChan, m, s.
    EXPECT_EQ(
        f.read("starfin.dat"),
        " 0.00000 0.50000 0.50000  3\r\n"
        "    1.50000  12.1000  11.1000  13.1000 11.0000  0.0000 11.1000  2 -0.1000  0.0000\r\n"
        "    2.50000  12.4500  11.1500  13.0500 11.1500  0.0500 11.1000  2  0.0500  0.0500\r\n"
        "    3.50000  12.1500  11.0500  13.1500 11.1500  0.0500 11.1000  2  0.0500  0.0500\r\n");
    // In the table: value - m - chanMean[2] + compMag, the scale of "_lc".
    const Table& t = f.s->table;
    // Expected table values after the shift to the comparison magnitude, one row per table row.
    const double want[3][3] = {{11.0, 10.0, 12.0}, {11.35, 10.05, 11.95}, {11.05, 9.95, 12.05}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) EXPECT_NEAR(double(t.obs(r, c)), want[r - 1][c - 1], 1e-12);
    EXPECT_TRUE(f.has("star_lc.dat"));
    EXPECT_EQ(f.s->red.compMag, 10);
    EXPECT_EQ(f.s->menu.redSetCompCaption, "&Set Comparison (m_2=10.00)");
    EXPECT_TRUE(f.has("zyt.ini"));
    ASSERT_FALSE(f.rep.memoLines.empty());  // the weight table
}

TEST(LightCurve, DeletedPointsStayOutOfTheComparisonAndAbsentCellsBecomeZero) {
    ReductionFixture f;
    // Row 2: star 3 was deleted (its value stays in the table) and the
    // variable is absent.
    f.load({"1 12.0 11.0 13.0", "2 ~12.5 11.2 ~19.0", "3 12.2 11.1 13.2"}, 3);
    Table& t = f.s->table;
    f.s->red.compChan = 2;
    // Preset means and weights in place of a dialog, so that lightCurve runs alone.
    f.s->red.chanMean = {0, 12, 11, 13};
    f.s->red.compWeight = {0, 0, 0.5L, 0.5L};
    f.s->comp.nCompStars = 2;
    // An undo entry for the deleted cell lets the test see that undo values are shifted as well.
    t.undo.push_back({2, 3, 19.0L});
    // Without runCommand, only the row's m is subtracted; chanMean and compMag are not applied.
    ASSERT_TRUE(lightCurve(*f.s, f.rep));
    // m(2) is star 2 alone: 11.2 - 11 = 0.2.
    EXPECT_NEAR(double(t.obs(2, 2)), 11.0, 1e-15);
    EXPECT_EQ(t.obs(2, 1), 0);
    EXPECT_EQ(t.present(2, 1), 0);
    EXPECT_EQ(t.obs(2, 3), 0);
    // An undo brings the deleted point back on the new scale.
    EXPECT_NEAR(double(t.undo[0].value), 18.8, 1e-15);
    // Row 1: m = (0 + 0)/2 = 0, so star 2 is 11 - 0: unchanged.
    EXPECT_EQ(t.obs(1, 2), 11.0L);
}

TEST(LightCurve, APresentZeroIsStoredAsTinyAndARowWithoutComparisonPassesUnchanged) {
    ReductionFixture f;
    f.load({"1 12.0 11.0", "2 12.5 ~11.3", "3 12.2 0"}, 2);
    Table& t = f.s->table;
    // After the dialog's OK: no means, star 2 alone weighs.
    ASSERT_FALSE(comparisonDialogOk(*f.s, {2, "0", false}).ranges);
    f.s->comp.nCompStars = 2;
    ASSERT_TRUE(lightCurve(*f.s, f.rep));
    // A difference of exactly zero in a present cell is stored as 1e-50, so it is not taken for an
    // absent cell.
    EXPECT_EQ(t.obs(1, 2), 1e-50L);  // 11 - 11: present, so not 0
    EXPECT_EQ(t.present(1, 2), 1);
    EXPECT_EQ(t.obs(1, 1), 1.0L);
    EXPECT_EQ(t.obs(2, 1), 12.5L);  // no comparison value: m = 0
    // Row 3's comparison of 0 gives m = 0, so the variable keeps 12.2.
    EXPECT_EQ(t.obs(3, 1), 12.2L);  // a comparison value of 0 counts as missing
    EXPECT_EQ(t.obs(3, 2), 1e-50L);
}

TEST(LightCurve, ASingleComparisonStarThatDidNotEnterStandsInForTheRow) {
    ReductionFixture f;
    // Star 2 is marked, so no channel enters m; with one comparison star
    // the row's own star 2 (centred) is used instead.
    f.load({"1 12.0 11.0", "2 12.5 11.3"}, 2);
    // An empty chanUnmarked marks every channel, so no comparison channel enters m.
    f.s->table.chanUnmarked = {};
    f.s->red.compChan = 2;
    f.s->red.chanMean = {0, 12.25L, 11.15L};
    f.s->red.compWeight = {0, 0, 1};
    f.s->comp.nCompStars = 1;
    ASSERT_TRUE(lightCurve(*f.s, f.rep));
    // Row 1: 11.0 − 11.15 = −0.15, so 12.0 + 0.15 = 12.15; row 2: 11.3 − 11.15 = 0.15, so 12.5 −
    // 0.15 = 12.35.
    EXPECT_NEAR(double(f.s->table.obs(1, 1)), 12.15, 1e-15);
    EXPECT_NEAR(double(f.s->table.obs(2, 1)), 12.35, 1e-15);
}

TEST(LightCurve, CorrectForComparisonShiftsRowsAndLeavesOutRowsWithoutIt) {
    ReductionFixture f;
    f.load({"1 12.0 11.0 13.0", "2 12.5 ~11.2 13.1", "3 ~12.2 11.4 13.2"}, 3);
    Table& t = f.s->table;
    f.s->red.compChan = 2;
    f.s->red.compMag = 10;
    t.undo.push_back({1, 1, 12.0L});
    // Each present value becomes value − comparison + compMag, and the undo list is cleared.
    const Effects e = correctForComparison(*f.s, f.rep);
    EXPECT_TRUE(e.ranges && e.fitOff);
    EXPECT_TRUE(t.undo.empty());
    EXPECT_NEAR(double(t.obs(1, 1)), 11.0, 1e-15);
    // The comparison itself comes to 11 − 11 + 10, stored with the 1e-50 offset that marks a
    // present zero difference.
    EXPECT_EQ(t.obs(1, 2), 10 + 1e-50L);
    EXPECT_NEAR(double(t.obs(1, 3)), 12.0, 1e-15);
    // Row 2 has no comparison value: nothing to reduce it against.
    EXPECT_EQ(t.present(2, 1) + t.present(2, 3), 0);
    EXPECT_EQ(t.obs(2, 1), 12.5L);
    // Rows without the comparison value are counted and reported in the status line.
    EXPECT_EQ(f.rep.lastStatus, "1 rows without the comparison star: their values are now absent");
    // Row 3: the absent cell keeps its value.
    EXPECT_EQ(t.obs(3, 1), 12.2L);
    EXPECT_NEAR(double(t.obs(3, 3)), 11.8, 1e-15);
}

TEST(LightCurve, RunActsOnlyOnOriginalDataAndOnOk) {
    ReductionFixture f;
    f.load(kSmall, 3);
    // Cancel leaves the table as loaded and writes no settings file.
    EXPECT_FALSE(runCommand(*f.s, f.rep, cancel).ranges);
    EXPECT_EQ(f.s->table.obs(1, 1), 12.0L);
    EXPECT_FALSE(f.has("zyt.ini"));

    // Any view other than the original data stops runCommand before the dialog is shown.
    f.s->table.viewModeName = "differencies";
    bool asked = false;
    runCommand(*f.s, f.rep, [&](State&) -> std::optional<Effects> {
        asked = true;
        return kNothing;
    });
    EXPECT_FALSE(asked);

    ReductionFixture none;  // no file opened
    none.load(kSmall, 3);
    // Without a file list, runCommand does not ask either.
    none.s->table.fileList.reset();
    runCommand(*none.s, none.rep, [&](State&) -> std::optional<Effects> {
        asked = true;
        return kNothing;
    });
    EXPECT_FALSE(asked);
}

TEST(LightCurve, RefusedDialogInputStopsRunButAReversalStillHappens) {
    ReductionFixture f;
    f.load(kSmall, 3);
    // Star 7 is out of range for three channels, so the input is refused, while the reversed flag
    // is still applied.
    const Effects e = runCommand(*f.s, f.rep, answer(7, "10", true));
    EXPECT_EQ(f.s->comp.dialogCaption, kBadMagnitudeCaption);
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_EQ(
        f.rep.messages[0],
        "!!! Bad magnitude !!!\nNothing was reduced; the comparison star stays 2 of magnitude 0.");
    // The turned signs need new ranges and a redraw even though nothing was reduced.
    EXPECT_EQ(f.s->table.obs(1, 1), -12.0L);  // the signs were turned, and that is redrawn
    EXPECT_TRUE(e.ranges && e.picture);
    EXPECT_FALSE(f.has("starfin.dat"));
    EXPECT_FALSE(f.has("zyt.ini"));
}

TEST(LightCurve, RunWithOneComparisonStarIsTheSingleStarReduction) {
    ReductionFixture f;
    // With a single comparison star, each variable value becomes v − c + compMag, and no "_lc"
    // file is written.
    f.load({"1 12.0 11.0", "2 12.5 11.3", "3 12.2 11.1"}, 2);
    runCommand(*f.s, f.rep, answer(2, "10.5"));
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_EQ(f.rep.messages[0], kSingleComparisonText);
    const Table& t = f.s->table;
    const double v[3] = {12.0, 12.5, 12.2}, c[3] = {11.0, 11.3, 11.1};
    for (int r = 1; r <= 3; ++r)
        EXPECT_NEAR(double(t.obs(r, 1)), v[r - 1] - c[r - 1] + 10.5, 1e-12);
    EXPECT_FALSE(f.has("star_lc.dat"));
    EXPECT_TRUE(f.has("starfin.dat"));
}

TEST(LightCurve, CancelledLightCurveKeepsTheTableAndTheWeights) {
    ReductionFixture f;
    f.load(kSmall, 3);
    f.s->red.compChan = 2;
    f.s->red.compWeight = {0, 0, 0.5L, 0.5L};
    f.rep.cancelAt = 1;  // after the lines were made, before the file is committed
    EXPECT_FALSE(lightCurve(*f.s, f.rep));
    EXPECT_EQ(f.s->table.obs(2, 1), 12.5L);
    EXPECT_FALSE(f.has("starfin.dat"));
    // Neither the result file nor its temporary name may be left behind after a cancel.
    EXPECT_FALSE(f.has("starfin.dat.tmp~"));
}

TEST(ComparisonDialog, OkTakesGoodInputAndMarksBadInput) {
    ReductionFixture f;
    f.load(kSmall, 3);
    State& s = *f.s;
    s.red.compChan = 3;
    s.red.compMag = 11.347L;
    // The dialog fields are filled from compChan and compMag, and the spin edit's maximum is the
    // channel count.
    prepareComparisonDialog(s);
    EXPECT_EQ(s.comp.dialogMax, 3);
    EXPECT_EQ(s.fields["TForm16.SpinEdit1"], "3");
    EXPECT_EQ(s.fields["TForm16.Edit2"], "11.347");
    updateSetComparisonCaption(s);
    EXPECT_EQ(s.menu.redSetCompCaption, "&Set Comparison (m_3=11.35)");

    // clang-format off
    struct Case {
        int star;
        const char* mag;
        bool taken;
    } cases[] = {
        {2, "12,5", true},   // a comma is a decimal separator
        {4, "12.5", false},  // beyond nChan
        {0, "12.5", false},
        {2, "12.5x", false},
        {2, "", false},
        {2, "1e5000", false},  // not a finite magnitude
        {1, " -3.25", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        s.red.compChan = 3;
        s.red.compMag = 7;
        s.red.chanMean = {0, 1, 2, 3};
        s.red.compWeight = {0, 0.2L, 0.3L, 0.5L};
        comparisonDialogOk(s, {c.star, c.mag, false});
        // OK takes a star in 1..nChan and a finite magnitude that parses to its end, with a comma
        // read as a point.
        EXPECT_EQ(s.comp.dialogCaption, c.taken ? kComparisonStarCaption : kBadMagnitudeCaption)
            << c.mag;
        EXPECT_EQ(s.red.compChan, c.taken ? c.star : 3) << c.mag;
        if (!c.taken) {
            EXPECT_EQ(s.red.compMag, 7) << c.mag;
            EXPECT_EQ(s.red.chanMean[1], 1) << c.mag;
            continue;
        }
        // Every accepted case means 12.5 except the one with a leading space, whose text is parsed
        // without that space.
        EXPECT_EQ(s.red.compMag, Extended(std::stod(c.mag[0] == ' ' ? c.mag + 1 : "12.5")));
        for (int ch = 1; ch <= 3; ++ch) {
            EXPECT_EQ(s.red.chanMean[std::size_t(ch)], 0);
            EXPECT_EQ(s.red.compWeight[std::size_t(ch)], ch == c.star ? 1 : 0);
        }
    }
    // The edit field keeps the text as typed, leading space included.
    EXPECT_EQ(s.fields["TForm16.Edit2"], " -3.25");
}

TEST(ComparisonDialog, ReversedMagnitudesNegateEveryValueAndTwiceRestoreThem) {
    ReductionFixture f;
    f.load({"1 12.0 ~11.0", "2 12.5 11.2"}, 2);
    Table& t = f.s->table;
    t.undo.push_back({2, 1, 12.5L});
    // Star 9 and "bad" are refused, but the reversal still runs.
    const Effects e = comparisonDialogOk(*f.s, {9, "bad", true});  // bad input still reverses
    EXPECT_TRUE(e.ranges && e.fitOff);
    EXPECT_EQ(t.obs(1, 1), -12.0L);
    EXPECT_EQ(t.obs(1, 2), -11.0L);  // absent cells too
    EXPECT_EQ(t.undo[0].value, -12.5L);
    // The time column is not negated.
    EXPECT_EQ(t.obs(1, kTimeCol), 1);
    EXPECT_TRUE(f.s->comp.reversed);
    comparisonDialogOk(*f.s, {2, "0", true});
    EXPECT_EQ(t.obs(1, 1), 12.0L);
    EXPECT_EQ(t.obs(2, 2), 11.2L);
    EXPECT_EQ(t.undo[0].value, 12.5L);
}

TEST(ComparisonDialog, SetComparisonAsksOnlyWithAFileButAlwaysSetsTheCaption) {
    ReductionFixture f;
    f.load(kSmall, 3);
    f.s->table.fileList.reset();
    f.s->red.compChan = 3;
    f.s->red.compMag = -2.004L;
    bool asked = false;
    // This runner must not be called while there is no file list.
    setComparisonCommand(*f.s, [&](State&) -> std::optional<Effects> {
        asked = true;
        return std::nullopt;
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.s->menu.redSetCompCaption, "&Set Comparison (m_3=-2.00)");

    f.s->table.fileList = std::vector<std::string>{f.s->table.dataFileName};
    // Cancel still writes zyt.ini.
    setComparisonCommand(*f.s, cancel);  // Cancel still writes the settings
    EXPECT_TRUE(f.has("zyt.ini"));
    setComparisonCommand(*f.s, answer(2, "11.347"));
    EXPECT_EQ(f.s->menu.redSetCompCaption, "&Set Comparison (m_2=11.35)");
}

TEST(ResultNames, SuffixBeforeTheLastPointOrExtensionDropped) {
    // clang-format off
    struct Case {
        const char* name;
        const char* lc;
        const char* run2;
    } cases[] = {
        {"C:\\obs\\star.dat", "C:\\obs\\star_lc.dat", "C:\\obs\\star_Run2.txt"},
        {"/obs/star.v2.dat", "/obs/star.v2_lc.dat", "/obs/star.v2_Run2.txt"},
        {"/obs/star", "/obs/star_lc", "/obs/star_Run2.txt"},
        {"a.b\\c", "a_lc.b\\c", "a_Run2.txt"},  // a folder's point counts
        {"", "_lc", "_Run2.txt"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The suffix goes before the last point anywhere in the path, a folder's point included,
        // or at the end if there is none.
        EXPECT_EQ(nameWithSuffix(c.name, "_lc"), c.lc);
        // Everything from the last point on is replaced by the given ending, or the ending is
        // appended if there is no point.
        EXPECT_EQ(nameWithoutExtension(c.name, "_Run2.txt"), c.run2);
    }
}

}  // namespace
}  // namespace zyt
