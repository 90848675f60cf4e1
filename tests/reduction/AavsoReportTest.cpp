/*
 * Tests the AAVSO report writer by reading its output back with a separate parser and checking the
 * fields, the counts and the refusals. readReport walks the text one line at a time: '#' lines
 * fill a parameter map, every other line is split into fifteen comma fields, and each breach of
 * the format is added to a problems list instead of stopping the read, so a failing test prints
 * all of them at once. The AavsoTest fixture builds a four-row table and marks three cells absent
 * in SetUp. It derives p from the state last, so a test that changes the state afterwards calls
 * aavsoParams again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "fit/FitFixture.h"
#include "reduction/AavsoReport.h"
#include "support/InFolder.h"

namespace zyt {
namespace {

// One observation of a report read back by the rules of the AAVSO Extended
// File Format, written here apart from the writer.
struct Observation {
    // Text fields keep the raw field as read, so an unused KNAME or NOTES holds "na".
    std::string star, filter, trans, mtype, cname, kname, group, chart, notes;
    double date = 0, mag = 0;
    // These stay unset when the field reads "na". A field that is neither "na" nor a number also
    // leaves them unset, and it adds a problem.
    std::optional<double> err, cmag, kmag, airmass;
};
struct Report {
    // The key is the text between '#' and the first '='. A repeated key keeps its last value.
    std::map<std::string, std::string> params;  // TYPE, OBSCODE, ...
    std::vector<Observation> obs;
    // Problems tied to a line begin with "line N: ". The file-wide checks after the loop have no
    // prefix.
    std::vector<std::string> problems;
};

// Splits at every comma, with no quoting. n commas give n+1 fields, "a,,b" gives three with an
// empty middle, and an empty line gives one empty field.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

// True only when strtod uses the whole string and the result is finite. "12.1x" fails because end
// stops at the x, and "inf" fails the isfinite test. v is written even when the result is false.
bool isNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

Report readReport(const std::string& text) {
    Report r;
    std::istringstream in(text);
    bool inData = false;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // getline drops the LF, so a CR LF ending leaves a trailing '\r'. An empty line, or a last
        // line with no newline, is reported as lacking it.
        if (line.empty() || line.back() != '\r') r.problems.push_back(where + "no CR LF");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind from position 0 only tests whether the line begins with '#'.
        if (line.rfind('#', 0) == 0) {
            // Parameters must all come before the first data line.
            if (inData) r.problems.push_back(where + "parameter after the data");
            const std::size_t eq = line.find('=');
            // A '#' line without '=' sets nothing. "#TYPE=EXTENDED" stores the key TYPE with the
            // value EXTENDED.
            if (eq != std::string::npos) r.params[line.substr(1, eq - 1)] = line.substr(eq + 1);
            continue;
        }
        // Any line that does not start with '#', even an empty one, starts the data.
        inData = true;
        const std::vector<std::string> f = splitFields(line);
        // A line with the wrong field count is reported and skipped, so it never reaches obs.
        if (f.size() != 15) {
            r.problems.push_back(where + std::to_string(f.size()) + " fields");
            continue;
        }
        Observation o;
        o.star = f[0];
        // A value below 2400000 is not a full Julian date, for example a reduced date or a phase.
        if (!isNumber(f[1], o.date) || o.date < 2400000) r.problems.push_back(where + "DATE");
        if (!isNumber(f[2], o.mag)) r.problems.push_back(where + "MAGNITUDE");
        // "na" means absent and raises no problem. Anything else must parse as a number.
        auto optional = [&](const std::string& s, std::optional<double>& out, const char* what) {
            double v;
            if (s == "na") return;
            if (isNumber(s, v))
                out = v;
            else
                r.problems.push_back(where + what);
        };
        optional(f[3], o.err, "MAGERR");
        o.filter = f[4];
        o.trans = f[5];
        o.mtype = f[6];
        o.cname = f[7];
        optional(f[8], o.cmag, "CMAG");
        o.kname = f[9];
        optional(f[10], o.kmag, "KMAG");
        optional(f[11], o.airmass, "AIRMASS");
        o.group = f[12];
        o.chart = f[13];
        o.notes = f[14];
        if (o.star.empty() || o.filter.empty() || o.cname.empty() || o.chart.empty())
            r.problems.push_back(where + "an empty field");
        if (o.trans != "YES" && o.trans != "NO") r.problems.push_back(where + "TRANS");
        if (o.mtype != "STD" && o.mtype != "DIF") r.problems.push_back(where + "MTYPE");
        // An ensemble has no single comparison magnitude, so its CMAG must be "na".
        if (o.cname == "ENSEMBLE" && o.cmag) r.problems.push_back(where + "ENSEMBLE with a CMAG");
        if (o.kname == "na" && o.kmag) r.problems.push_back(where + "KMAG without KNAME");
        if (o.group != "na") r.problems.push_back(where + "GROUP");
        if (o.star.size() > 30 || o.cname.size() > 20 || o.kname.size() > 20 ||
            o.chart.size() > 20 || o.notes.size() > 100)
            r.problems.push_back(where + "a field too long");
        // The observation is kept even when it has problems, so obs.size() counts every
        // fifteen-field line.
        r.obs.push_back(o);
    }
    // Missing parameters are reported after the loop. params[] below then inserts an empty value
    // for a missing key, so that key also fails its own check.
    const char* required[] = {"TYPE", "OBSCODE", "SOFTWARE", "DELIM", "DATE", "OBSTYPE"};
    for (const char* p : required)
        if (!r.params.count(p)) r.problems.push_back(std::string("no #") + p);
    if (r.params["TYPE"] != "EXTENDED") r.problems.push_back("TYPE");
    if (r.params["DELIM"] != ",") r.problems.push_back("DELIM");
    const std::string d = r.params["DATE"];
    if (d != "JD" && d != "HJD" && d != "BJD") r.problems.push_back("DATE kind");
    return r;
}

// Row 3 has no variable value, so the report holds three observations, from rows 1, 2 and 4.
struct AavsoTest : test::InFolder {
    // Rows: time, variable, its error, comparison, check, airmass; row 3
    // lacks the variable, row 4 the error and the check star.
    std::unique_ptr<State> s = test::tableOf({{59000.40L, 12.1L, 0.011L, 11.0L, 13.0L, 1.2L},
                                              {59000.45L, 12.2L, 0.012L, 11.1L, 13.1L, 1.3L},
                                              {59000.50L, 12.3L, 0.013L, 11.2L, 13.2L, 1.4L},
                                              {59000.55L, 12.4L, 0.014L, 11.3L, 13.3L, 1.5L}});
    CollectingReporter rep;
    AavsoParams p;
    void SetUp() override {
        test::InFolder::SetUp();
        // present(row, channel) = 0 removes a cell. Row 3 loses its variable (channel 1), and row
        // 4 loses its error (channel 2) and its check star (channel 4).
        s->table.present(3, 1) = 0;
        s->table.present(4, 2) = 0;
        s->table.present(4, 4) = 0;
        s->table.settingsPath = "zyt.ini";
        // Channel 3 is the comparison star, and its value is read back as CMAG.
        s->red.compChan = 3;
        s->timing.standard = TimeStandard::BjdTdb;
        s->aavso.obscode = "ABC";
        s->aavso.star = "V1234 Cyg";
        s->aavso.comp = "000-BBC-123";
        s->aavso.check = "000-BBC-456";
        s->aavso.chart = "X12345AB";
        s->aavso.channel = 1;
        s->aavso.errorChannel = 2;
        s->aavso.checkChannel = 4;
        s->aavso.airmassChannel = 5;
        // Derived last, so it sees every setting made above.
        p = aavsoParams(*s);
    }
};

TEST_F(AavsoTest, ReportReadsBackByTheFormatsRules) {
    // The return value is the number of observations written: 3, since row 3 is skipped.
    ASSERT_EQ(writeAavsoReport(*s, rep, p, "report.txt"), 3)
        << ::testing::PrintToString(rep.messages);
    const Report r = readReport(test::readFile("report.txt"));
    EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
    EXPECT_EQ(r.params.at("OBSCODE"), "ABC");
    EXPECT_EQ(r.params.at("DATE"), "BJD");
    EXPECT_EQ(r.params.at("OBSTYPE"), "CCD");
    ASSERT_EQ(r.obs.size(), 3u);
    const int rows[] = {1, 2, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        const Observation& o = r.obs[i];
        const int row = rows[i];
        EXPECT_EQ(o.star, "V1234 Cyg");
        // The table holds reduced dates, so the report adds 2400000. For example, 59000.40 becomes
        // 2459000.40.
        EXPECT_NEAR(o.date, 2400000 + double(s->table.obs(row, kTimeCol)), 1e-6);
        EXPECT_NEAR(o.mag, double(s->table.obs(row, 1)), 1e-4);
        EXPECT_EQ(o.mtype, "DIF");  // the comparison star has no magnitude
        EXPECT_EQ(o.trans, "NO");
        EXPECT_EQ(o.cname, "000-BBC-123");
        ASSERT_TRUE(o.cmag);
        EXPECT_NEAR(*o.cmag, double(s->table.obs(row, 3)), 1e-4);
        ASSERT_TRUE(o.airmass);
        EXPECT_NEAR(*o.airmass, double(s->table.obs(row, 5)), 1e-4);
        EXPECT_EQ(o.chart, "X12345AB");
        EXPECT_EQ(o.notes, "na");
    }
    ASSERT_TRUE(r.obs[0].err);
    EXPECT_NEAR(*r.obs[0].err, 0.011, 1e-4);
    EXPECT_FALSE(r.obs[2].err);   // row 4 has no error
    EXPECT_FALSE(r.obs[2].kmag);  // nor a check star
    // The check magnitude of row 2, 13.1, read from channel 4.
    EXPECT_NEAR(*r.obs[1].kmag, 13.1, 1e-4);
    // The names and codes are kept beside the data.
    const std::string keys = test::readFile("zyt-keys.ini");
    // The keys file is named after settingsPath with "-keys" added, zyt.ini giving zyt-keys.ini,
    // and its lines end in CR LF.
    EXPECT_NE(keys.find("aavso.obscode=ABC\r\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("aavso.star=V1234 Cyg\r\n"), std::string::npos);
}

TEST_F(AavsoTest, EnsembleAndStandardMagnitudes) {
    // Weights of three comparison stars, as an artificial star leaves them,
    // and a comparison magnitude: ENSEMBLE, STD.
    s->red.compMag = 11.5L;
    // Three comparison weights together with compMag make aavsoParams set both ensemble and
    // standard.
    s->red.compWeight[3] = 0.5L;
    s->red.compWeight[4] = 0.3L;
    s->red.compWeight[5] = 0.2L;
    // With the check star and the airmass turned off, KNAME reads "na" and AIRMASS is absent.
    s->aavso.checkChannel = 0;
    s->aavso.check.clear();
    s->aavso.airmassChannel = 0;
    p = aavsoParams(*s);
    EXPECT_TRUE(p.ensemble);
    EXPECT_TRUE(p.standard);
    ASSERT_EQ(writeAavsoReport(*s, rep, p, "ensemble.txt"), 3);
    const Report r = readReport(test::readFile("ensemble.txt"));
    EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
    for (const Observation& o : r.obs) {
        EXPECT_EQ(o.cname, "ENSEMBLE");
        EXPECT_FALSE(o.cmag);
        EXPECT_EQ(o.mtype, "STD");
        EXPECT_EQ(o.kname, "na");
        EXPECT_FALSE(o.airmass);
    }
}

TEST_F(AavsoTest, ErrorsOfThePackedLayout) {
    // With this flag the errors are read from errRows, so errorChannel is set to 0. errRows(r, 1)
    // = 0.001 * r gives row 4, the third observation, the error 0.004.
    s->menu.evenchanneliserror1 = true;
    s->table.errRows.resize(4, 2);
    for (int r = 1; r <= 4; ++r) s->table.errRows.at(r, 1) = 0.001 * r;
    p.errorChannel = 0;
    ASSERT_EQ(writeAavsoReport(*s, rep, p, "packed.txt"), 3);
    const Report r = readReport(test::readFile("packed.txt"));
    ASSERT_EQ(r.obs.size(), 3u);
    EXPECT_NEAR(*r.obs[2].err, 0.004, 1e-6);
}

// Each case changes one field of a copy of p. The writer must then return -1 with exactly one
// message containing the expected text, and it must leave no file.
TEST_F(AavsoTest, FieldsThatWouldBreakTheFormatAreRefused) {
    struct Case {
        std::function<void(AavsoParams&)> change;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {[](AavsoParams& q) { q.star = "V1234,Cyg"; }, "The star name must not hold a comma"},
        {[](AavsoParams& q) { q.comp = "a,b"; }, "The comparison star name must not hold a comma"},
        {[](AavsoParams& q) { q.check = "a,b"; }, "The check star name must not hold a comma"},
        {[](AavsoParams& q) { q.chart = "X1,2"; }, "The chart must not hold a comma"},
        {[](AavsoParams& q) { q.notes = "clouds, wind"; }, "The notes must not hold a comma"},
        {[](AavsoParams& q) { q.obscode = "A\nB"; }, "The observer code must not hold a line break"},
        {[](AavsoParams& q) { q.obscode.clear(); }, "The observer code must be given"},
        {[](AavsoParams& q) { q.star = "#V1234"; }, "must not begin with '#'"},
        {[](AavsoParams& q) { q.star = std::string(31, 'x'); }, "has 31 characters; the report allows 30"},
        {[](AavsoParams& q) { q.comp.clear(); }, "Name the comparison star"},
        {[](AavsoParams& q) { q.checkChannel = 1; }, "must differ from the channel reported"},
        {[](AavsoParams& q) { q.airmassChannel = 2; }, "must differ from each other"},
        {[](AavsoParams& q) { q.channel = 6; }, "The channel reported must be a channel from 1 to 5."},
        {[](AavsoParams& q) { q.date = TimeStandard::HjdUtc; }, "The times of the table are BJD_TDB"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A copy, so every case starts from the valid fixture params.
        AavsoParams q = p;
        c.change(q);
        // Cleared, so that messages[0] belongs to this case alone.
        rep.messages.clear();
        EXPECT_EQ(writeAavsoReport(*s, rep, q, "bad.txt"), -1);
        ASSERT_EQ(rep.messages.size(), 1u);
        EXPECT_NE(rep.messages[0].find(c.message), std::string::npos) << rep.messages[0];
        EXPECT_FALSE(test::exists("bad.txt"));
    }
}

TEST_F(AavsoTest, TablesTheReportCannotTake) {
    // Neither the table nor p names a time standard, so the writer refuses.
    s->timing.standard = TimeStandard::Unknown;
    p.date = TimeStandard::Unknown;
    EXPECT_EQ(writeAavsoReport(*s, rep, p, "x.txt"), -1);
    EXPECT_EQ(rep.messages.back(), "Choose what the times of the table are: JD, HJD or BJD.");
    // Stating the DATE states the table's standard.
    p.date = TimeStandard::HjdUtc;
    // Writing with HJD in p also records HJD as the table's standard.
    EXPECT_EQ(writeAavsoReport(*s, rep, p, "x.txt"), 3);
    EXPECT_EQ(s->timing.standard, TimeStandard::HjdUtc);

    // 0.25 is far below any reduced date, so the writer names row 2 and its time.
    s->table.obs(2, kTimeCol) = 0.25L;  // a phase, not a date
    EXPECT_EQ(writeAavsoReport(*s, rep, p, "y.txt"), -1);
    EXPECT_NE(rep.messages.back().find("Row 2 has the time 0.25"), std::string::npos);
    // With the phase-curve view on, the refusal asks for the original data instead.
    s->menu.fasecur1 = true;  // the phase curve: phases, not times
    EXPECT_EQ(writeAavsoReport(*s, rep, p, "y.txt"), -1);
    EXPECT_EQ(rep.messages.back(),
              "The report takes the original data: switch the view back to them first.");
    EXPECT_FALSE(test::exists("y.txt"));
}

TEST_F(AavsoTest, CancelLeavesNoFile) {
    Table& t = s->table;
    // Rows 5 to 200000 each get a time and a present channel-1 value, so the write has many
    // observations to go through.
    for (int r = 5; r <= 200000; ++r) {
        t.obs(r, kTimeCol) = 59000.6L + r * 1e-5L;
        t.obs(r, 1) = 12;
        t.present(r, 1) = 1;
        t.noteRowUsed(r);
    }
    t.nRows = 200000;
    // With cancelAt set to 1, the write must return -1 and leave neither the report nor the keys
    // file behind.
    rep.cancelAt = 1;
    EXPECT_EQ(writeAavsoReport(*s, rep, p, "cancelled.txt"), -1);
    EXPECT_FALSE(test::exists("cancelled.txt"));
    EXPECT_FALSE(test::exists("zyt-keys.ini"));
}

}  // namespace
}  // namespace zyt
