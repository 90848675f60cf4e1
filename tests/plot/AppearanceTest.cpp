/*
 * Tests the appearance entry points that take text or flags from dialogs and menus. The entry
 * points covered are the phase-period field, phase colouring, closing the symbol dialog and the
 * error-bar item. Each test works on a fresh State and checks both the returned success flag and
 * the state fields that the call changes or must leave alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "plot/Appearance.h"
#include "plot/ChannelRenderer.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// A negative period turns into its reciprocal without the sign, so -4 gives 0.25 and -0,5 gives 2.
// The input may use either separator, and the result is written with the given one.
TEST(PhasePeriodField, NormalisedAndNegativePeriodsInverted) {
    struct Case {
        const char* field;
        char sep;
        const char* want;  // nullptr: refused
    };
    // clang-format off
    const Case cases[] = {
        {"-4", '.', "0.25"},
        {"0.5", '.', "0.5"},
        {"0,5", '.', "0.5"},
        {"0.5", ',', "0,5"},
        {"-0,5", ',', "2"},
        {"0", '.', "0"},
        {"abc", '.', nullptr},
        {"", '.', nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // got is false when the text is refused; otherwise it holds the normalised text.
        const auto got = acceptPhasePeriod(c.field, c.sep);
        if (!c.want) {
            EXPECT_FALSE(got) << c.field;
            continue;
        }
        ASSERT_TRUE(got) << c.field;
        EXPECT_EQ(*got, c.want) << c.field;
    }
}

TEST(PhasePeriodField, AnotherPeriodColoursByTheField) {
    auto s = std::make_unique<State>();
    EXPECT_FALSE(setPhaseColours(*s, 4, "x"));
    EXPECT_EQ(s->view.phaseColourMode, 1);  // unchanged
    ASSERT_TRUE(setPhaseColours(*s, 4, "-4"));
    EXPECT_EQ(s->view.phaseColourPeriodText, "0.25");
    EXPECT_EQ(phaseColourPeriod(*s), 0.25L);
    ASSERT_TRUE(setPhaseColours(*s, 4, "0"));
    // A period of 0 is accepted and stored, although colouring then uses 1.
    EXPECT_EQ(phaseColourPeriod(*s), 1);  // a period of 0 colours by 1
    // With ',' as the decimal separator, "2.5" still reads as 2.5.
    s->table.decimalSep = ',';
    ASSERT_TRUE(setPhaseColours(*s, 4, "2.5"));
    EXPECT_EQ(phaseColourPeriod(*s), 2.5L);
}

TEST(SymbolDialogClose, CancelLeavesPointsAndZoomReadsTheFieldsAgain) {
    auto s = std::make_unique<State>();
    // Cancelling returns false and keeps the old symbol, but the dialog's fields stay.
    EXPECT_FALSE(closeSymbolDialog(*s, "line", 4, false));
    EXPECT_EQ(s->view.symbolName, "point");
    // The dialog still reads "line": the next zoom takes it.
    Table& t = s->table;
    // This is a two-row, one-channel table with a time span of 1, enough for zoomIn to succeed.
    t.fileList = std::vector<std::string>{"x.dat"};
    t.nRows = 2;
    t.nChan = t.lastChan = 1;
    t.obs(1, 0) = 0;
    t.obs(2, 0) = 1;
    t.noteRowUsed(2);
    t.curRow = 1;
    s->view.xRight = 1;
    s->view.xSpan = 1;
    ASSERT_TRUE(zoomIn(*s));
    EXPECT_EQ(s->view.symbolName, "line");
    EXPECT_EQ(s->view.symbolSize, 4);
    EXPECT_TRUE(closeSymbolDialog(*s, "circle", 40, true));
    EXPECT_EQ(s->view.symbolName, "circle");
    // The size 40 is clamped to 15.
    EXPECT_EQ(s->view.symbolSize, 15);  // the field's range is 2..15
}

// setErrorBars does not change the item while errorbar1Enabled is false.
TEST(ErrorBarMark, OnlyInThePackedLayout) {
    auto s = std::make_unique<State>();
    s->menu.errorbar1 = true;
    EXPECT_FALSE(setErrorBars(*s, false));
    EXPECT_TRUE(s->menu.errorbar1);
    s->menu.errorbar1Enabled = true;
    EXPECT_TRUE(setErrorBars(*s, false));
    EXPECT_FALSE(s->menu.errorbar1);
}

}  // namespace
}  // namespace zyt
