/*
 * Tests the writer: saveDataAs, saveCurrentChannel and splitIntoFiles write fixed-width text with
 * CR LF line ends, plus the .log and .lov companions, and files are read back through openCommand
 * to check that deleted values stay absent. Fixture::open writes a file into a temporary folder
 * and opens it. Other cases pin output names, that a cancelled or failed save leaves the table and
 * the old file alone, and how value/error column pairs are packed and unpacked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/Errors.h"
#include "io/DataReader.h"
#include "io/DataWriter.h"
#include "io/Settings.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

struct Fixture {
    TempDir dir;
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;
    Table& t() { return s->table; }
    // ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed open.
    void open(const std::string& name, const std::string& text) {
        ASSERT_TRUE(openCommand(*s, rep, {dir.write(name, text)}));
    }
};

// The name "b" gets ".dat". The deleted cell is written as "r", and both companions hold one flag
// per cell row by row: 1,0,1 for row 1 and 1,1,1 for row 2.
TEST(Writer, DeletedValueWithDefaultMarkerAndItsCompanions) {
    Fixture f;
    f.open("a.dat", "1 1.5 2.5 3.5\n2 4 5 6\n");
    f.t().present(1, 2) = 0;
    const std::string out = saveDataAs(*f.s, f.rep, f.dir.file("b"));
    EXPECT_EQ(out, f.dir.file("b.dat"));
    EXPECT_EQ(readFile(out),
              "    1.00000  1.5000  r   3.5000 \r\n    2.00000  4.0000   5.0000   6.0000 \r\n");
    EXPECT_EQ(readFile(out + ".log"), "101111");
    EXPECT_EQ(readFile(out + ".lov"), "101111");
    EXPECT_EQ(f.t().dataFileName, out);

    // A second Fixture reopens the output with a fresh State, so nothing carries over from the
    // first.
    Fixture g;
    ASSERT_TRUE(openCommand(*g.s, g.rep, {out}));
    EXPECT_EQ(g.t().nChan, 3);
    EXPECT_EQ(g.t().present(1, 2), 0);
    EXPECT_EQ(g.t().obs(1, 3), 3.5L);
}

// With the marker 99.9999 the deleted cell is written as that number, so only the .log companion
// keeps it absent; once that companion is removed, it reads back as a present 99.9999.
TEST(Writer, PlaceholderMarkerIsKeptAbsentOnlyByTheCompanion) {
    Fixture f;
    f.open("a.dat", "1 1.5 2.5 3.5\n");
    f.t().present(1, 2) = 0;
    setDelMarker(*f.s, "99.9999");
    const std::string out = saveDataAs(*f.s, f.rep, f.dir.file("c.dat"));
    EXPECT_EQ(readFile(out), "    1.00000  1.5000  99.9999   3.5000 \r\n");
    Fixture g;
    ASSERT_TRUE(openCommand(*g.s, g.rep, {out}));
    EXPECT_EQ(g.t().present(1, 2), 0);
    std::filesystem::remove(out + ".log");
    ASSERT_TRUE(openCommand(*g.s, g.rep, {out}));
    EXPECT_EQ(g.t().present(1, 2), 1);
    EXPECT_EQ(g.t().obs(1, 2), 99.9999L);
}

// Row 2 has nothing present, so it is not written, and the table itself shrinks to two rows. The
// interpolated cell gets ':' after it. ".lov" reads "1210": row 1 gives 1 and 2 (interpolated),
// row 3 gives 1 and 0 (absent, written "r").
TEST(Writer, RowsWithoutShownValuesAndTheCurrentChannel) {
    Fixture f;
    f.open("a.dat", "1 1 2\n2 3 4\n3 5 6\n");
    f.t().present(2, 1) = f.t().present(2, 2) = 0;  // row 2 has nothing
    f.t().present(3, 2) = 0;
    f.t().interpolated(1, 2) = 1;
    std::string out = saveDataAs(*f.s, f.rep, f.dir.file("d.dat"));
    EXPECT_EQ(readFile(out), "    1.00000  1.0000   2.0000:\r\n    3.00000  5.0000  r \r\n");
    EXPECT_EQ(readFile(out + ".lov"), "1210");
    EXPECT_EQ(f.t().nRows, 2);  // the writer merged first, dropping row 2

    // Writing the current channel keeps only rows where channel 2 is present, so row 3 is dropped.
    // Both companions are empty, and writeCurChanOnly is cleared afterwards.
    f.t().curChan = 2;
    out = saveCurrentChannel(*f.s, f.rep, f.dir.file("e.dat"));
    EXPECT_EQ(readFile(out), "    1.00000  2.0000\r\n");
    EXPECT_EQ(readFile(out + ".log"), "");
    EXPECT_EQ(readFile(out + ".lov"), "");
    EXPECT_FALSE(f.s->writer.writeCurChanOnly);
}

// A name already ending in "dat" or "DAT" is kept, with or without a point; mixed case such as
// "Dat" is not; any other name gets ".dat" appended, even after another extension.
TEST(Writer, FileNameRules) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ab", "ab.dat"},
                 {"x.txt", "x.txt.dat"},
                 {"xdat", "xdat"},
                 {"X.DAT", "X.DAT"},
                 {"y.Dat", "y.Dat.dat"}};
    for (const Case& c : cases) EXPECT_EQ(dataFileNameFor(c.in), c.out);
}

// A name of nullopt is a cancel: "" comes back, and row 2, which a save would have dropped, is
// still in the table.
TEST(Writer, CancelWritesNothingAndDoesNotMerge) {
    Fixture f;
    f.open("a.dat", "1 1\n2 2\n");
    f.t().present(2, 1) = 0;
    EXPECT_EQ(saveDataAs(*f.s, f.rep, std::nullopt), "");
    EXPECT_EQ(f.t().nRows, 2);
}

// The failure must throw IoError naming the target, leave the old contents in place, and not
// switch dataFileName to the target.
TEST(Writer, FailedWriteKeepsTheOldFile) {
    Fixture f;
    f.open("a.dat", "1 1\n");
    const std::string target = f.dir.write("keep.dat", "old contents\n");
    std::filesystem::create_directory(target + ".tmp~");  // the temporary file cannot be made
    try {
        saveDataAs(*f.s, f.rep, target);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(target), std::string::npos);
    }
    EXPECT_EQ(readFile(target), "old contents\n");
    EXPECT_NE(f.t().dataFileName, target);
}

// Packing pairs each value with the column after it: (10, 0.1), (20, 0.2) and 30 with none, giving
// 3 channels. The missing last error is padded with 0.0, and errPadded is set.
TEST(Writer, ValueErrorModePacksAndUnpacks) {
    Fixture f;
    f.open("a.dat", "1 10 0.1 20 0.2 30\n2 11 0.3 21 0.4 31\n");
    setErrorColumns(*f.s, true);
    const Table& t = f.t();
    EXPECT_EQ(t.lastChan, 3);
    EXPECT_EQ(t.nChan, 3);
    EXPECT_TRUE(f.s->writer.errPadded);
    EXPECT_EQ(t.obs(2, 2), 21);
    EXPECT_EQ(t.errRows.at(2, 2), 0.4);
    EXPECT_EQ(t.errRows.at(1, 3), 0.0);
    EXPECT_TRUE(f.s->menu.errorbar1Enabled);

    // Saving unpacks for the time of writing.
    const std::string out = saveDataAs(*f.s, f.rep, f.dir.file("p.dat"));
    // The file is written with the five unpacked columns, while the table stays packed with 3
    // channels.
    EXPECT_EQ(readFile(out).substr(0, 50), "    1.00000 10.0000   0.1000  20.0000   0.2000  30");
    EXPECT_EQ(t.lastChan, 3);

    // Unpacking restores the 5 columns in their order and empties errRows.
    setErrorColumns(*f.s, false);
    EXPECT_EQ(t.lastChan, 5);
    EXPECT_EQ(t.obs(1, 1), 10);
    EXPECT_EQ(double(t.obs(1, 2)), 0.1);
    EXPECT_EQ(t.obs(2, 5), 31);
    EXPECT_TRUE(t.errRows.empty());
}

// Lines before the first data line, up to "END of header", go only into the first file. Each
// channel gets its own file holding the time and that channel. With 12 channels the numbers take
// two digits, giving "run02.dat", while the two-channel case below gives "star2.dat".
TEST(Writer, SeparateFilesOfATwelveChannelTable) {
    Fixture f;
    std::string line = "1";
    for (int c = 1; c <= 12; ++c) line += " " + std::to_string(c);
    f.open("run.txt", "header\nEND of header\n" + line + "\n");
    const auto names = splitIntoFiles(*f.s, f.rep);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], f.dir.file("run.dat"));
    EXPECT_EQ(readFile(names[0]), "header\r\nEND of header\r\n    1.00000  1.00000\r\n");
    EXPECT_EQ(names[1], f.dir.file("run02.dat"));
    EXPECT_EQ(readFile(names[11]), "    1.00000 12.00000\r\n");
}

// The first output name would be the source a.dat, so "a1.dat" is used and the source keeps its
// text.
TEST(Writer, SeparateFilesNeverOverwriteTheirSource) {
    Fixture f;
    const std::string src = f.dir.write("a.dat", "1 5\n");
    ASSERT_TRUE(openCommand(*f.s, f.rep, {src}));
    const auto names = splitIntoFiles(*f.s, f.rep);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], f.dir.file("a1.dat"));
    EXPECT_EQ(readFile(src), "1 5\n");
}

// The name is cut at the first point of the file's own name: a folder with
// points in its name keeps the files inside it.
TEST(Writer, SeparateFilesStayInAFolderWithPointsInItsName) {
    Fixture f;
    std::filesystem::create_directories(f.dir.path() / "obs" / "v1.2");
    const std::string src = f.dir.write("obs/v1.2/star.x.txt", "1 5 6\n");
    ASSERT_TRUE(openCommand(*f.s, f.rep, {src}));
    const auto names = splitIntoFiles(*f.s, f.rep);
    ASSERT_EQ(names.size(), 2u);
    // "star.x.txt" is cut at its first point, giving "star", inside the v1.2 folder.
    EXPECT_EQ(names[0], f.dir.file("obs/v1.2/star.dat"));
    EXPECT_EQ(names[1], f.dir.file("obs/v1.2/star2.dat"));
    EXPECT_EQ(readFile(names[1]), "    1.00000  6.00000\r\n");
}

}  // namespace
}  // namespace zyt
