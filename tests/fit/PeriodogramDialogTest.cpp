/*
 * Drives PeriodogramDialog on small three-row tables through its fields, check boxes and memo.
 * dPhi converts the five fields, stores them in the state's periodogram parameters, sets labels 6
 * to 8 and enables OK only when the grid is fine enough, the parameter count is at most 20 and
 * there is at least one harmonic. Fields that do not convert leave the labels and the stored
 * values alone. Batch mode takes Delta t from the memo lines instead of the table span. activate
 * loads the memo from table.obs in the working folder, and cancel restores the parameters held
 * when the dialog opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "fit/FitFixture.h"
#include "fit/PeriodogramDialog.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

// A table spanning `days` from time 100.
std::unique_ptr<State> spanning(Extended days) {
    // With rows at 100 and 100 + days, the table spans exactly `days`, which label 8 shows as
    // Delta t.
    auto s = test::tableOf({{100, 1}, {100 + days / 2, 2}, {100 + days, 3}});
    s->table.decimalSep = '.';
    return s;
}

// In the order of Edit1 to Edit5: minimum and maximum period, trend degree, harmonics and number
// of frequency steps.
struct Fields {
    const char *pMin, *pMax, *trend, *trig, *n;
};

void fill(PeriodogramDialog& d, const Fields& f) {
    d.setField("Edit1", f.pMin);
    d.setField("Edit2", f.pMax);
    d.setField("Edit3", f.trend);
    d.setField("Edit4", f.trig);
    d.setField("Edit5", f.n);
}

TEST(PeriodogramDialog, DefaultsOnFortyDaysAreTooCoarse) {
    auto s = spanning(40);
    PeriodogramDialog d(*s);
    for (const char* e : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
        EXPECT_EQ(d.field(e), PeriodogramDialog::defaultText(e));
    EXPECT_EQ(d.field("Edit1"), "0.1");
    EXPECT_EQ(d.field("Edit5"), "1000");
    CollectingReporter rep;
    // D_phi = 40 * (1/0.1 - 1/1) * 1 / 1000 = 0.36.
    EXPECT_EQ(d.dPhi(rep),
              "Increase number of points or decrease period interval (D_phi=0.36  must be <0.1)");
    // OK stays disabled while D_phi is not below the limit, and label 7 carries the advice.
    EXPECT_FALSE(d.okEnabled());
    EXPECT_EQ(d.label6(), "D_phi=0.36  must be <0.1");
    EXPECT_EQ(d.label7(), "Increase number of points or decrease period interval");
    EXPECT_EQ(d.label8(), "Delta t=40");
    // dPhi writes pgNFreq into the state even when the check fails.
    EXPECT_EQ(s->pg.pgNFreq, 1000);  // stored although too coarse
    // The refusal comes back as the return value only; nothing goes to the reporter.
    EXPECT_TRUE(rep.messages.empty());
}

// clang-format off
struct GridCase {
    const char* name;
    Fields f;
    bool ok;
    // The label 7 text after dPhi, empty when nothing is wrong.
    const char* label7;  // after the check
};
const GridCase kGrid[] = {
    // 40 * 9 / N: 3600 gives 0.1 exactly, 3598.2 would be half-way to 0.1001.
    {"just fine",              {"0.1", "1", "0", "1", "3600"}, true,  ""},
    {"half-way to 0.1001",     {"0.1", "1", "0", "1", "3598"}, true,  "Increase number of points or decrease period interval"},
    {"beyond 0.1001",          {"0.1", "1", "0", "1", "3596"}, false, "Increase number of points or decrease period interval"},
    {"comma as decimal",       {"0,1", "1", "0", "1", "4000"}, true,  ""},
    {"range the wrong way",    {"1", "0.1", "0", "1", "1000"}, false, "Increase number of points or decrease period interval"},
    {"20 parameters",          {"0.1", "1", "1", "9", "40000"}, true, ""},
    {"21 parameters",          {"0.1", "1", "2", "9", "40000"}, false, "Too many parameters: trend + 1 + 2 * harmonics = 21 > 20"},
    {"no harmonic",            {"0.1", "1", "0", "0", "4000"}, false, "The trigonometric polynomial needs at least one harmonic"},
};
// clang-format on

TEST(PeriodogramDialog, GridCheck) {
    for (const GridCase& c : kGrid) {
        // Each case gets a fresh state and dialog, so values stored by one case cannot leak into
        // the next.
        auto s = spanning(40);
        PeriodogramDialog d(*s);
        fill(d, c.f);
        CollectingReporter rep;
        const std::string why = d.dPhi(rep);
        EXPECT_EQ(d.okEnabled(), c.ok) << c.name;
        EXPECT_EQ(why.empty(), c.ok) << c.name << ": " << why;
        EXPECT_EQ(d.label7(), c.label7) << c.name;
    }
}

// Fields that do not convert: OK stays disabled, the labels keep their
// texts, nothing is stored.
TEST(PeriodogramDialog, UnconvertibleFieldsChangeNothing) {
    const Fields bad[] = {{"x", "1", "0", "1", "4000"},    {"0.1", "", "0", "1", "4000"},
                          {"0.1", "1", "a", "1", "4000"},  {"0.1", "1", "0", "1.5", "4000"},
                          {"0.1", "1", "0", "1", "4e3"},   {"0", "1", "0", "1", "4000"},
                          {"0.1", "1", "-1", "1", "4000"}, {"0.1", "1", "0", "1", "0"}};
    for (const Fields& f : bad) {
        auto s = spanning(40);
        PeriodogramDialog d(*s);
        // A valid grid first: D_phi = 40 * 9 / 4000 = 0.09. Label 6 must still show this after
        // each bad fill.
        fill(d, {"0.1", "1", "0", "1", "4000"});
        CollectingReporter rep;
        ASSERT_EQ(d.dPhi(rep), "");
        // Copied so the checks can show that a failed conversion stored nothing.
        const PeriodogramParams before = s->pg;
        fill(d, f);
        EXPECT_NE(d.dPhi(rep), "") << f.pMin << " " << f.trend << " " << f.n;
        EXPECT_FALSE(d.okEnabled());
        EXPECT_EQ(d.label6(), "D_phi=0.09  must be <0.1");
        EXPECT_EQ(s->pg.pgNFreq, before.pgNFreq);
        EXPECT_EQ(s->pg.pgMinPeriod, before.pgMinPeriod);
    }
}

// Batch mode: dt is the longest night of Memo1; an empty line is reported
// by its index and " 1"; more than a million frequencies are refused.
TEST(PeriodogramDialog, BatchModeTakesTheLongestNight) {
    auto s = spanning(400);
    PeriodogramDialog d(*s);
    // Box 1 switches to batch mode. Delta t then comes from the second words of the memo: 0.21,
    // and "0,35" read with a comma gives 0.35, the longest.
    d.setChecked(1, true);
    d.setMemo({"53000V 0.21000", "", "53001V 0,35", "53002V x", "53003V"});
    fill(d, {"0.01", "0.1", "0", "2", "1000"});
    CollectingReporter rep;
    EXPECT_EQ(d.dPhi(rep), "");
    EXPECT_EQ(d.label8(), "Delta t=0.35");
    // 0.35 * 90 * 2 / 1000
    EXPECT_EQ(d.label6(), "D_phi=0.063  must be <0.1");
    EXPECT_EQ(rep.messages, std::vector<std::string>{"1 1"});
    // One more than the batch limit is refused, even though D_phi would shrink.
    d.setField("Edit5", "1000001");
    EXPECT_EQ(d.dPhi(rep), "Batch mode takes at most 1000000 test frequencies");
    EXPECT_FALSE(d.okEnabled());
}

TEST(PeriodogramDialog, BoxesMemoAndCancel) {
    test::TempDir dir;
    const auto old = std::filesystem::current_path();
    // activate reads table.obs from the working folder. The old folder is restored before any
    // check, so a failure cannot leave later tests in the temporary one.
    std::filesystem::current_path(dir.path());
    dir.write("table.obs", "53000V 0.31250\r\n53001V 0.12000\r\n");
    auto s = spanning(40);
    s->fit.fitUseSigma = true;
    // These stored values are what cancel must bring back.
    s->pg = {0.2L, 3, 1, 2, 500, "last.dat"};
    PeriodogramDialog d(*s);
    d.activate();
    std::filesystem::current_path(old);
    EXPECT_EQ(d.memo(), (std::vector<std::string>{"53000V 0.31250", "53001V 0.12000"}));
    // Without the value/error layout "used sigma" is cleared and disabled.
    EXPECT_FALSE(d.enabled(2));
    EXPECT_FALSE(s->fit.fitUseSigma);
    d.setChecked(2, true);
    // Checking a disabled box has no effect.
    EXPECT_FALSE(d.checked(2));
    d.setChecked(3, true);
    EXPECT_TRUE(s->fit.fitAllChannels);

    CollectingReporter rep;
    // Each click toggles a flag and reports it: "true", then "false".
    d.clickLkk(rep);
    d.clickLkk(rep);
    EXPECT_EQ(rep.messages, (std::vector<std::string>{"true", "false"}));

    fill(d, {"0.1", "1", "0", "1", "4000"});
    ASSERT_EQ(d.dPhi(rep), "");
    // dPhi stored 4000, and cancel restores the 500 held at opening.
    EXPECT_EQ(s->pg.pgNFreq, 4000);
    d.cancel();
    EXPECT_EQ(s->pg.pgNFreq, 500);
    EXPECT_EQ(s->pg.pgMinPeriod, 0.2L);
    EXPECT_EQ(s->pg.pgTableName, "last.dat");
    // Cancel puts back the text shown when the dialog opened, the default "1000", and not the
    // stored 500.
    EXPECT_EQ(d.field("Edit5"), "1000");  // the text shown when it opened
}

}  // namespace
}  // namespace zyt
