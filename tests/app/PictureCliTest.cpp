/*
 * Tests the picture export, appearance and plot-file commands. `ScriptRunner` is run in-process on
 * a three-row, four-column data file, except in the last test, which starts the built `zyt-cli`
 * binary through a shell so that its real output and error streams can be checked.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

struct PictureCli : ::testing::Test {
    test::TempDir dir;
    std::string data;
    void SetUp() override {
        data = dir.write("star.dat",
                         "2450000.1 12.0 11.0 -0.5\n2450000.2 12.5 11.1 0.25\n"
                         "2450000.3 12.2 11.05 0.5\n");
    }
    // Runs the script after opening the data; returns the output lines and
    // the error stream, and the exit code.
    std::string run(const std::string& script, int* code = nullptr, std::string* err = nullptr) {
        // Each call builds and initialises a new State, so no setting from an earlier call
        // survives into the next script.
        auto s = std::make_unique<State>();
        initialiseState(*s);
        std::ostringstream out, errs;
        ScriptRunner r(*s, out, errs);
        // The data path is quoted so that spaces in the temporary folder's path survive, and `;`
        // lets the whole script sit on one line after the open.
        const int c = r.run("open \"" + data + "\"; " + script);
        if (code) *code = c;
        if (err) *err = errs.str();
        return out.str();
    }
    static bool hasLine(const std::string& out, const std::string& line) {
        return out.find(line + "\n") != std::string::npos;
    }
};

TEST_F(PictureCli, ExportFollowsTheNameRulesAndPresets) {
    int code = -1;
    // Three naming rules are exercised: a bare name gains `.jpg` and preset 1 gives 800x600; a
    // name with another final extension is written as given, still as JPEG; preset 7 takes the
    // user's width and height.
    const std::string out =
        run("export \"" + dir.file("curve") + "\" preset=1; export \"" + dir.file("my.jpg.old") +
                "\" preset=2; export \"" + dir.file("wide.png") +
                "\" preset=7 width=300 height=200 font=20 lines=2 color=0; info",
            &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("curve.jpg"))).size(), QSize(800, 600));
    // The JPEG start-of-image marker shows the file is JPEG despite its name.
    EXPECT_EQ(test::readFile(dir.file("my.jpg.old")).substr(0, 2), "\xff\xd8");
    EXPECT_EQ(QImage(QString::fromStdString(dir.file("wide.png"))).size(), QSize(300, 200));
    for (const char* line :
         {"exportWidth=300", "exportHeight=200", "exportRadius=2", "exportPenWidth=2",
          "exportFontSize=20", "exportLineWidth=2", "pictureSaved=1"})
        EXPECT_TRUE(hasLine(out, line)) << line;
}

TEST_F(PictureCli, RefusedExportFieldsAreErrors) {
    struct Case {
        const char* args;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"preset=3 width=100", "width= needs preset=7 (User value)"},
        {"preset=7 radius=x", "radius=x is not a whole number"},
        {"preset=9", "preset must be 0..7"},
    };
    // clang-format on
    for (const Case& c : cases) {
        int code = 0;
        std::string err;
        run("export \"" + dir.file("x.png") + "\" " + c.args, &code, &err);
        EXPECT_EQ(code, 1) << c.args;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
    // Checked after all the cases, so none of the refused exports may have written the file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
}

TEST_F(PictureCli, AppearanceCommandsAndTheirInfo) {
    int code = -1;
    const std::string out =
        run("all-in-one on; symbol line size=5; color 255 0 0; phase-colors mode=4 period=-4; "
            "lines-nonvariable on; errors on; error-bars off; info",
            &code);
    EXPECT_EQ(code, 0);
    // `allMax` and `allMin` are the extremes over all three value columns (12.5 and -0.5 in the
    // data). 16711680 is 255 shifted into the top byte of a 24-bit RGB value, i.e. pure red.
    // `period=-4` is reported as 0.25.
    for (const char* line : {"Allinone1=1", "allMax=12.5", "allMin=-0.5", "symbolName=line",
                             "symbolSize=5", "fgColor=16711680", "phaseColourMode=4",
                             "phaseColourPeriod=0.25", "lineForNonVariable=1", "errorbar1=0"})
        EXPECT_TRUE(hasLine(out, line)) << line;
    struct Case {
        const char* script;
        const char* why;
    };
    // clang-format off
    const Case cases[] = {
        {"symbol star", "symbol must be point, circle or line"},
        {"symbol circle size=16", "size must be 2..15"},
        {"color 1 2", "missing red, green and blue"},
        {"phase-colors mode=4 period=abc", "period=abc is not a number"},
        {"error-bars on", "error bars need the value/error layout"},
        {"all-in-one maybe", "expected on or off"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case runs in a new State, so `error-bars on` meets data without `errors on` and is
        // refused; `code` is overwritten every time.
        std::string err;
        run(c.script, &code, &err);
        EXPECT_EQ(code, 1) << c.script;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
}

TEST_F(PictureCli, PltFileAndACleanErrorStream) {
    const std::string outFile = dir.file("out.txt"), errFile = dir.file("err.txt");
    // The script goes to the binary with `-c` inside single quotes. Standard output and standard
    // error go to separate files, so the error file can be required to be empty.
    const std::string cmd = std::string(ZYT_CLI) + " -c 'open \"" + data + "\"; plt \"" +
                            dir.file("plot") + "\"; export \"" + dir.file("fig.pdf") +
                            "\" preset=1' > " + outFile + " 2> " + errFile;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << test::readFile(errFile);
    EXPECT_EQ(test::readFile(errFile), "");
    const std::string plt = test::readFile(dir.file("plot.dat"));
    // The plot file holds a line for the last row, time 2450000.3 with 0.5, ending in CRLF.
    EXPECT_NE(plt.find("ps  2450000.30000   0.5000  0.1  0  \"*\"\r\n"), std::string::npos);
    // A PDF file always begins with the `%PDF-` signature.
    EXPECT_EQ(test::readFile(dir.file("fig.pdf")).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace zyt
