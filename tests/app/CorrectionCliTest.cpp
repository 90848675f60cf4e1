/*
 * Runs scripts of the correction commands through ScriptInFolder, which writes data files into a
 * fresh folder. run starts a script and more continues it on the same state, so later commands see
 * the results of earlier ones. Each test checks the printed output with has, the memo lines with
 * memo, and the parsed state through s. resolve is pointed at a LoopbackServer on this machine
 * through an environment variable. The other tests cover the barycentric correction and its
 * reversal, airmass followed by extinction, and the prediction table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/script/ScriptRunner.h"
#include "fit/LightTime.h"
#include "plot/PlotCanvas.h"
#include "reduction/NameResolver.h"
#include "support/LoopbackServer.h"
#include "support/ScriptInFolder.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::TempDir;

using test::ScriptInFolder;

TEST(CorrectionCli, BaryForwardAndBack) {
    ScriptInFolder r;
    r.dir.write("night.dat", "2453000.5 1\n2453000.6 2\n");
    // 05:57:59.30 is 5 + 57/60 + 59.30/3600 = 5.9664722 hours; +53:53:44.9 is 53 + 53/60 +
    // 44.9/3600 = 53.8958056 degrees.
    r.run("open night.dat\nbary ra=05:57:59.30 dec=+53:53:44.9\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(r.has("message: R.A.=5.96647222222222\\nDec.=53.8958055555556")) << r.out;
    EXPECT_TRUE(r.has("Tbary.Label3=5.96647222222222"));
    EXPECT_EQ(r.s->corrections.baryRA, 5.96647222222222L);
    EXPECT_TRUE(r.has("Tbary.Edit4=+53"));
    const Extended ra = 5.96647222222222L, dec = 53.8958055555556L;
    // Row 1 is compared with 53000.5, the file's 2453000.5 less 2400000, shifted by the delay for
    // these coordinates.
    EXPECT_NEAR(double(r.s->table.obs(1, kTimeCol) - barycentricDelay(53000.5L, ra, dec)), 0, 1e-9);
    // back=1 undoes the shift, bringing both times back within 1e-6 of the file's values.
    r.more("bary back=1");
    EXPECT_NEAR(double(r.s->table.obs(1, kTimeCol) - 53000.5L), 0, 1e-6);
    EXPECT_NEAR(double(r.s->table.obs(2, kTimeCol) - 53000.6L), 0, 1e-6);

    // A field that is not a number: the dialog's message and no change.
    const Extended before = r.s->table.obs(1, kTimeCol);
    // A malformed coordinate only gives the dialog's message: exit code 0 and the times unchanged.
    r.more("bary ra=05:x:00");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.has("message: Invalid input in coordinates:\\nhh mm ss\\ndd mm ss"));
    EXPECT_EQ(r.s->table.obs(1, kTimeCol), before);
}

TEST(CorrectionCli, ResolveFillsTheDialogForBary) {
    // The sockets of the server and of the resolver need an application object.
    ensureGuiApplication();  // the application object that serves the sockets
    test::LoopbackServer server(
        [](const QByteArray&) { return test::http(200, test::savedResolverAnswer()); });
    ASSERT_TRUE(server.listening);
    ScriptInFolder r;
    r.dir.write("night.dat", "58203.7 1\n58203.8 2\n");
    // The variable points resolve at the local server and is removed right after the script.
    setenv(kResolverUrlVariable, server.base().c_str(), 1);
    r.run("open night.dat\nresolve V1500 Cyg\nbary");
    unsetenv(kResolverUrlVariable);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.memo(), std::vector<std::string>{"21 11 36.5731 +48 09 01.898"});
    // 48 09 01.898 from the answer becomes 48 + (9 + 1.898/60)/60 degrees.
    EXPECT_NEAR(double(r.s->corrections.baryDec), 48 + (9 + 1.898 / 60) / 60, 1e-13);

    // Nobody listens: the dialog's failure text.
    ScriptInFolder none;
    {
        // The server is destroyed at the end of this block, so nothing listens at the address the
        // variable names.
        test::LoopbackServer gone([](const QByteArray&) { return QByteArray(); });
        setenv(kResolverUrlVariable, gone.base().c_str(), 1);
    }
    none.run("resolve \"V 1500 Cyg\"");
    unsetenv(kResolverUrlVariable);
    EXPECT_EQ(none.memo(), std::vector<std::string>{"check internet connection"});
    // resolve with no name fails the script.
    none.more("resolve");
    EXPECT_EQ(none.code, 1);
}

TEST(CorrectionCli, AirmassThenExtinction) {
    ScriptInFolder r;
    std::string rows;
    // Six rows 0.02 apart in time, with magnitudes from 10.0 to 10.5.
    for (int i = 0; i < 6; ++i)
        rows += std::to_string(58203.75 + 0.02 * i) + " " + std::to_string(10 + 0.1 * i) + "\n";
    r.dir.write("night.dat", rows);
    r.dir.write("cat.ini", "1\n10 0.5\n");
    r.run("open night.dat\nairmass lat=39.64388\nextinction cat.ini out\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nChan=2")) << r.out;
    EXPECT_TRUE(r.has("lastChan=2"));
    EXPECT_TRUE(r.has("TForm19.Edit1=19.2318333333333"));  // the defaults filled the pair
    EXPECT_TRUE(r.has("airmass.rows=6"));
    const std::string result = test::readFile(r.dir.file("out.dat"));
    // The extinction output has exactly two lines, the first in a fixed exponent format.
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 2);
    EXPECT_EQ(result.substr(0, 47), " 5.00000000000000E-0001  1.00000000000000E+0001");

    // A right ascension that is not a number fails the script, and so does a missing catalogue
    // file.
    r.more("airmass ra=abc");
    EXPECT_EQ(r.code, 1);
    r.more("extinction missing.ini out");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("missing.ini"), std::string::npos);
}

TEST(CorrectionCli, PredictPrintsTheTable) {
    ScriptInFolder r;
    // With ut=2 the header ends in time(UT+2), and the table has four memo lines.
    r.run("predict start=2458000 end=2458001 t0=2458000 p=1 ut=2");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto table = r.memo();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].substr(table[0].size() - 10), "time(UT+2)");
    EXPECT_EQ(table[1],
              "2458000.00000     2017,    9,      3    12:0:0\t    15:0:0    \t    14:0:0");

    // Four digits for ra are refused with the dialog's input error message.
    r.more("predict start=2458000 end=2458001 t0=2458000 p=1 geo=1 ra=0530 dec=-101010");
    EXPECT_TRUE(r.has("message:  input error"));
    // With well-formed coordinates, geo=1 gives a four-line table again, and its first row differs
    // from the row without geo.
    r.more("predict geo=1 ra=053000 dec=-101010");
    ASSERT_EQ(r.memo().size(), 4u);
    EXPECT_NE(r.memo()[1], table[1]);
}

}  // namespace
}  // namespace zyt
