/*
 * Tests the table edits on small tables written as text. makeState turns rows such as "2 ~3
 * 0.00001 4" into a State with every loaded channel shown and the cursor on row 1, column 1.
 * cellText and rowText turn cells back into the same notation. Each test runs one or more
 * transforms on a fresh State and compares whole rows as strings. It also checks the returned
 * Effects flags, the cursor, the view window, the undo stack and the messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "edit/Transforms.h"
#include "io/DataWriter.h"
#include "support/TempDir.h"
#include "support/TableRows.h"

namespace zyt {
namespace {

// Rows as text: "time v v ~v" where '~' marks an absent value.
std::unique_ptr<State> makeState(const std::vector<std::string>& rows, int chans) {
    // The data file name only has to exist for commands that look it up; no file is read from disk
    // here.
    auto s = std::make_unique<State>();
    Table& t = s->table;
    // Both counts equal chans, so every loaded channel is visible; tests lower nChan afterwards to
    // hide the upper channels.
    t.lastChan = t.nChan = chans;
    t.fileList = std::vector<std::string>{"x.dat"};
    t.dataFileName = "x.dat";
    test::appendRows(t, rows, chans);
    // Column -1 gets 100 + r, a tag of each row's original position, so a filter or sort can be
    // traced: original row 5 still reads 105 wherever it ends up.
    for (int r = 1; r <= t.nRows; ++r) t.obs(r, -1) = 100 + r;
    t.curRow = 1;
    t.curChan = 1;
    // The view starts out covering every row, so commands limited to visible rows act on the whole
    // table.
    s->view.viewFirst = 1;
    s->view.viewLast = t.nRows;
    return s;
}

std::string cellText(const Table& t, int r, int c) {
    char buf[48];
    // "%.12Lg" keeps twelve significant digits, prints -0 as "-0" and 0.00001 as "1e-05", and
    // expected rows must use that same spelling; an absent cell gets a leading "~".
    std::snprintf(buf, sizeof buf, "%s%.12Lg", t.present(r, c) ? "" : "~", t.obs(r, c));
    return buf;
}

std::string rowText(const Table& t, int r, int chans) {
    // The time column is written without the absent marker; substr(1) drops the "~" when column 0
    // is flagged absent.
    std::string s = cellText(t, r, 0).substr(t.present(r, 0) ? 0 : 1);
    for (int c = 1; c <= chans; ++c) s += " " + cellText(t, r, c);
    return s;
}

// Covers a present, an absent, a zero, a tiny positive and a negative cell in each of channels 1
// to 3.
const std::vector<std::string> kValues = {"1 2 0 -1", "2 ~3 0.00001 4", "3 5 ~-2 0", "4 1 1 1"};

TEST(Transforms, ValueCommandsOnPresentAbsentZeroAndNegativeCells) {
    // clang-format off
    struct Case {
        const char* name;
        int curRow, curChan;
        Effects (*run)(State&);
        std::vector<std::string> rows;
        // Set for the commands that must switch the fitted curve off: the log, power and magnitude
        // conversions.
        bool fitOff;
    } cases[] = {
        {"zero is bad point", 2, 1, zeroIsBadPoint, {"1 2 ~0 -1", "2 ~3 1e-05 4", "3 5 ~-2 ~0", "4 1 1 1"}, false},
        {"inverse sign", 2, 1, inverseSign, {"1 -2 -0 1", "2 ~-3 -1e-05 -4", "3 -5 ~2 -0", "4 -1 -1 -1"}, false},
        {"+1 to the start", 2, 1, [](State& s) { return addOneFromCursor(s, 1, true); },
         {"1 3 0 -1", "2 ~4 1e-05 4", "3 5 ~-2 0", "4 1 1 1"}, false},
        {"-1 to the end", 2, 2, [](State& s) { return addOneFromCursor(s, -1, false); },
         {"1 2 0 -1", "2 ~3 -0.99999 4", "3 5 ~-3 0", "4 1 0 1"}, false},
        {"mag -> intensity", 1, 1, magToIntensity,
         {"1 0.158489319246 0 -1", "2 ~0.063095734448 1e-05 4", "3 0.01 ~-2 0", "4 0.398107170553 1 1"}, true},
        {"intensity -> mag", 1, 3, intensityToMag,
         {"1 2 0 ~-1", "2 ~3 1e-05 -1.50514997832", "3 5 ~-2 ~0", "4 1 1 -0"}, true},
        {"intensity -> mag of an absent positive cell", 1, 1, intensityToMag,
         {"1 -0.75257498916 0 -1", "2 ~-1.1928031368 1e-05 4", "3 -1.74742501084 ~-2 0", "4 -0 1 1"}, true},
        {"lg current channel", 1, 3, [](State& s) { return lgChannels(s, false); },
         {"1 2 0 ~-1", "2 ~3 1e-05 0.602059991328", "3 5 ~-2 ~0", "4 1 1 0"}, true},
        {"lg all channels", 1, 1, [](State& s) { return lgChannels(s, true); },
         {"1 0.301029995664 ~0 ~-1", "2 ~3 -5 0.602059991328", "3 0.698970004336 ~-2 ~0", "4 0 0 0"}, true},
        {"10^ current channel", 1, 1, [](State& s) { return pow10Channels(s, false); },
         {"1 100 0 -1", "2 ~3 1e-05 4", "3 100000 ~-2 0", "4 10 1 1"}, true},
    };
    // clang-format on
    for (const Case& k : cases) {
        // Each case starts from an untouched table, so no case sees another's edits.
        auto s = makeState(kValues, 3);
        s->table.curRow = k.curRow;
        s->table.curChan = k.curChan;
        // Every value command must ask for a redraw; the rows are then compared in all three
        // channels, so cells outside the target channel must stay as they were.
        const Effects e = k.run(*s);
        EXPECT_TRUE(e.picture) << k.name;
        EXPECT_EQ(e.fitOff, k.fitOff) << k.name;
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(rowText(s->table, r, 3), k.rows[std::size_t(r - 1)]) << k.name;
    }
}

// Rows 1..3 and 3..4 both contain cursor row 3, so its value 5 is raised twice to 7, while the
// other rows are raised once. The -1 passes then undo exactly this.
TEST(Transforms, PlusThenMinusRestoresAndCursorRowIsInBoth) {
    auto s = makeState(kValues, 3);
    s->table.curRow = 3;
    addOneFromCursor(*s, 1, false);
    addOneFromCursor(*s, 1, true);
    EXPECT_EQ(s->table.obs(3, 1), 7);
    addOneFromCursor(*s, -1, false);
    addOneFromCursor(*s, -1, true);
    auto fresh = makeState(kValues, 3);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(rowText(s->table, r, 3), rowText(fresh->table, r, 3));
    // With the cursor on row 0 the start range would be empty; row 1 keeps its value 2.
    s->table.curRow = 0;  // not a valid cursor: nothing changes
    addOneFromCursor(*s, 1, true);
    EXPECT_EQ(s->table.obs(1, 1), 2);
}

// Rows 2 and 4 each have an absent cell in a shown channel and are removed, leaving original rows
// 1, 3 and 5. Row 1's absent cell is in hidden channel 3, so that row is kept.
TEST(Transforms, BothFiltersKeepTheSameRowsOnlyOneEmptiesTheUndoStack) {
    const std::vector<std::string> rows = {"1 1 1 ~9", "2 ~1 1 9", "3 1 1 ~9", "4 1 ~1 9",
                                           "5 1 1 9"};
    auto a = makeState(rows, 3);
    auto b = makeState(rows, 3);
    for (State* s : {a.get(), b.get()}) {
        s->table.nChan = 2;  // channel 3 is hidden: it does not decide
        // Undo entries as {row, channel, value}; entries for removed rows must be dropped and the
        // rest renumbered.
        s->table.undo = {{2, 1, 7}, {3, 3, 8}, {5, 2, 6}};
    }
    removeLinesWithZero(*a);
    leaveOnlyCompleteSets(*b);
    ASSERT_EQ(a->table.nRows, 3);
    ASSERT_EQ(b->table.nRows, 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(rowText(a->table, r, 3), rowText(b->table, r, 3));
        EXPECT_EQ(a->table.obs(r, -1), b->table.obs(r, -1));
    }
    EXPECT_EQ(rowText(a->table, 2, 3), "3 1 1 ~9");  // hidden channel moved with its row
    // The tag 105 shows that original row 5 is now row 3.
    EXPECT_EQ(a->table.obs(3, -1), 105);
    // Only removeLinesWithZero records the kept rows as complete; only it clears the undo stack.
    EXPECT_EQ(a->red.nCompleteRows, 3);
    EXPECT_EQ(b->red.nCompleteRows, 0);
    EXPECT_EQ(a->table.undoCount(), 0);
    // The entry of removed row 2 is dropped; rows 3 and 5 are now rows 2 and 3.
    ASSERT_EQ(b->table.undoCount(), 2);
    EXPECT_EQ(b->table.undo[0].row, 2);
    EXPECT_EQ(b->table.undo[1].row, 3);
    // The auxiliary arrays of a follow the same compaction: new row 2 holds time 3 there.
    EXPECT_EQ(a->table.obsAux(2, 0), 3);
    EXPECT_EQ(a->table.presentAux(2, 2), 1);
}

TEST(Transforms, TimeTransformsSortAndKeepTheCursorOnItsObservation) {
    // dayToCycle maps each time t to 1/t, except 0, which stays 0. Times 0, 2, 4, 5 become 0, 0.5,
    // 0.25, 0.2, and the re-sort gives 0, 0.2, 0.25, 0.5.
    auto s = makeState({"0 1", "2 2", "4 3", "5 4"}, 1);
    s->table.curRow = 2;  // time 2
    s->view.viewFirst = 2;
    s->view.viewLast = 4;
    dayToCycle(*s);
    EXPECT_EQ(rowText(s->table, 1, 1), "0 1");  // 0 stays 0 and stays first
    EXPECT_EQ(rowText(s->table, 2, 1), "0.2 4");
    EXPECT_EQ(rowText(s->table, 4, 1), "0.5 2");
    // The cursor follows its observation: time 2 became 0.5, which sorts last, so the cursor moves
    // from row 2 to row 4.
    EXPECT_EQ(s->table.curRow, 4);
    // The visible rows 2..4 had times 2..5, and their new range is 0.2..0.5.
    EXPECT_EQ(s->view.xLeft, 0.2L);
    EXPECT_EQ(s->view.xRight, 0.5L);
    // Applied a second time, the map restores the times and the cursor's row.
    dayToCycle(*s);
    EXPECT_EQ(rowText(s->table, 2, 1), "2 2");
    EXPECT_EQ(rowText(s->table, 4, 1), "5 4");
    EXPECT_EQ(s->table.curRow, 2);

    // Times 0, 2, 4, 5 become -0, -2, -4, -5 and are re-sorted, so the cursor on time 2 lands on
    // row 3.
    negateTime(*s);
    EXPECT_EQ(rowText(s->table, 1, 1), "-5 4");
    EXPECT_EQ(rowText(s->table, 4, 1), "-0 1");
    EXPECT_EQ(s->table.curRow, 3);

    auto w = makeState({"1 30", "2 10", "3 20"}, 1);
    // Channel 1 becomes the time column and the table is sorted on it: values 30, 10, 20 put the
    // row with value 10 first, and the view spans 10..30.
    swapTimeAndFirst(*w);
    EXPECT_EQ(rowText(w->table, 1, 1), "10 2");
    EXPECT_EQ(w->view.xLeft, 10);
    EXPECT_EQ(w->view.xRight, 30);

    auto l = makeState({"0.1 1", "10 2", "-1 3"}, 1);
    // lg of 0.1 is -1; the rows keep the order they had before the transform.
    const Effects e = lgTime(*l);
    EXPECT_TRUE(e.fitOff && e.visibleWindow);
    EXPECT_EQ(rowText(l->table, 1, 1), "-1 1");  // not re-sorted
    EXPECT_EQ(rowText(l->table, 3, 1), "-1 3");

    // nsvsTime changes the times but asks for neither a redraw nor new ranges.
    const Effects n = nsvsTime(*l);
    EXPECT_FALSE(n.picture || n.ranges);
    EXPECT_EQ(l->table.obs(2, 0), 50001.5L);
}

TEST(Transforms, SplitAtAboveAndBelowEveryValue) {
    // clang-format off
    struct Case {
        // Values above the boundary move to a new channel 2 and become absent in channel 1; a
        // value equal to the boundary stays.
        Extended boundary;
        std::vector<std::string> rows;
    } cases[] = {
        // The new channel's absent cells keep what the shift put there.
        {2, {"1 1 ~7 7", "2 2 ~8 8", "3 ~3 3 9"}},  // equal stays, above moves
        {10, {"1 1 ~7 7", "2 2 ~8 8", "3 3 ~9 9"}},
        {0, {"1 ~1 1 7", "2 ~2 2 8", "3 ~3 3 9"}},
    };
    // clang-format on
    for (const Case& k : cases) {
        auto s = makeState({"1 1 7", "2 2 8", "3 3 9"}, 2);
        CollectingReporter rep;
        splitChannelBySignal(*s, rep, k.boundary);
        EXPECT_EQ(s->table.nChan, 3);
        EXPECT_EQ(s->table.lastChan, 3);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(rowText(s->table, r, 3), k.rows[std::size_t(r - 1)]);
    }
    // With nChan at 20 there is no channel left for the split, so nothing changes and one message
    // is reported.
    auto full = makeState({"1 1"}, 1);
    full->table.nChan = 20;
    CollectingReporter rep;
    const Effects e = splitChannelBySignal(*full, rep, 0);
    EXPECT_EQ(full->table.nChan, 20);
    EXPECT_FALSE(e.picture);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0], "no free channel for the split");
}

// The split channel is a loaded channel: a save writes its rows, a sort
// moves its values with their rows, and hidden loaded channels above it
// move up instead of being overwritten.
TEST(Transforms, SplitChannelIsSavedSortedAndShiftsHiddenChannels) {
    test::TempDir dir;
    // For both boundaries, one in the middle and one below every value, the saved file has one
    // line per row.
    for (Extended boundary : {Extended(1.5), Extended(0)}) {
        auto s = makeState({"1 1", "2 2", "3 3"}, 1);
        CollectingReporter rep;
        splitChannelBySignal(*s, rep, boundary);
        const std::string name = dir.file("split.dat");
        saveDataAs(*s, rep, name);
        std::ifstream in(name);
        int lines = 0;
        for (std::string l; std::getline(in, l);) ++lines;
        EXPECT_EQ(lines, 3) << "boundary " << double(boundary);
    }

    auto s = makeState({"1 1", "2 2", "3 3"}, 1);
    CollectingReporter rep;
    splitChannelBySignal(*s, rep, 1.5);
    // After the split, the rows are re-sorted by the negated times, and each row's pair of split
    // cells travels with it.
    negateTime(*s);  // sorts the rows by the new times
    EXPECT_EQ(rowText(s->table, 1, 2), "-3 ~3 3");
    EXPECT_EQ(rowText(s->table, 2, 2), "-2 ~2 2");
    EXPECT_EQ(rowText(s->table, 3, 2), "-1 1 ~0");

    // With one channel shown and channels 2 and 3 loaded but hidden, the split takes channel 2 and
    // pushes 5 and 9 to channels 3 and 4.
    auto hidden = makeState({"1 1 5 9"}, 3);
    hidden->table.nChan = 1;  // channels 2 and 3 loaded but not shown
    splitChannelBySignal(*hidden, rep, 0);
    EXPECT_EQ(hidden->table.nChan, 2);
    EXPECT_EQ(hidden->table.lastChan, 4);
    EXPECT_EQ(rowText(hidden->table, 1, 4), "1 ~1 1 5 9");
}

TEST(Transforms, LinearTransformDialogAndTheOldValueInBothTerms) {
    auto s = makeState({"1 2 10", "2 3 20"}, 2);
    LinearTransformFields f;
    // The dialog is given ',' as a decimal comma although '.' is the separator; the accepted
    // parameters rewrite the field to "1.5".
    f.edit1 = "1,5";
    f.edit2 = "2";
    f.edit3 = "3";
    f.edit4 = "1";  // k = T = the current channel 1
    auto p = acceptLinearTransform(f, '.');
    ASSERT_TRUE(p);
    EXPECT_EQ(f.edit1, "1.5");
    linearTransform(*s, *p);
    // The result is 2·y + 1.5 + 3·y with y the old value, so both terms use the value from before
    // the edit: row 1 gives 4 + 1.5 + 6 = 11.5.
    EXPECT_EQ(s->table.obs(1, 1), 2 * 2 + 1.5L + 3 * 2);
    EXPECT_EQ(s->table.obs(2, 1), 2 * 3 + 1.5L + 3 * 3);

    // Channel 21 is out of range, so the dialog is refused with a reason; a non-number in another
    // field is refused too.
    f.edit4 = "21";
    std::string why;
    EXPECT_FALSE(acceptLinearTransform(f, '.', &why));
    EXPECT_FALSE(why.empty());
    f.edit4 = "2";
    f.edit2 = "x";
    EXPECT_FALSE(acceptLinearTransform(f, '.'));

    LinearTransformFields g;
    g.setCheckBox2(true);  // checking the channel box unchecks "all points"
    EXPECT_FALSE(g.checkBox1);
    g.edit3 = "1";
    g.edit4 = "0";
    s->table.curRow = 2;
    // Channel field "0" selects the time column. The cursor-row limit leaves row 1 at 11.5 and
    // adds t = 2 to row 2's 16.5.
    linearTransform(*s, *acceptLinearTransform(g, '.'));
    EXPECT_EQ(s->table.obs(1, 1), 11.5L);
    EXPECT_EQ(s->table.obs(2, 1), 16.5L + 2);  // y + t, in the cursor row only
}

TEST(Transforms, MarksAndSigmaFilter) {
    auto s = makeState({"1 1 0.1 2 0.5 3", "2 1 0.9 2 0.2 3"}, 5);
    // The mark flags are indexed by channel.
    s->table.chanUnmarked = {};
    markAll(*s);
    invertMarks(*s);
    EXPECT_EQ(s->table.chanUnmarked[1], 1);
    unmarkAll(*s);
    // unmarkAll reaches only the five loaded channels; index 6 keeps its 0.
    EXPECT_EQ(s->table.chanUnmarked[5], 1);
    EXPECT_EQ(s->table.chanUnmarked[6], 0);

    // Every second column is read as the error of the one before it, leaving three value channels.
    setErrorColumns(*s, true);  // 3 channels; the third has the added zero errors
    // The decimal comma in the limit is accepted. A point is removed when its error is below 0.5;
    // channel 3's errors are all 0, so both of its points go.
    sigmaFilter(*s, "0,5");
    EXPECT_EQ(s->table.present(1, 1), 0);  // 0.1 < 0.5
    EXPECT_EQ(s->table.present(2, 1), 1);
    EXPECT_EQ(s->table.present(1, 2), 1);  // equal to the limit keeps its point
    EXPECT_EQ(s->table.present(2, 2), 0);
    EXPECT_EQ(s->table.present(1, 3), 0);
    // A limit that is not a number leaves every point as it was.
    sigmaFilter(*s, "nonsense");
    EXPECT_EQ(s->table.present(2, 1), 1);
}

}  // namespace
}  // namespace zyt
