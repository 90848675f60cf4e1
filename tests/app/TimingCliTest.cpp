#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "fit/LightTime.h"
#include "support/ScriptInFolder.h"

namespace zyt {
namespace {

using test::ScriptInFolder;

// A night of 2018-03-25, JD(UTC), two channels.
constexpr const char* kNight = "2458203.30 12.10 11.0\r\n2458203.40 12.20 11.1\r\n";

double firstTime(const std::string& file) {
    std::istringstream in(test::readFile(file));
    double t = 0;
    in >> t;
    return t;
}

TEST(TimingCli, NightToBjdAndBack) {
    ScriptInFolder r;
    r.dir.write("night.dat", kNight);
    r.run(
        "open night.dat\n"
        "time-standard to=bjd_tdb from=jd_utc ra=19:13:54.6 dec=+12:18:02.3\n"
        "save bjd.dat\n"
        "info");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(r.has("timeStandard=BJD_TDB")) << r.out;
    EXPECT_TRUE(r.has("Tbary.ComboBox1=BJD_TDB (IAU)"));
    EXPECT_TRUE(
        r.has("memo: JD_UTC -> BJD_TDB, R.A. 19.2318333333333 h, Dec. 12.3006388888889 deg"))
        << r.out;
    // 69.184 s of TT - UTC and the light time (the short series, good to
    // 0.2 s); the data file keeps five decimals.
    const Extended light =
        barycentricDelay(58203.3L, 19.2318333333333L, 12.3006388888889L) - 58203.3L;
    EXPECT_NEAR(firstTime(r.dir.file("bjd.dat")), 2458203.3 + 69.184 / 86400 + double(light), 1e-5);

    // Opened again, the file says what its times are: no from= needed.
    r.run("open bjd.dat\ntime-standard to=jd ra=19:13:54.6 dec=+12:18:02.3\nsave back.dat\ninfo");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(
        r.has("memo: BJD_TDB -> JD_UTC, R.A. 19.2318333333333 h, Dec. 12.3006388888889 deg"));
    EXPECT_TRUE(r.has("timeStandard=JD_UTC"));
    EXPECT_NEAR(firstTime(r.dir.file("back.dat")), 2458203.3, 1e-5);
}

// A night of 2021-10-14 in JD(UTC) with an eclipse of depth 0.6 mag and
// width 0.015 d at JD 2459500.41234, 300 points with noise of 0.005 mag.
std::string eclipseNight() {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> when(0, 0.2);
    std::normal_distribution<double> noise(0, 0.005);
    std::vector<double> t;
    for (int i = 0; i < 300; ++i) t.push_back(2459500.30 + when(gen));
    std::sort(t.begin(), t.end());
    std::string text;
    for (double x : t) {
        const double u = (x - 2459500.41234) / 0.015;
        char line[64];
        std::snprintf(line, sizeof line, "%.6f %.4f\n", x,
                      11 + 0.6 * std::exp(-u * u / 2) + noise(gen));
        text += line;
    }
    return text;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// A night turned into BJD(TDB), then its minimum timed by Kwee-van Woerden
// in the extrema window, whose result file line has the columns of the
// polynomial methods and whose header says what the times are.
TEST(TimingCli, EclipseTimedInBjdByKweeVanWoerden) {
    ScriptInFolder r;
    r.dir.write("ecl.dat", eclipseNight());
    r.dir.write("ecl.da!", "1 2459500.3 300\n");
    r.run(
        "open ecl.dat\n"
        "time-standard to=bjd_tdb from=jd_utc ra=19:13:54.6 dec=+12:18:02.3\n"
        "light-elements period=1 epoch=2459500.4\n"
        "extrema\nextrema-order kvw\nextrema-step next write=1\ninfo\n"
        "extrema-order best\nextrema-step next write=1\nextrema-all write=1");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(r.has("TForm11.Method=Kwee-van Woerden"));
    EXPECT_TRUE(r.has("memo: 300 points from 1  to  300  (Kwee-van Woerden)")) << r.out;
    const Extended light =
        barycentricDelay(59500.41234L, 19.2318333333333L, 12.3006388888889L) - 59500.41234L;
    const double expected = 2459500.41234 + (69.184 + double(light) * 86400) / 86400;
    const double t = std::stod(r.info("extremumTime")), st = std::stod(r.info("extremumTimeSigma"));
    EXPECT_NEAR(t, expected, 4 * st + 0.3 / 86400);
    EXPECT_LT(st, 1e-4);

    std::istringstream ext(test::readFile(r.dir.file("ecl.ext")));
    std::vector<std::string> lines;
    for (std::string l; std::getline(ext, l);) lines.push_back(l);
    // Choosing a method and stepping both write a line: Kwee-van Woerden
    // (nP 0) twice, then the best polynomial twice; "for all extrema" then
    // writes the header, which names the time standard, and one line more.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4].rfind("nP     t_extremum", 0), 0u);
    EXPECT_NE(lines[4].find("Phase     +/-  time: BJD_TDB\r"), std::string::npos) << lines[4];
    const std::vector<std::string> kvw = words(lines[1]), poly = words(lines[3]);
    EXPECT_EQ(kvw.size(), poly.size());
    EXPECT_EQ(kvw[0], "0");
    EXPECT_NEAR(std::stod(kvw[1]), t, 1e-5);
}

TEST(TimingCli, WrongArgumentsAndUnknownStandards) {
    struct Case {
        const char* script;
        int code;
        const char* text;  // on the error stream, or a message line
    };
    // clang-format off
    const Case cases[] = {
        {"open night.dat\ntime-standard to=bjd", 1, "the time standard of the table is not known"},
        {"open night.dat\ntime-standard to=mjd from=jd", 1, "to=mjd is none of jd_utc, hjd_utc, bjd_tdb"},
        {"open night.dat\ntime-standard from=jd", 1, "missing to="},
        {"open night.dat\ntime-standard to=bjd from=jd ra=25:00:00", 0,
         "message: The right ascension must lie from 0 to 24 h."},
        {"open night.dat\ntime-standard to=bjd from=jd ra=1:2:x", 0,
         "message: Invalid input in coordinates:\\nhh mm ss\\ndd mm ss"},
        {"open night.dat\naavso r.txt obscode=A star=S filter=V chart=na comp=C mtype=abs", 1,
         "mtype=abs is neither std nor dif"},
    };
    // clang-format on
    for (const Case& c : cases) {
        ScriptInFolder r;
        r.dir.write("night.dat", kNight);
        r.run(c.script);
        EXPECT_EQ(r.code, c.code) << c.script;
        EXPECT_NE((r.err + r.out).find(c.text), std::string::npos) << r.err << r.out;
    }
}

TEST(TimingCli, AavsoReport) {
    ScriptInFolder r;
    r.dir.write("night.dat", kNight);
    r.run(
        "open night.dat\n"
        "aavso report.txt obscode=XYZ star=\"SZ Lyn\" filter=V chart=X123 comp=C1 date=jd "
        "compchan=2\n"
        "aavso bad.txt star=\"SZ,Lyn\"\n"
        "info");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(r.out.rfind("memo: 2 observations written to report.txt\n", 0), 0u) << r.out;
    EXPECT_TRUE(
        r.has("message: The star name must not hold a comma: the fields of the report "
              "are separated by commas."));
    EXPECT_FALSE(test::exists(r.dir.file("bad.txt")));
    EXPECT_TRUE(r.has("aavso.star=SZ Lyn"));
    EXPECT_TRUE(r.has("timeStandard=JD_UTC"));
    EXPECT_EQ(test::readFile(r.dir.file("report.txt")),
              "#TYPE=EXTENDED\r\n#OBSCODE=XYZ\r\n#SOFTWARE=Zyt v1.907.151108_QX\r\n#DELIM=,\r\n"
              "#DATE=JD\r\n#OBSTYPE=CCD\r\n"
              "SZ Lyn,2458203.300000,12.1000,na,V,NO,DIF,C1,11.0000,na,na,na,na,X123,na\r\n"
              "SZ Lyn,2458203.400000,12.2000,na,V,NO,DIF,C1,11.1000,na,na,na,na,X123,na\r\n");
    // The names are kept beside the data for the next run.
    r.run("open night.dat\naavso again.txt date=jd compchan=2");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string again = test::readFile(r.dir.file("again.txt"));
    EXPECT_NE(again.find("#OBSCODE=XYZ\r\n"), std::string::npos) << again;
    EXPECT_NE(
        again.find("SZ Lyn,2458203.300000,12.1000,na,V,NO,DIF,C1,11.0000,na,na,na,na,X123,na"),
        std::string::npos);
}

}  // namespace
}  // namespace zyt
