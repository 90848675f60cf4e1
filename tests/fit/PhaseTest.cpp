#include <gtest/gtest.h>

#include <cmath>

#include "fit/FitFixture.h"
#include "fit/LightElementsDialog.h"
#include "fit/Phase.h"

namespace zyt {
namespace {

LightElements elements(Extended t0, Extended p, Extended q) {
    LightElements le;
    le.leEpoch = t0;
    le.lePeriod = p;
    le.leQ = q;
    return le;
}

TEST(Phase, PhasesOfTheLinearElements) {
    const LightElements le = elements(2450000.5L, 0.75L, 0);
    struct Case {
        Extended t, phase;
    };
    // clang-format off
    const Case cases[] = {
        {2450000.5L - 0.3L * 0.75L, 0.7L},   // before the epoch: 1 - 0.3
        {2450000.5L + 2 * 0.75L, 0},          // whole cycles
        {2450000.5L + 0.25L * 0.75L, 0.25L},
        {2450000.5L - 3.5L * 0.75L, 0.5L},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NEAR(double(phaseOf(le, c.t)), double(c.phase), 1e-9) << double(c.t);
    // Q = 0: the cycle number is (t - T0)/P itself.
    EXPECT_EQ(cycleOf(le, 2450010.0L), (2450010.0L - 2450000.5L) / 0.75L);
}

TEST(Phase, QuadraticElementsTakeTheRootNearTheLinearCycle) {
    // The root of Q E^2 + P E = t - T0 computed without cancellation:
    // E = 2 E0 / (1 + sqrt(1 + x)), x = 4 Q (t - T0) / P^2.
    auto stableRoot = [](const LightElements& le, Extended t) {
        const Extended e0 = (t - le.leEpoch) / le.lePeriod;
        const Extended x = 4 * le.leQ * (t - le.leEpoch) / (le.lePeriod * le.lePeriod);
        return 2 * e0 / (1 + std::sqrt(1 + x));
    };
    struct Case {
        Extended q, t;
    };
    // clang-format off
    const Case cases[] = {
        {1e-9L, 1000},      // x = 4e-6: the series
        {-3e-8L, 2500},     // x = -3e-4: the series
        {4e-7L, 10000},     // x = 0.016: the series, near its limit
        {1e-5L, 10000},     // x = 0.4: the closed form
        {-2e-5L, 5000},     // x = -0.4: the closed form
    };
    // clang-format on
    for (const Case& c : cases) {
        const LightElements le = elements(0, 1, c.q);
        const Extended e = cycleOf(le, c.t);
        EXPECT_NEAR(double(e / stableRoot(le, c.t) - 1), 0.0, 1e-17) << double(c.q);
        // It is a root: T0 + P E + Q E^2 gives the time back.
        EXPECT_NEAR(double(le.leEpoch + le.lePeriod * e + le.leQ * e * e), double(c.t),
                    1e-12 * double(c.t));
    }
    // Beyond the turning point of a decreasing period there is no cycle.
    EXPECT_TRUE(std::isnan(cycleOf(elements(0, 1, -1e-3L), 1000)));
}

TEST(Phase, FoldedTableHoldsEveryObservationTwiceOneCycleApart) {
    // T0 = 0, P = 1: the time is the phase. Phase 0.5 exactly goes to 1.5,
    // a phase just above it below 0.
    const Extended above = 0.5L + 0x1p-30L;
    auto s = test::tableOf({{10.2L, 1, 5}, {20.5L, 2, 6}, {30.0L + above, 3, 7}});
    s->le = elements(0, 1, 0);
    Table& t = s->table;
    t.present(2, 2) = 0;
    t.backupToAux();
    t.obsAux(1, 1) = 11;  // the backup differs from the table (another view)
    t.errRows.resize(3, 2);
    t.errRows.at(3, 1) = 0.05;

    ASSERT_EQ(foldIntoPhases(*s), "");
    ASSERT_EQ(t.nRows, 6);
    struct Row {
        int row;
        Extended time, spare, c1;
        bool c2;
    };
    // clang-format off
    const Row rows[] = {
        {1, 0.2L,  10.2L,         1, true},
        {2, 0.5L,  20.5L,         2, false},
        {3, above, 30.0L + above, 3, true},
        {4, 1.2L,  10.2L,         1, true},
        {5, 1.5L,  20.5L,         2, false},
        {6, above - 1, 30.0L + above, 3, true},
    };
    // clang-format on
    for (const Row& r : rows) {
        EXPECT_NEAR(double(t.obs(r.row, kTimeCol)), double(r.time), 1e-12) << r.row;
        EXPECT_EQ(t.obs(r.row, kSpareCol), r.spare) << r.row;
        EXPECT_EQ(t.obs(r.row, 1), r.c1) << r.row;
        EXPECT_EQ(t.present(r.row, 2) != 0, r.c2) << r.row;
        // The backup is folded the same way, with its own values.
        EXPECT_EQ(t.obsAux(r.row, kTimeCol), t.obs(r.row, kTimeCol)) << r.row;
    }
    EXPECT_LT(t.obs(6, kTimeCol), 0);
    EXPECT_EQ(t.obsAux(4, 1), 11);
    EXPECT_EQ(t.errRows.rows, 6);
    EXPECT_EQ(t.errRows.at(6, 1), 0.05);

    // Sorted by phase, then unfolded: the observations in time order again.
    sortRowsWithCompanions(*s);
    EXPECT_EQ(t.obs(1, kTimeCol), above - 1);
    EXPECT_EQ(t.errRows.at(1, 1), 0.05);
    EXPECT_EQ(t.obsAux(1, kTimeCol), above - 1);
    unfoldPhases(*s);
    sortRowsWithCompanions(*s);
    ASSERT_EQ(t.nRows, 3);
    const Extended times[] = {10.2L, 20.5L, 30.0L + above};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(t.obs(r, kTimeCol), times[r - 1]) << r;
        EXPECT_EQ(t.obs(r, 1), r) << r;
        EXPECT_EQ(t.obsAux(r, kTimeCol), times[r - 1]) << r;
    }
    EXPECT_EQ(t.present(2, 2), 0);
    EXPECT_EQ(t.obsAux(1, 1), 11);
    EXPECT_EQ(t.errRows.rows, 3);
    EXPECT_EQ(t.errRows.at(3, 1), 0.05);
}

TEST(Phase, FoldRefusesWhatTheDoubledTableCannotHold) {
    auto s = test::tableOf({{1, 1}, {2, 2}});
    s->le = elements(0, 1, 0);
    s->table.nRows = kMaxPhaseObservations + 1;
    EXPECT_NE(foldIntoPhases(*s).find("at most 500000"), std::string::npos);
    EXPECT_EQ(s->table.nRows, kMaxPhaseObservations + 1);

    auto q = test::tableOf({{1, 1}, {5000, 2}});
    q->le = elements(0, 1, -1e-3L);  // no phase for t = 5000
    EXPECT_NE(foldIntoPhases(*q).find("row 2"), std::string::npos);
    EXPECT_EQ(q->table.nRows, 2);
    EXPECT_EQ(q->table.obs(1, kTimeCol), 1);
}

TEST(Phase, PhaseModelIsPutAsideAndComesBack) {
    State s;
    FitModel& m = s.fit;
    m.polyDeg = 3;
    m.trigDeg1 = 0;
    m.trigDeg2 = 2;
    m.trigDeg3 = 1;
    m.fitOmega1 = 0.5L;
    usePhaseModel(s);
    EXPECT_EQ(m.polyDeg, 0);
    EXPECT_EQ(m.trigDeg1, 1);  // 0 becomes one harmonic
    EXPECT_EQ(m.trigDeg2, 0);
    EXPECT_EQ(m.trigDeg3, 0);
    EXPECT_EQ(m.fitOmega1, kTwoPi);
    restoreSavedModel(s);
    EXPECT_EQ(m.polyDeg, 3);
    EXPECT_EQ(m.trigDeg1, 0);
    EXPECT_EQ(m.trigDeg2, 2);
    EXPECT_EQ(m.trigDeg3, 1);
    EXPECT_EQ(m.fitOmega1, 0.5L);
    m.trigDeg1 = 4;  // a degree already set stays
    usePhaseModel(s);
    EXPECT_EQ(m.trigDeg1, 4);
}

TEST(LightElementsDialog, OkStoresOrStaysOpen) {
    struct Case {
        const char *p, *t0, *q;
        bool stored;
        Extended period, epoch, quad;
        const char* shownP;
    };
    // clang-format off
    const Case cases[] = {
        {"-0.25", "100",  "0",    true,  4,   100,   0,             "-0.25"},  // a frequency
        {"0,5",   "2,25", "1e-9", true,  0.5, 2.25L, double(1e-9L), "0.5"},    // commas are points
        {"0",     "1",    "0",    false, 0,   0,     0,             "0"},      // P = 0
        {"abc",   "1",    "0",    false, 0,   0,     0,             "abc"},
        {"1",     "1",    "1,5",  false, 0,   0,     0,             "1"},      // Q takes no comma
    };
    // clang-format on
    for (const Case& c : cases) {
        State s;
        s.table.decimalSep = '.';
        LightElementsDialog d(s);
        d.setField("Edit1", c.p);
        d.setField("Edit2", c.t0);
        d.setField("Edit3", c.q);
        EXPECT_EQ(d.ok(), c.stored) << c.p;
        EXPECT_EQ(d.field("Edit1"), c.shownP) << c.p;
        EXPECT_EQ(s.le.lePeriod, c.period) << c.p;
        EXPECT_EQ(s.le.leEpoch, c.epoch) << c.p;
        EXPECT_EQ(s.le.leQ, c.quad) << c.p;
    }
    // The period and Q are kept with double precision, the epoch in full.
    State s;
    LightElementsDialog d(s);
    d.setField("Edit1", "0.1");
    d.setField("Edit2", "0.1");
    d.setField("Edit3", "0.1");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(s.le.lePeriod, Extended(0.1));
    EXPECT_EQ(s.le.leQ, Extended(0.1));
    EXPECT_EQ(s.le.leEpoch, 0.1L);
    EXPECT_EQ(LightElementsDialog(s).defaultText("Edit1"), "1");
}

}  // namespace
}  // namespace zyt
