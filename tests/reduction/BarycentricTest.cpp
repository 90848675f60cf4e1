/*
 * Tests the barycentric correction's coordinate dialog and its command. BaryDialog splits a
 * coordinate line into six edit fields. On OK it turns them into decimal hours and degrees, stored
 * as the texts label3 and label4. baryCorrectionCommand parses those labels back and shifts each
 * table time by the light delay from barycentricDelay, forward or back. The labels must therefore
 * be set, through the dialog or through coordinates(), before the command runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitFixture.h"
#include "fit/LightTime.h"
#include "reduction/BarycentricCorrection.h"

namespace zyt {
namespace {

struct BaryDialogTest : ::testing::Test {
    std::unique_ptr<State> s = std::make_unique<State>();
    BaryDialog d{*s};
    BaryFields& f = d.fields();
    // edit is indexed 1 to 6 for hours, minutes, seconds, degrees, arcminutes and arcseconds.
    // Index 0 is left untouched.
    void setFields(const std::array<const char*, 6>& texts) {
        for (std::size_t i = 0; i < 6; ++i) f.edit[i + 1] = texts[i];
    }
};

TEST_F(BaryDialogTest, SplitTheCoordinateLine) {
    struct Case {
        const char* line;
        std::array<std::string, 7> fields;
    };
    // clang-format off
    const Case cases[] = {
        {"05 57 59.30+53 53 44.9", {"", "05", "57", "59.30", "+53", "53", "44.9"}},
        {"12 00 00.0-05 30 00", {"", "12", "00", "00.0", "-05", "30", "00"}},
        {"21 11 36.5731 +48 09 01.898", {"", "21", "11", "36.5731", "+48", "09", "01.898"}},
        {"nothing", {"", "", "", "", "", "", "nothing"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The sign of the declination starts the degree field, with or without a space before it.
        // A line that does not fit this layout lands whole in the last field.
        f.coorded = c.line;
        d.split();
        EXPECT_EQ(f.edit, c.fields) << c.line;
    }
}

TEST_F(BaryDialogTest, OkWritesTheDecimalCoordinates) {
    struct Case {
        std::array<const char*, 6> fields;
        const char* label3;
        const char* label4;
    };
    // clang-format off
    const Case cases[] = {
        {{"05", "57", "59.30", "+53", "53", "44.9"}, "5.96647222222222", "53.8958055555556"},
        {{"0", "0", "0", "-00", "30", "0"}, "0", "-0.5"},   // minus zero degrees stays south
        {{"0", "0", "0", "+00", "30", "0"}, "0", "0.5"},
        {{"23", "59", "60", "-5", "30", "0"}, "24", "-5.5"},
        {{"1,5", "0", "0", "10", "0", "0"}, "1.5", "10"},    // a comma is a decimal character
    };
    // clang-format on
    for (const Case& c : cases) {
        // Hours 05 57 59.30 give 5 + 57/60 + 59.30/3600 = 5.96647222222222. 23 59 60 gives 24
        // rather than wrapping to 0.
        setFields(c.fields);
        const BaryDialog::OkResult r = d.ok();
        EXPECT_TRUE(r.accepted);
        EXPECT_EQ(f.label3, c.label3);
        EXPECT_EQ(f.label4, c.label4);
        EXPECT_EQ(r.message, std::string("R.A.=") + c.label3 + "\nDec.=" + c.label4);
    }
}

TEST_F(BaryDialogTest, BadFieldsKeepTheDialogOpen) {
    // Each of these fails: a field that is not a number, an empty field, and a degree field that
    // overflows to infinity.
    for (const auto& fields : {std::array<const char*, 6>{"05", "57", "x", "+53", "53", "44.9"},
                               std::array<const char*, 6>{"05", "57", "59", "+53", "", "44.9"},
                               std::array<const char*, 6>{"05", "57", "59", "1e99999", "0", "0"}}) {
        setFields(fields);
        const BaryDialog::OkResult r = d.ok();
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.message, "Invalid input in coordinates:\nhh mm ss\ndd mm ss");
        EXPECT_EQ(f.label3, "0");
        EXPECT_EQ(f.label4, "0");
    }
    d.doubleClick();
    EXPECT_EQ(f.caption, "deprecated");
}

struct BaryCommandTest : ::testing::Test {
    CollectingReporter rep;
    // The dialog's labels of a star at 5.9665 h, +53.9 deg.
    void coordinates(State& s) {
        s.corrections.bary.label3 = "5.9665";
        s.corrections.bary.label4 = "53.9";
    }
    // barycentricDelay returns the corrected time, so subtracting t leaves only the shift in days.
    Extended delay(Extended t) { return barycentricDelay(t, 5.9665L, 53.9L) - t; }
};

TEST_F(BaryCommandTest, ForwardAndBackForFullAndReducedDates) {
    auto s = test::tableOf({{53000.5L, 1}, {2453000.5L, 2}, {2453100.25L, 3}});
    coordinates(*s);
    // The last argument chooses the direction. false applies the delay, and true, with checkBox1
    // set, removes it.
    baryCorrectionCommand(*s, rep, false);
    EXPECT_EQ(s->corrections.baryRA, 5.9665L);
    EXPECT_EQ(s->corrections.baryDec, 53.9L);
    Table& t = s->table;
    // A full date comes back reduced; the same date, reduced or not, gets
    // the same correction.
    EXPECT_EQ(t.obs(1, kTimeCol), 53000.5L + delay(53000.5L));
    // Row 2's full date 2453000.5 is reduced to 53000.5 and gets the same delay, so it matches row
    // 1 exactly.
    EXPECT_EQ(t.obs(2, kTimeCol), t.obs(1, kTimeCol));
    EXPECT_NEAR(double(t.obs(3, kTimeCol) - (53100.25L + delay(53100.25L))), 0, 1e-12);
    // Requires a shift above 1e-3 day (86.4 s), so the equalities above are not met trivially.
    EXPECT_GT(std::fabs(double(delay(53000.5L))), 1e-3);

    s->corrections.bary.checkBox1 = true;
    baryCorrectionCommand(*s, rep, true);
    // Correcting and then undoing returns the original times within 1e-6 day.
    EXPECT_NEAR(double(t.obs(1, kTimeCol) - 53000.5L), 0, 1e-6);
    EXPECT_NEAR(double(t.obs(3, kTimeCol) - 53100.25L), 0, 1e-6);

    // Back on a full date keeps it full.
    auto full = test::tableOf({{2453000.5L, 1}});
    coordinates(*full);
    baryCorrectionCommand(*full, rep, true);
    // Undoing on a full date subtracts the delay of its reduced form and keeps the 2400000 offset.
    EXPECT_NEAR(double(full->table.obs(1, kTimeCol) - (2453000.5L - delay(53000.5L))), 0, 1e-9);
}

TEST_F(BaryCommandTest, RowsStaySortedAndTheWindowFollows) {
    // Sorted as stored: a reduced date before a full one a day earlier.
    auto s = test::tableOf({{53000.7L, 1}, {2452999.6L, 2}});
    coordinates(*s);
    // The window starts on the old end times and must be reset to the new first and last times.
    s->view.xLeft = 53000.7L;
    s->view.xRight = 2452999.6L;
    const Effects e = baryCorrectionCommand(*s, rep, false);
    const Table& t = s->table;
    EXPECT_LT(t.obs(1, kTimeCol), t.obs(2, kTimeCol));
    EXPECT_EQ(t.obs(1, 1), 2);  // the values moved with their times
    EXPECT_EQ(t.obs(2, 1), 1);
    EXPECT_TRUE(e.visibleWindow);
    EXPECT_EQ(s->view.xLeft, t.obs(1, kTimeCol));
    EXPECT_EQ(s->view.xRight, t.obs(2, kTimeCol));
}

TEST_F(BaryCommandTest, LabelsThatAreNotNumbersChangeNothing) {
    auto s = test::tableOf({{53000.5L, 1}});
    // "x" does not parse, so the command reports one error and leaves every time unchanged.
    s->corrections.bary.label3 = "x";
    baryCorrectionCommand(*s, rep, false);
    EXPECT_EQ(rep.messages, std::vector<std::string>{"Error in Barycentric correction"});
    EXPECT_EQ(s->table.obs(1, kTimeCol), 53000.5L);
}

}  // namespace
}  // namespace zyt
