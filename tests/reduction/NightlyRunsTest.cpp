#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Reporter.h"
#include "core/State.h"
#include "reduction/NightlyRuns.h"
#include "support/InFolder.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;

struct Row {
    Extended t, y;
    bool present = true;
};

// A table of channel 1 (and an empty channel 2) whose data file is star.dat.
std::unique_ptr<State> tableOf(const std::vector<Row>& rows) {
    auto s = std::make_unique<State>();
    Table& t = s->table;
    int r = 0;
    for (const Row& row : rows) {
        ++r;
        t.obs(r, kTimeCol) = row.t;
        t.obs(r, 1) = row.y;
        t.present(r, 1) = row.present;
        t.noteRowUsed(r);
    }
    t.nRows = r;
    t.nChan = t.lastChan = 2;
    t.curChan = 1;
    t.dataFileName = "star.dat";
    t.fileList = std::vector<std::string>{"star.dat"};
    return s;
}

using test::InFolder;

// Four runs: three points with a deleted one between (0.5 exactly from its
// present neighbour), then single points. Every file, byte by byte.
TEST_F(InFolder, FilesOfFourRuns) {
    auto s = tableOf({{53000.625L, 10},
                      {53000.75L, 10.5L},
                      {53001.0L, 99, false},
                      {53001.25L, 11},
                      {53001.875L, 12},
                      {53003.5L, 13},
                      {53005.25L, 14.25L}});
    CollectingReporter rep;
    EXPECT_EQ(nightlyMean(*s, rep, "V"), 4);
    // Durations 0.625, 0, 0, 0 plus the minimal gaps 0.125, 1.625, 1.75 and
    // 0 for the last single point.
    EXPECT_EQ(rep.messages,
              std::vector<std::string>{
                  "Column 1 is splitted into 4 nightly runs\nTotal duration=4.125 days=99 hours"});
    EXPECT_EQ(readFile("dir.31"), "53000V\r\n53001V\r\n53003V\r\n53005V\r\n");
    EXPECT_EQ(readFile("53000V.dat"),
              "53000.62500 10.0000\r\n53000.75000 10.5000\r\n53001.25000 11.0000\r\n");
    EXPECT_EQ(readFile("53001V.dat"), "53001.87500 12.0000\r\n");
    EXPECT_EQ(readFile("53005V.dat"), "53005.25000 14.2500\r\n");
    // The gap of the first run is 0.125 d = 10800 s, a number too wide for
    // its five places: a blank keeps it apart.
    EXPECT_EQ(
        readFile("tab_V.obs"),
        "53000V    3 53000.62500 53001.25000  0.62500 10.000 11.000 10.500  0.289  0.500 10800\r\n"
        "53001V    1 53001.87500 53001.87500  0.00000 12.000 12.000 12.000  0.000  0.000 140400\r\n"
        "53003V    1 53003.50000 53003.50000  0.00000 13.000 13.000 13.000  0.000  0.000 151200\r\n"
        "53005V    1 53005.25000 53005.25000  0.00000 14.250 14.250 14.250  0.000  0.000    0\r\n");
    EXPECT_EQ(readFile("tab_V.dat"),
              " 53000.87500 10.5000  0.2887\r\n"
              " 53001.87500 12.0000  0.0000\r\n"
              " 53003.50000 13.0000  0.0000\r\n"
              " 53005.25000 14.2500  0.0000\r\n");
    EXPECT_EQ(readFile("table.obs"),
              "53000V 0.62500\r\n53001V 0.00000\r\n53003V 0.00000\r\n53005V 0.00000\r\n");

    // With "jd=trunc(T0-0.5)" the run starting at 53005.25 belongs to 53004.
    toggleJd05(*s);
    EXPECT_TRUE(s->nightly.jd05);
    nightlyMean(*s, rep, "V");
    EXPECT_EQ(readFile("dir.31"), "53000V\r\n53001V\r\n53003V\r\n53004V\r\n");
}

