/*
 * Tests the reader behind openCommand, addDataCommand, addChannelCommand and reloadCommand through
 * a Fixture that owns a temporary folder, a fresh State and a reporter that collects messages.
 * Rows and channels count from 1, and column 0 holds the time. Fixture::row turns a row into text
 * with '-' for an absent cell, so each case compares one string per row. The cases pin which lines
 * become rows, how numbers split, sorting and joining by time, companion .log flags, and the
 * limits on channels, rows and magnitude.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Errors.h"
#include "io/DataReader.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::TempDir;

struct Fixture {
    TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;
    Table& t() { return s->table; }
    bool open(std::vector<std::string> names) { return openCommand(*s, rep, names); }
    // Cell text: "-" absent, else the value with %.6Lg.
    std::string cell(int r, int c) {
        // A zero in present(r, c) marks the cell absent, whatever obs holds.
        if (!t().present(r, c)) return "-";
        char buf[40];
        // Six significant digits let a value such as 1.2 print as "1.2" without binary noise.
        std::snprintf(buf, sizeof buf, "%.6Lg", t().obs(r, c));
        return buf;
    }
    std::string row(int r) {
        // The time column is never checked for presence and gets eight significant digits.
        std::string out = cell0(r);
        for (int c = 1; c <= t().nChan; ++c) out += " " + cell(r, c);
        return out;
    }
    std::string cell0(int r) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.8Lg", t().obs(r, 0));
        return buf;
    }
};

// In "1 1,234.5" a comma is a decimal point, so a second separator starts a new number: 1,234
// reads as 1.234 and .5 as 0.5. In "3 12.5e 4" the dangling exponent ends the line, so 4 is not
// read.
TEST(Reader, OneLineCases) {
    // clang-format off
    struct Case {
        const char* text;
        std::vector<std::string> rows;  // time and channels 1..nChan
    } cases[] = {
        {"5.5 1.2 r 1.3\n", {"5.5 1.2 - 1.3"}},
        {"5.5 r1.3\n", {"5.5 - 1.3"}},
        {"5,5 1,2\n", {"5.5 1.2"}},
        {"1 1,234.5\n", {"1 1.234 0.5"}},
        {"   7 1\n\t8 2\n", {"7 1"}},             // leading blanks: data; a TAB first: skipped
        {"3 12.5e 4\n", {"3 12.5"}},
        {"e5 1\n# c\nEND\n2 3\n", {"2 3"}},       // letters start no data line
        {"1\t2\t3\r\n", {"1 2 3"}},               // TABs are blanks for Open, CR LF ends lines
        {"2 4\n1 3\n", {"1 3", "2 4"}},            // sorted by time
        {"1 2\n\x1a" "5 6\n", {"1 2"}},          // Ctrl+Z ends the file
        {"9\n8\n7\n", {"1 9", "2 8", "3 7"}},     // one column: values at times 1..m
        {"1 2\n-\n", {"1 2"}},                     // a line that gives no time is dropped
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case gets its own Fixture, and so a fresh folder and State.
        Fixture f;
        ASSERT_TRUE(f.open({f.dir.write("a.dat", c.text)}));
        ASSERT_EQ(f.t().nRows, int(c.rows.size())) << c.text;
        for (int r = 1; r <= f.t().nRows; ++r)
            EXPECT_EQ(f.row(r), c.rows[std::size_t(r - 1)]) << c.text;
        // After any open the current row is 1, and nChan equals lastChan.
        EXPECT_EQ(f.t().curRow, 1);
        EXPECT_EQ(f.t().nChan, f.t().lastChan);
    }
}

TEST(Reader, OpenSetsNamesFlagsAndTimeWindow) {
    Fixture f;
    const std::string name = f.dir.write("stars.dat", "2 1 2\n1 3 4\n");
    // A comparison channel of 5 is more than the two channels read and comes back as 2.
    f.s->red.compChan = 5;
    ASSERT_TRUE(f.open({name}));
    const Table& t = f.t();
    EXPECT_EQ(t.dataFileName, name);
    EXPECT_EQ(t.settingsPath, f.dir.file("zyt.ini"));
    // The bang file name is the data file name with its last character replaced by '!', so
    // stars.dat gives stars.da!.
    EXPECT_EQ(t.bangFileName, name.substr(0, name.size() - 1) + "!");
    EXPECT_EQ(t.chanUnmarked[1], 0);
    EXPECT_EQ(t.chanUnmarked[2], 1);
    EXPECT_EQ(t.magMode, 1);
    EXPECT_EQ(f.s->red.compChan, 2);
    // After sorting, the times run from 1 to 2, so the view window spans 1.
    EXPECT_EQ(f.s->view.xLeft, 1);
    EXPECT_EQ(f.s->view.xRight, 2);
    EXPECT_EQ(f.s->view.xSpan, 1);
    EXPECT_EQ(f.s->appTitle, "stars.dat");
    EXPECT_EQ(f.s->caption, "Zyt v1.907.151108_QX " + name + " original data magnitude ");
    EXPECT_EQ(f.s->menu.redSetCompCaption, "&Set Comparison (m_2=0.00)");
}

// An empty name list counts as a cancel: open returns false, the table of the earlier open stays,
// compMag goes back to 0 and the data file name is cleared.
TEST(Reader, CancelledOpenResetsComparisonButKeepsTable) {
    Fixture f;
    ASSERT_TRUE(f.open({f.dir.write("a.dat", "1 2\n")}));
    f.s->red.compMag = 3;
    EXPECT_FALSE(f.open({}));
    EXPECT_EQ(f.t().nRows, 1);
    EXPECT_EQ(f.s->red.compChan, 2);
    EXPECT_EQ(f.s->red.compMag, 0);
    EXPECT_EQ(f.t().dataFileName, "");
}

// Rows with equal times share one row, and b's two channels follow a's one, making 3. A time found
// in only one file leaves the other file's channels absent.
TEST(Reader, TwoFilesJoinOnEqualTimes) {
    Fixture f;
    const auto a = f.dir.write("a.dat", "1 10\n2 20\n");
    const auto b = f.dir.write("b.dat", "1 11 12\n3 33 34\n");
    ASSERT_TRUE(f.open({a, b}));
    ASSERT_EQ(f.t().nChan, 3);
    ASSERT_EQ(f.t().nRows, 3);
    EXPECT_EQ(f.row(1), "1 10 11 12");
    EXPECT_EQ(f.row(2), "2 20 - -");
    EXPECT_EQ(f.row(3), "3 - 33 34");
}

// A one-column file given to addChannelCommand fills rows 1, 2, 3 in order, and the third value
// makes a new row at time 3 with channel 1 absent.
TEST(Reader, AddNewChannelWithMoreValuesThanRows) {
    Fixture f;
    ASSERT_TRUE(f.open({f.dir.write("a.dat", "1 10\n2 20\n")}));
    ASSERT_TRUE(addChannelCommand(*f.s, f.rep, f.dir.write("c.dat", "7\n8\n9\n")));
    ASSERT_EQ(f.t().nRows, 3);
    EXPECT_EQ(f.row(1), "1 10 7");
    EXPECT_EQ(f.row(2), "2 20 8");
    EXPECT_EQ(f.row(3), "3 - 9");
}

// Unlike Open, adding data stops reading a line at a TAB, so "3 30\t31" keeps only 30. The added
// name is appended to addedFilesText with a leading blank and put first in fileList.
TEST(Reader, AddDataAppendsRowsAndStopsAtTabs) {
    Fixture f;
    ASSERT_TRUE(f.open({f.dir.write("a.dat", "1 10 11\n")}));
    const auto more = f.dir.write("m.dat", "2 20 21\n3 30\t31\n");
    ASSERT_TRUE(addDataCommand(*f.s, f.rep, {more}));
    ASSERT_EQ(f.t().nRows, 3);
    EXPECT_EQ(f.row(2), "2 20 21");
    EXPECT_EQ(f.row(3), "3 30 -");
    EXPECT_EQ(f.t().addedFilesText, " " + more);
    ASSERT_TRUE(f.t().fileList);
    EXPECT_EQ(f.t().fileList->front(), more);
}

// Flags go row by row, one per channel: "10" covers row 1 and blanks its 99.9999, "11" covers row
// 2. Row 3 has no flag left and stays as read.
TEST(Reader, CompanionTakesAwayFlagsFromItsBeginning) {
    Fixture f;
    const auto name = f.dir.write("a.dat", "1 10 99.9999\n2 20 21\n3 30 31\n");
    f.dir.write("a.dat.log", "1011");  // ends before the last row
    ASSERT_TRUE(f.open({name}));
    EXPECT_EQ(f.row(1), "1 10 -");
    EXPECT_EQ(f.row(2), "2 20 21");
    EXPECT_EQ(f.row(3), "3 30 31");
}

// Each file's rows take their flags from that file's own companion, and
// none when it has none: the main file's companion never blanks (and the
// merge never drops) the rows of another file.
TEST(Reader, EveryFileTakesFlagsFromItsOwnCompanion) {
    Fixture f;
    const auto a = f.dir.write("a.dat", "1 10\n2 20\n");
    // With one channel per row, "01" blanks channel 1 of row 1 only.
    f.dir.write("a.dat.log", "01");
    const auto b = f.dir.write("b.dat", "1 11\n2 21\n");
    ASSERT_TRUE(f.open({a, b}));
    ASSERT_EQ(f.t().nRows, 2);
    EXPECT_EQ(f.row(1), "1 - 11");
    EXPECT_EQ(f.row(2), "2 20 21");

    const auto more = f.dir.write("more.dat", "3 30 31\n4 40 41\n");
    ASSERT_TRUE(addDataCommand(*f.s, f.rep, {more}));
    EXPECT_EQ(f.row(3), "3 30 31");
    EXPECT_EQ(f.row(4), "4 40 41");

    const auto c = f.dir.write("c.dat", "1 5\n2 6\n3 7\n4 8\n");
    // c.dat has one channel, so "1011" gives one flag per row and blanks only row 2 of the new
    // channel.
    f.dir.write("c.dat.log", "1011");
    f.s->table.fileList = std::vector<std::string>{a};
    ASSERT_TRUE(addChannelCommand(*f.s, f.rep, c));
    EXPECT_EQ(f.row(1), "1 - 11 5");
    EXPECT_EQ(f.row(2), "2 20 21 -");
    EXPECT_EQ(f.row(4), "4 40 41 8");
}

// A number too large for the value type is never stored: as a value it
// reads as absent, as a time its line is not read; one message names the
// first such line.
TEST(Reader, NumbersTooLargeToHoldNeverEnterTheTable) {
    Fixture f;
    const auto name = f.dir.write("big.dat", "1 2 3\n2 1e5000 4\n1e6000 5 6\n3 -1e9999 7\n");
    ASSERT_TRUE(f.open({name}));
    ASSERT_EQ(f.t().nRows, 3);
    EXPECT_EQ(f.row(1), "1 2 3");
    EXPECT_EQ(f.row(2), "2 - 4");
    EXPECT_EQ(f.row(3), "3 - 7");
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_NE(f.rep.messages[0].find(name + "\", line 2"), std::string::npos) << f.rep.messages[0];
}

// Of 25 values only channels 1..20 are kept, and the message names both the file and the limit.
TEST(Reader, LimitsOfTheTableGiveAMessageAndKeepWhatFits) {
    Fixture f;
    std::string wide = "1";
    for (int c = 1; c <= 25; ++c) wide += " " + std::to_string(c);
    const auto name = f.dir.write("wide.dat", wide + "\n");
    ASSERT_TRUE(f.open({name}));
    EXPECT_EQ(f.t().lastChan, 20);
    EXPECT_EQ(f.cell(1, 20), "20");
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_NE(f.rep.messages[0].find(name), std::string::npos);
    EXPECT_NE(f.rep.messages[0].find("20"), std::string::npos);
}

TEST(Reader, StopsAtTheRowCapacity) {
    Fixture f;
    std::string text;
    // Each "1 2\n" line is 4 characters, so reserving 8 per line avoids regrowing the string.
    text.reserve(8 * std::size_t(kRowCapacity));
    for (int i = 0; i < kRowCapacity + 5; ++i) text += "1 2\n";
    const auto name = f.dir.write("big.dat", text);
    ASSERT_TRUE(f.open({name}));
    EXPECT_EQ(f.t().nRows, kRowCapacity);
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_NE(f.rep.messages[0].find("1000001"), std::string::npos);
}

// A missing file throws IoError naming the path; open does not return false.
TEST(Reader, MissingFileIsAnErrorNamingIt) {
    Fixture f;
    const std::string name = f.dir.file("nothere.dat");
    try {
        f.open({name});
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
    }
}

// Reload reads the file list from disk again, so the hand-made change to present(1, 1) is lost and
// the new second row appears.
TEST(Reader, ReloadReadsTheListAgain) {
    Fixture f;
    const auto name = f.dir.write("a.dat", "1 10\n");
    ASSERT_TRUE(f.open({name}));
    f.t().present(1, 1) = 0;
    f.dir.write("a.dat", "1 10\n2 20\n");
    ASSERT_TRUE(reloadCommand(*f.s, f.rep));
    EXPECT_EQ(f.t().nRows, 2);
    EXPECT_EQ(f.row(1), "1 10");
    EXPECT_EQ(f.s->openAsk, 0);
}

}  // namespace
}  // namespace zyt
