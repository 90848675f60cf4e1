/*
 * Tests the summary dialogs' input checks and the commands built on them. These commands switch
 * the running-mean and line-fit overlays, store their parameters in the settings file, and write
 * histogram and line files. The Commands fixture makes 20 rows at steps of 0.01 in channel 1, with
 * the settings path inside a temporary folder. File text is checked through linesOf, which splits
 * on CR LF, and numbersOf, which reads the blank-separated numbers of one line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "reduction/Summaries.h"
#include "support/TableFixture.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::kAbsent;
using test::readFile;
using test::Row;
using test::stateWith;
using test::TempDir;

// A final piece without CR LF is kept with "<no CR LF>" appended, so a missing terminator shows up
// in line counts and comparisons instead of passing unnoticed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Reading stops at the first token that is not a number.
std::vector<double> numbersOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The point count must be an integer of at least 2, and the interval must be above 0. An accepted
// interval is rewritten with the separator sep: "0,25" with '.' becomes "0.25" and "0.5" with ','
// becomes "0,5". A rejected one stays as typed and why is filled.
TEST(SummaryDialogs, RunningMeanFields) {
    struct Case {
        const char* points;
        const char* interval;
        char sep;
        bool ok;
        int n;
        double gap;
        const char* intervalAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"8", "1", '.', true, 8, 1, "1"},
        {"8", "0,25", '.', true, 8, 0.25, "0.25"},
        {"12", "0.5", ',', true, 12, 0.5, "0,5"},
        {" 2", "3e-2", '.', true, 2, 0.03, "3e-2"},
        {"1", "1", '.', false, 0, 0, "1"},
        {"8", "0", '.', false, 0, 0, "0"},
        {"8", "-1", '.', false, 0, 0, "-1"},
        {"8.5", "1", '.', false, 0, 0, "1"},
        {"x", "1", '.', false, 0, 0, "1"},
        {"8", "", '.', false, 0, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string interval = c.interval;
        std::string why;
        const auto p = acceptRunningMean(c.points, interval, c.sep, &why);
        EXPECT_EQ(p.has_value(), c.ok) << c.points << " " << c.interval;
        EXPECT_EQ(interval, c.intervalAfter);
        EXPECT_EQ(why.empty(), c.ok) << why;
        if (p) {
            EXPECT_EQ(p->n, c.n);
            // Kept with double precision.
            EXPECT_EQ(p->maxGap, Extended(c.gap)) << c.interval;
        }
    }
}

// Only positive whole numbers are accepted, with a leading blank allowed; zero, negatives,
// fractions and empty text give no value.
TEST(SummaryDialogs, NumberOfIntervals) {
    struct Case {
        const char* text;
        std::optional<int> n;
    };
    const Case cases[] = {{"90", 90}, {" 7", 7}, {"0", {}}, {"-3", {}}, {"2.5", {}}, {"", {}}};
    for (const Case& c : cases) EXPECT_EQ(acceptIntervals(c.text), c.n) << c.text;
}

// Values are 5 + 0.1*i + 0.02*(i%3), with running means of up to 8 points and a maximum gap of
// 0.5.
struct Commands : ::testing::Test {
    TempDir dir;
    std::unique_ptr<State> s;
    void SetUp() override {
        std::vector<Row> rows;
        for (int i = 0; i < 20; ++i) rows.push_back({0.01 * i, 5 + 0.1 * i + 0.02 * (i % 3)});
        s = stateWith(rows);
        s->table.settingsPath = dir.file("zyt.ini");
        s->red.runMeanN = 8;
        s->red.runMeanMaxGap = 0.5L;
    }
    // The third line of the settings file: runMeanN and runMeanMaxGap.
    std::vector<double> settingsLine(int k) {
        // k counts settings lines from 1.
        return numbersOf(linesOf(readFile(dir.file("zyt.ini")))[std::size_t(k - 1)]);
    }
};

TEST_F(Commands, MeanHistogramAsksSwitchesOnAndWritesTheSettings) {
    int asked = 0;
    auto ok = [&]() -> std::optional<RunningMeanParams> {
        ++asked;
        EXPECT_EQ(s->fields["TForm18.Edit1"], "8");  // filled before showing
        EXPECT_EQ(s->fields["TForm18.Edit2"], "0.5");
        return RunningMeanParams{5, 2};
    };
    EXPECT_TRUE(meanHistogramCommand(*s, ok).picture);
    EXPECT_TRUE(s->summaries.runMeanOn);
    EXPECT_EQ(s->red.runMeanN, 5);
    EXPECT_EQ(settingsLine(3), (std::vector<double>{5, 2}));

    // On: the item switches the overlay off without asking.
    meanHistogramCommand(*s, ok);
    EXPECT_FALSE(s->summaries.runMeanOn);
    EXPECT_EQ(asked, 1);

    // Cancel leaves it off and the parameters as they were; the settings
    // are written all the same.
    std::filesystem::remove(dir.file("zyt.ini"));
    meanHistogramCommand(*s, [] { return std::optional<RunningMeanParams>(); });
    EXPECT_FALSE(s->summaries.runMeanOn);
    EXPECT_EQ(s->red.runMeanN, 5);
    EXPECT_TRUE(std::filesystem::exists(dir.file("zyt.ini")));
}

TEST_F(Commands, LineIntervalAsksForTheNumber) {
    lineIntervalCommand(*s, [] { return std::optional<int>(12); });
    EXPECT_TRUE(s->summaries.lineFitsOn);
    EXPECT_EQ(s->red.nIntervals, 12);
    EXPECT_EQ(settingsLine(4), (std::vector<double>{12}));
    EXPECT_EQ(intervalsFieldText(*s), "90");  // the dialog keeps its own text
    lineIntervalCommand(*s, [] { return std::optional<int>(); });
    EXPECT_FALSE(s->summaries.lineFitsOn);
}

// Nothing is written while the overlay is off. Each line has five 23-character fields separated by
// single blanks: 5*23 + 4 = 119 characters. The fields are mid time, mean, error of the mean,
// sigma and span.
TEST_F(Commands, HistogramFileHoldsTheGroupsOfChannelOne) {
    const std::string name = dir.file("hist.dat");
    EXPECT_FALSE(saveHistogramCommand(*s, name));  // the overlay is off
    EXPECT_FALSE(std::filesystem::exists(name));
    s->summaries.runMeanOn = true;
    ASSERT_TRUE(saveHistogramCommand(*s, name));
    const auto lines = linesOf(readFile(name));
    ASSERT_EQ(lines.size(), 3u);  // 8, 8 and 4 points
    // The first character holds the sign, a blank for positive numbers.
    const std::regex e23("[ -]\\d\\.\\d{14}E[+-]\\d{4}");
    const int firsts[3] = {0, 8, 16}, counts[3] = {8, 8, 4};
    for (int k = 0; k < 3; ++k) {
        const std::string& l = lines[std::size_t(k)];
        ASSERT_EQ(l.size(), 5u * 23 + 4) << l;
        for (int f = 0; f < 5; ++f) {
            // Field f starts at 24*f: 23 characters plus one blank.
            EXPECT_TRUE(std::regex_match(l.substr(std::size_t(f) * 24, 23), e23)) << l;
            if (f < 4) {
                EXPECT_EQ(l[std::size_t(f) * 24 + 23], ' ');
            }
        }
        const auto v = numbersOf(l);
        double sum = 0, ss = 0;
        const int n = counts[k];
        for (int i = firsts[k]; i < firsts[k] + n; ++i) sum += 5 + 0.1 * i + 0.02 * (i % 3);
        const double mean = sum / n;
        for (int i = firsts[k]; i < firsts[k] + n; ++i) {
            const double d = 5 + 0.1 * i + 0.02 * (i % 3) - mean;
            ss += d * d;
        }
        const double t0 = 0.01 * firsts[k], t1 = 0.01 * (firsts[k] + n - 1);
        EXPECT_NEAR(v[0], (t0 + t1) / 2, 1e-13);
        EXPECT_NEAR(v[1], mean, 1e-13);
        EXPECT_NEAR(v[2], std::sqrt(ss / (n - 1) / n), 1e-13);
        EXPECT_NEAR(v[3], std::sqrt(ss / (n - 1)), 1e-13);
        EXPECT_NEAR(v[4], t1 - t0, 1e-13);
    }
}

// A count of 0 is replaced by 90 and kept. Over times 0 to 67.5 each interval is 0.75 wide and
// holds three rows at 0.25 steps. On y = 1 + 2t the fields are: mid time, value at the mid, a
// third field near 0, values at the upper and lower bounds, slope 2, and count 3.
TEST_F(Commands, LineFileUsesNinetyIntervalsForZeroAndKeepsIt) {
    // 271 rows over 0..67.5: three rows in each of 90 intervals (the times
    // and bounds are exact binary fractions).
    std::vector<Row> rows;
    for (int i = 0; i <= 270; ++i) rows.push_back({0.25 * i, 1 + 2 * (0.25 * i)});
    s = stateWith(rows);
    s->red.nIntervals = 0;
    s->summaries.lineFitsOn = true;
    const std::string name = dir.file("line.dat");
    ASSERT_TRUE(saveLineCommand(*s, name));
    EXPECT_EQ(s->red.nIntervals, 90);
    const auto lines = linesOf(readFile(name));
    ASSERT_EQ(lines.size(), 90u);
    const std::regex layout("([ -]\\d\\.\\d{14}E[+-]\\d{4} ){6}\\d+");
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_TRUE(std::regex_match(lines[k], layout)) << lines[k];
        const auto v = numbersOf(lines[k]);
        const double lo = 0.75 * double(k), hi = 0.75 * double(k + 1), mid = (lo + hi) / 2;
        EXPECT_NEAR(v[0], mid, 1e-12);
        EXPECT_NEAR(v[1], 1 + 2 * mid, 1e-12);  // on the line y = 1 + 2t
        EXPECT_NEAR(v[2], 0, 1e-11);
        EXPECT_NEAR(v[3], 1 + 2 * hi, 1e-12);
        EXPECT_NEAR(v[4], 1 + 2 * lo, 1e-12);
        EXPECT_NEAR(v[5], 2, 1e-9);
        EXPECT_EQ(v[6], 3);
    }
}

// The NaN in row 10 drops the second histogram group, rows 9-16, so the file's second line is the
// third group at times 0.16-0.19. Of the four intervals, the one with rows 6-10 is dropped,
// leaving three lines with no "nan" text.
TEST_F(Commands, GroupsAndIntervalsHoldingANonNumberAreLeftOutOfTheFiles) {
    s->table.obs(10, 1) = NAN;  // in the second group of 8
    s->summaries.runMeanOn = s->summaries.lineFitsOn = true;
    s->red.nIntervals = 4;  // rows 1-5, 6-10, 11-15, 16-19 (row 20 ends the range)
    ASSERT_TRUE(saveHistogramCommand(*s, dir.file("h.dat")));
    ASSERT_TRUE(saveLineCommand(*s, dir.file("l.dat")));
    const auto groups = linesOf(readFile(dir.file("h.dat")));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_NEAR(numbersOf(groups[1])[0], (0.16 + 0.19) / 2, 1e-13);  // the third group
    const auto lines = linesOf(readFile(dir.file("l.dat")));
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
}

// Writing into a missing folder throws an IoError whose text names the file, and the folder is not
// created.
TEST_F(Commands, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    s->summaries.runMeanOn = true;
    const std::string name = dir.file("no-such-folder/hist.dat");
    try {
        saveHistogramCommand(*s, name);
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("hist.dat"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

}  // namespace
}  // namespace zyt