// clang-format off
struct SplitCase {
    const char* name;
    std::vector<Row> rows;
    const char* dir;  // the names of the runs
};
const SplitCase kSplits[] = {
    {"0.5 apart: one run",         {{100, 1}, {100.5L, 2}},                   "100V\r\n"},
    {"0.5000001 apart: two runs",  {{100, 1}, {100.5000001L, 2}},             "100V\r\n100V\r\n"},
    {"a deleted point between",    {{100, 1}, {100.25L, 7, false}, {100.5L, 2}}, "100V\r\n"},
    {"the neighbours too far",     {{100, 1}, {100.3L, 7, false}, {100.6L, 2}},  "100V\r\n100V\r\n"},
    {"names from the first point", {{53000.3L, 1}, {53000.6L, 2}, {53001.6L, 3}}, "53000V\r\n53001V\r\n"},
    {"no point at all",            {{1, 1, false}},                          ""},
};
// clang-format on

TEST_F(InFolder, RunsSplitWhereNeighboursAreMoreThanHalfADayApart) {
    for (const SplitCase& c : kSplits) {
        auto s = tableOf(c.rows);
        CollectingReporter rep;
        nightlyMean(*s, rep, "V");
        EXPECT_EQ(readFile("dir.31"), c.dir) << c.name;
    }
}

TEST(NightlyNames, DialogDefaultsAndBaseNames) {
    EXPECT_EQ(defaultRunName(1), "V");
    EXPECT_EQ(defaultRunName(2), "R");
    EXPECT_EQ(defaultRunName(5), "VR");
    EXPECT_EQ(defaultRunName(3), "_3");
    EXPECT_EQ(runBaseName(53000.3L, false, "V"), "53000V");
    EXPECT_EQ(runBaseName(53000.3L, true, "V"), "52999V");
    EXPECT_EQ(runBaseName(53000.6L, true, "V"), "53000V");
}

// An empty channel: empty files and no run; full Julian dates and a value
// of eight characters stay apart in the run file.
TEST_F(InFolder, EmptyChannelAndWideNumbers) {
    auto s = tableOf({{2453000.12345L, -12.3456L}, {2453000.125L, -12.5L}});
    s->table.curChan = 2;
    CollectingReporter rep;
    EXPECT_EQ(nightlyMean(*s, rep, defaultRunName(2)), 0);
    EXPECT_EQ(rep.messages.back(),
              "Column 2 is splitted into 0 nightly runs\nTotal duration=0 days=0 hours");
    for (const char* f : {"dir.32", "tab_R.obs", "tab_R.dat", "table.obs"})
        EXPECT_EQ(readFile(f), "") << f;

    s->table.curChan = 1;
    nightlyMean(*s, rep, "V");
    EXPECT_EQ(readFile("2453000V.dat"), "2453000.12345 -12.3456\r\n2453000.12500 -12.5000\r\n");
    EXPECT_EQ(readFile("tab_V.obs").substr(0, 42), "2453000V    2 2453000.12345 2453000.12500 ");
}

TEST_F(InFolder, RunNameWithAFolderIsRefused) {
    auto s = tableOf({{1, 1}});
    CollectingReporter rep;
    EXPECT_THROW(nightlyMean(*s, rep, "../V"), std::exception);
    EXPECT_FALSE(test::exists("dir.31"));
}

// Channel means: star.dat gives star_channel.dat; a channel of one point
// has only its number and count.
TEST_F(InFolder, ChannelMeanLines) {
    auto s = tableOf({{10, 1}, {11, 2}, {12, 3}, {13, 4}});
    s->table.obs(2, 2) = 7;
    s->table.present(2, 2) = 1;
    EXPECT_EQ(channelMean(*s), "star_channel.dat");
    // mean 2.5, sum of squares 5: sd sqrt(5/3) = 1.29099, error 0.64550.
    EXPECT_EQ(readFile("star_channel.dat"),
              " 1   2.5000  0.6455  1.2910    11.50000 4\r\n"
              " 2   0.0000  0.0000  0.0000     0.00000 1\r\n");
}

}  // namespace
}  // namespace zyt
