/*
 * Tests the script interface at two levels. splitScript turns text into numbered commands, and
 * runScript runs them in process, returning the exit code, stdout and stderr. Other tests start
 * the built command-line program through std::system against files in a TempDir. The exit codes in
 * these tests are 0 when a script succeeds, 1 when a command fails or its arguments are refused,
 * and 2 for an unknown command. Messages that would be boxes in the window come out on stdout as
 * lines beginning with "message: ".
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::RunResult;
using test::runScript;
using test::TempDir;

TEST(Script, SplittingQuotesCommentsAndLines) {
    // ';' separates commands on one line and '#' starts a comment to the end of the line. A blank
    // line gives no command and "" gives an empty word. Quotes keep spaces, ';' and '#' inside a
    // word, and k="v w" becomes the single word k=v w.
    const auto cmds =
        splitScript("open a.dat b.dat; info # note\n\nmarker \"\"\nsave \"x y;#.dat\" k=\"v w\"");
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].first, 1);
    EXPECT_EQ(cmds[0].second, (std::vector<std::string>{"open", "a.dat", "b.dat"}));
    EXPECT_EQ(cmds[1].second, (std::vector<std::string>{"info"}));
    EXPECT_EQ(cmds[2].first, 3);
    EXPECT_EQ(cmds[2].second, (std::vector<std::string>{"marker", ""}));
    EXPECT_EQ(cmds[3].first, 4);
    EXPECT_EQ(cmds[3].second, (std::vector<std::string>{"save", "x y;#.dat", "k=v w"}));
}

TEST(Script, OpenDumpInfoAndErrors) {
    TempDir d;
    // Rows are given out of time order, and the second one has the word r in its third column.
    const std::string a = d.write("a.dat", "2 1.5 r\n1 2.5 3.5\n");
    RunResult r = runScript("open " + a + "\ndump\ninfo");
    EXPECT_EQ(r.code, 0) << r.err;
    // The dump lists rows sorted by time, each as its index, its time and its values; the r cell
    // prints as ~.
    EXPECT_NE(r.out.find("rows 2\n1 1 2.5 3.5\n2 2 1.5 ~"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nnRows=2\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ndataFileName=" + a + "\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ncompChan=2\n"), std::string::npos);
    EXPECT_NE(r.out.find("\ntwoPi=6.28318530717958647703\n"), std::string::npos);

    // A missing file fails with exit code 1, and the error names the script line and the file.
    r = runScript("open " + d.file("missing.dat"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error: line 1: "), std::string::npos);
    EXPECT_NE(r.err.find("missing.dat"), std::string::npos);

    r = runScript("info\nfrobnicate");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("error: line 2: unknown command frobnicate"), std::string::npos);

    // Row 9 does not exist in a two-row table, so the cursor command fails.
    r = runScript("open " + a + "; cursor row=9 chan=1");
    EXPECT_EQ(r.code, 1);
}

TEST(Script, MessagesBecomeLines) {
    TempDir d;
    std::string wide = "1";
    // Builds one line of 23 values; opening it makes a message about the file, which must be the
    // first thing on stdout.
    for (int c = 0; c < 22; ++c) wide += " 1";
    const std::string a = d.write("w.dat", wide + "\n");
    RunResult r = runScript("open " + a);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("message: File \"" + a + "\"", 0), 0u) << r.out;
}

// The real program, end to end: open, edit the marker, save, save settings.
TEST(Script, ZytCliEndToEnd) {
    TempDir d;
    // A comment line, then two rows; the second has r in its second data column.
    const std::string a =
        d.write("v.dat", "# V star\n2459000.1 10.5 11.2 12.3\n2459000.2 10.6 r 12.4\n");
    // The script sets the marker to 99.9999, saves under the name out, writes the settings, then
    // sets channels to 2 and prints the state.
    const std::string script = d.write("s.zyt", "open " + a +
                                                    "\n"
                                                    "marker 99.9999   # placeholder\n"
                                                    "save " +
                                                    d.file("out") +
                                                    "\n"
                                                    "save-settings\n"
                                                    "channels 2; info\n");
    const std::string outFile = d.file("stdout.txt");
    // ZYT_CLI is the path of the built program; stdout and stderr go to one file so a failure can
    // be printed.
    const std::string cmd = std::string(ZYT_CLI) + " " + script + " > " + outFile + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(outFile);
    // Fixed-width columns ending in CRLF; the r cell is written as the marker value 99.9999.
    EXPECT_EQ(
        readFile(d.file("out.dat")),
        "2459000.10000 10.5000  11.2000  12.3000 \r\n2459000.20000 10.6000  99.9999  12.4000 \r\n");
    // The save also writes a .log file beside the data, with this exact content.
    EXPECT_EQ(readFile(d.file("out.dat.log")), "111101");
    const std::string ini = readFile(d.file("zyt.ini"));
    // The last 9 characters of the settings file are the 7-character marker and CRLF.
    EXPECT_EQ(ini.substr(ini.size() - 9), "99.9999\r\n");
    const std::string out = readFile(outFile);
    EXPECT_NE(out.find("\nnChan=2\n"), std::string::npos);
    // After the save the table's file name is the saved file, with .dat added to the name given.
    EXPECT_NE(out.find("\ndataFileName=" + d.file("out.dat") + "\n"), std::string::npos);
}

// A clean run that draws (the window library starts) writes nothing on the
// error stream, also where the environment names no runtime folder.
TEST(Script, CleanRunKeepsTheErrorStreamEmpty) {
    TempDir d;
    const std::string a = d.write("v.dat", "1 10\n2 11\n3 12\n");
    const std::string err = d.file("stderr.txt");
    // env -u removes XDG_RUNTIME_DIR and TMPDIR points into the temporary folder; -c passes the
    // script inline, and picture makes the program draw.
    const std::string cmd = "env -u XDG_RUNTIME_DIR TMPDIR=" + d.path().string() + " " +
                            std::string(ZYT_CLI) + " -c 'open " + a + "; picture " +
                            d.file("p.png") + "; info' > /dev/null 2> " + err;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(err);
    EXPECT_EQ(readFile(err), "");
}

}  // namespace
}  // namespace zyt

namespace zyt {
namespace {

TEST(Script, TransformAndKeyCommands) {
    TempDir d;
    const std::string a = d.write("a.dat", "1 10 0\n2 11 5\n3 12 6\n");
    // Data rows are (1, 10, 0), (2, 11, 5) and (3, 12, 6). Delete at row 2, channel 1 is undone
    // with Ctrl+Z and then done again, so one undo entry remains.
    RunResult r = runScript("open " + a +
                            "\nzero-bad\nlinear a=1 b=2 c=0 k=1 all=1 current=1\n"
                            "cursor row=2 chan=1\nkey Delete\nkey Ctrl+Z\nkey Delete\ninfo\ndump");
    ASSERT_EQ(r.code, 0) << r.err;
    // Channel 1 reads 21, 23, 25, which is 1 + 2*y for a=1, b=2. Row 1's zero shows as ~0 after
    // zero-bad, and row 2's deleted value as ~23.
    EXPECT_NE(r.out.find("rows 3\n1 1 21 ~0\n2 2 ~23 5\n3 3 25 6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nundoCount=1\n"), std::string::npos) << r.out;
    // The undo entry holds row 2, channel 1 and its old value 23.
    EXPECT_NE(r.out.find("\nundo[1]=2 1 23\n"), std::string::npos) << r.out;

    // A non-integer k is refused by the linear transform's check and fails the script.
    r = runScript("open " + a + "\nlinear k=x");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("error: line 2: Linear Transform: k \"x\" is not a whole number"),
              std::string::npos)
        << r.err;

    // A key name with an unknown modifier fails the script.
    r = runScript("open " + a + "\nkey Hyper+Q");
    EXPECT_EQ(r.code, 1);

    // Insert where no extremum is found only reports a message; the script still succeeds.
    r = runScript("open " + a + "\ncursor row=2 chan=1\nkey Insert");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("message: no parabolic extremum"), std::string::npos) << r.out;
}

// A key that is a menu item's shortcut runs that item, as in the window; the
// hot key of the same letter does not act.
TEST(Script, MenuShortcutKeysWinOverTheHotKeys) {
    TempDir d;
    const std::string a = d.write("a.dat", "1 10 20\n2 11 21\n");
    // clang-format off
    struct Case { const char* keys; const char* expect; } cases[] = {
        {"key Ctrl+D", "\nN27=0\n"},                      // bottom panel, not "delete channel"
        {"key Ctrl+M", "\nmag1=1\n"},                     // axis flipped, values kept
        {"key Ctrl+I; key Ctrl+I", "\nN25=1\n"},
        {"key Ctrl+U", "\nN26=0\n"},
        {"key Ctrl+A", "\nchanUnmarked[2]=0\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case runs its keys and then checks the state field it expects. It also checks that
        // the channel count and every value are unchanged.
        RunResult r = runScript("open " + a + "; " + c.keys + "; info; dump");
        ASSERT_EQ(r.code, 0) << c.keys << r.err;
        EXPECT_NE(r.out.find(c.expect), std::string::npos) << c.keys << r.out;
        EXPECT_NE(r.out.find("\nnChan=2\n"), std::string::npos) << c.keys;
        EXPECT_NE(r.out.find("rows 2\n1 1 10 20\n2 2 11 21\n"), std::string::npos) << c.keys;
    }
    // M without Ctrl changes the values, so the original first row is gone from the dump.
    RunResult r = runScript("open " + a + "; key M; dump");  // M alone converts
    EXPECT_EQ(r.out.find("1 1 10 20"), std::string::npos) << r.out;
    // Ctrl+N fails, and the error names N10.
    r = runScript("open " + a + "; key Ctrl+N");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("N10"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zyt
