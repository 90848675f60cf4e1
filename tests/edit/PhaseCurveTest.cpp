#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "edit/KeyTable.h"
#include "edit/PhaseCurveCommands.h"
#include "fit/Phase.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// Nine observations 0.37 apart (phases 0.37, 0.74, 0.11, ... with T0 = 100,
// P = 1), channel 1 a sinusoid of the phase, channel 2 with one absent value.
struct Folding {
    std::unique_ptr<State> s = std::make_unique<State>();
    CollectingReporter rep;
    KeyTable keys;
    TempDir dir;
    static constexpr int kN = 9;
    Folding() {
        Table& t = s->table;
        t.lastChan = t.nChan = s->view.spinMax = 2;
        const std::string name = dir.file("star.dat");
        t.fileList = std::vector<std::string>{name};
        t.dataFileName = name;
        t.settingsPath = dir.file("zyt.ini");
        for (int i = 1; i <= kN; ++i) {
            t.noteRowUsed(i);
            t.obs(i, kTimeCol) = 100 + 0.37L * i;
            t.obs(i, 1) = 10 + std::sin(kTwoPi * 0.37L * i);
            t.obs(i, 2) = 20 + i;
            t.present(i, 1) = t.present(i, 2) = 1;
        }
        t.present(4, 2) = 0;
        t.nRows = kN;
        t.curRow = t.curChan = 1;
        ViewState& v = s->view;
        v.viewFirst = 1;
        v.viewLast = kN;
        v.xLeft = t.obs(1, kTimeCol);
        v.xRight = t.obs(kN, kTimeCol);
        v.xSpan = v.xRight - v.xLeft;
        FitModel& m = s->fit;
        m.polyDeg = 1;
        m.trigDeg1 = 0;
        m.trigDeg2 = 2;
        m.fitOmega1 = 0.7L;
        m.fitOmega2 = 2.5L;
    }
    Table& t() { return s->table; }
    // The elements T0 = 100, P = 1 and the key F: the table folded.
    void foldWithKey() {
        s->le.lePeriod = 1;
        s->le.leEpoch = 100;
        key("F");
        ASSERT_TRUE(s->menu.fasecur1);
    }
    Effects key(const std::string& name) {
        KeyContext ctx{*s, rep, {}, {}, dir.path().string() + "/"};
        return keys.press(ctx, *parseKeyName(name));
    }
    // The menu item with the dialog answered by these fields and Ok.
    Effects menu(const char* p = "1", const char* t0 = "100", const char* q = "0") {
        return phaseCurveMenu(*s, rep, [&](LightElementsDialog& d) {
            d.setField("Edit1", p);
            d.setField("Edit2", t0);
            d.setField("Edit3", q);
            return d.ok();
        });
    }
    struct Obs {
        Extended time, v1, v2;
        bool here2;
    };
    std::vector<Obs> rows() {
        std::vector<Obs> out;
        for (int r = 1; r <= t().nRows; ++r)
            out.push_back(
                {t().obs(r, kTimeCol), t().obs(r, 1), t().obs(r, 2), t().present(r, 2) != 0});
        return out;
    }
};

void expectSameRows(const std::vector<Folding::Obs>& a, const std::vector<Folding::Obs>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].time, b[i].time) << i;
        EXPECT_EQ(a[i].v1, b[i].v1) << i;
        EXPECT_EQ(a[i].v2, b[i].v2) << i;
        EXPECT_EQ(a[i].here2, b[i].here2) << i;
    }
}

TEST(PhaseCurve, MenuFoldsSortsFitsAndComesBackToTheSameTableAndModel) {
    Folding f;
    f.s->fit.fitVisibleOnly = true;  // with stale visible rows: the window shows them all
    f.s->view.viewLast = 3;
    const auto before = f.rows();
    const FitModel model = f.s->fit;
    const Effects e = f.menu();
    EXPECT_TRUE(e.picture);
    Table& t = f.t();
    ASSERT_TRUE(f.s->menu.fasecur1);
    ASSERT_EQ(t.nRows, 2 * Folding::kN);
    for (int r = 2; r <= t.nRows; ++r) EXPECT_LE(t.obs(r - 1, kTimeCol), t.obs(r, kTimeCol)) << r;
    EXPECT_GE(t.obs(1, kTimeCol), -0.5L);
    EXPECT_LE(t.obs(t.nRows, kTimeCol), 1.5L);
    // Every row's phase is that of its observation time, or one cycle off.
    for (int r = 1; r <= t.nRows; ++r) {
        const Extended cyc = t.obs(r, kSpareCol) - 100;
        const Extended off = t.obs(r, kTimeCol) - (cyc - std::floor(cyc));
        EXPECT_NEAR(double(std::fabs(off) < 0.5L ? off : std::fabs(off) - 1), 0.0, 1e-12) << r;
    }
    EXPECT_EQ(f.s->view.xLeft, -0.5L);
    EXPECT_EQ(f.s->view.xRight, 1.5L);
    EXPECT_EQ(f.s->view.xSpan, 2);
    // The phase model: one harmonic of period 1 in phase, fitted on the
    // doubled table (each observation counted once).
    const FitModel& m = f.s->fit;
    EXPECT_EQ(m.polyDeg, 0);
    EXPECT_EQ(m.trigDeg1, 1);
    EXPECT_EQ(m.trigDeg2, 0);
    EXPECT_EQ(m.fitOmega1, kTwoPi);
    EXPECT_TRUE(f.s->fitResult.fitOn);
    EXPECT_EQ(f.s->fitResult.fitNUsed, 2 * Folding::kN);
    EXPECT_EQ(f.s->fitResult.fitNHalf, Folding::kN);
    // y = 10 + sin(2 pi phase): the fit finds it exactly (about T_mean).
    const Extended tm = f.s->fitResult.tMean;
    EXPECT_NEAR(double(f.s->fitResult.fitCoef[1][1]), 10, 1e-12);
    EXPECT_NEAR(double(f.s->fitResult.fitCoef[2][1]), double(std::cos(kTwoPi * tm)), 1e-12);
    EXPECT_NEAR(double(f.s->fitResult.fitCoef[3][1]), double(std::sin(kTwoPi * tm)), 1e-12);
    // The settings got the elements and the user's own model.
    const std::string ini = readFile(f.dir.file("zyt.ini"));
    EXPECT_NE(ini.find("\r\n 1.00000000000000E+0002  1.00000000000000E+0000\r\n"),
              std::string::npos)
        << ini;
    EXPECT_NE(ini.find("\r\n1\r\n"), std::string::npos) << ini;

    f.menu();
    EXPECT_FALSE(f.s->menu.fasecur1);
    expectSameRows(f.rows(), before);
    EXPECT_EQ(f.s->fit.polyDeg, model.polyDeg);
    EXPECT_EQ(f.s->fit.trigDeg1, model.trigDeg1);
    EXPECT_EQ(f.s->fit.trigDeg2, model.trigDeg2);
    EXPECT_EQ(f.s->fit.trigDeg3, model.trigDeg3);
    EXPECT_EQ(f.s->fit.fitOmega1, model.fitOmega1);
    EXPECT_EQ(f.s->view.xLeft, t.obs(1, kTimeCol));
    EXPECT_EQ(f.s->view.xRight, t.obs(Folding::kN, kTimeCol));
    // The curve shown is refitted with the model in use again.
    EXPECT_EQ(f.s->fitResult.nParams, 1 + 1 + 2 * 2);
    EXPECT_EQ(f.s->fitResult.fitNUsed, Folding::kN);
}

TEST(PhaseCurve, CancelOrTooManyRowsLeaveTheTableAlone) {
    Folding f;
    phaseCurveMenu(*f.s, f.rep, [](LightElementsDialog&) { return false; });
    EXPECT_FALSE(f.s->menu.fasecur1);
    EXPECT_EQ(f.t().nRows, Folding::kN);

    f.t().nRows = kMaxPhaseObservations + 1;
    f.menu();
    EXPECT_FALSE(f.s->menu.fasecur1);
    EXPECT_EQ(f.t().nRows, kMaxPhaseObservations + 1);
    ASSERT_EQ(f.rep.messages.size(), 1u);
    EXPECT_NE(f.rep.messages[0].find("500000"), std::string::npos);
}

TEST(PhaseCurve, KeyFUsesTheStoredElementsAndShowsOneCycle) {
    Folding f;
    const auto before = f.rows();
    f.key("F");  // no period yet
    EXPECT_FALSE(f.s->menu.fasecur1);
    f.s->le.lePeriod = 1;
    f.s->le.leEpoch = 100;
    // A fit of the visible rows (as the extrema leave it) takes the rows of
    // the new window, not those of the old one.
    f.s->fit.fitVisibleOnly = true;
    f.s->view.viewFirst = 2;
    f.s->view.viewLast = 4;
    const Effects e = f.key("F");
    EXPECT_TRUE(e.picture);
    ASSERT_TRUE(f.s->menu.fasecur1);
    EXPECT_EQ(f.t().nRows, 2 * Folding::kN);
    EXPECT_EQ(f.s->view.xLeft, 0);
    EXPECT_EQ(f.s->view.xRight, 1);
    EXPECT_TRUE(f.s->fitResult.fitOn);
    EXPECT_EQ(f.s->fitResult.fitNUsed, Folding::kN);  // phases 0..1: each observation once
    EXPECT_EQ(f.s->fit.trigDeg1, 1);
    EXPECT_NEAR(double(f.s->fitResult.fitCoef[1][1]), 10, 1e-12);
    f.key("F");
    EXPECT_EQ(f.s->fitResult.fitNUsed, Folding::kN);  // refitted on every row again
    EXPECT_FALSE(f.s->menu.fasecur1);
    expectSameRows(f.rows(), before);
    EXPECT_EQ(f.s->fit.trigDeg2, 2);

    f.t().dataFileName.clear();  // no data file: nothing
    f.key("F");
    EXPECT_FALSE(f.s->menu.fasecur1);
}

// Rows of the folded table that hold the observation of this time.
std::vector<int> rowsOf(Table& t, Extended time) {
    std::vector<int> out;
    for (int r = 1; r <= t.nRows; ++r)
        if (t.obs(r, kSpareCol) == time) out.push_back(r);
    return out;
}

TEST(PhaseCurve, DeletionsInThePhaseViewTakeBothRowsOfTheObservation) {
    Folding f;
    f.foldWithKey();
    Table& t = f.t();
    const Extended gone = 100 + 0.37L * 5;  // phase 0.85: its first row lies in the second half
    auto twins = rowsOf(t, gone);
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_EQ(twins[1] - twins[0], Folding::kN);

    // Delete and undo: both rows lose the point, both get it back.
    t.curRow = twins[1];
    t.curChan = 1;
    f.key("Delete");
    EXPECT_EQ(t.present(twins[0], 1), 0);
    EXPECT_EQ(t.present(twins[1], 1), 0);
    f.key("Ctrl+Z");
    EXPECT_EQ(t.present(twins[0], 1), 1);
    EXPECT_EQ(t.present(twins[1], 1), 1);

    // Ctrl+Delete on the row in the second half removes the observation.
    t.curRow = twins[1];
    f.key("Ctrl+Delete");
    EXPECT_EQ(t.nRows, 2 * Folding::kN - 2);
    EXPECT_TRUE(rowsOf(t, gone).empty());
    f.key("F");
    ASSERT_EQ(t.nRows, Folding::kN - 1);
    for (int i = 1, r = 1; i <= Folding::kN; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(t.obs(r, kTimeCol), 100 + 0.37L * i) << i;
        EXPECT_EQ(t.present(r, 1), 1) << i;
        ++r;
    }
}

TEST(PhaseCurve, KeyTPutsTheObservationTimesIntoChannel2) {
    Folding f;
    f.foldWithKey();
    Table& t = f.t();
    const Effects e = f.key("T");
    EXPECT_TRUE(e.ranges && e.picture);
    for (int r = 1; r <= t.nRows; ++r) {
        EXPECT_EQ(t.obs(r, 2), t.obs(r, kSpareCol)) << r;
        // The flags stay: observation 4 keeps its absent channel 2.
        EXPECT_EQ(t.present(r, 2) == 0, t.obs(r, kSpareCol) == 100 + 0.37L * 4) << r;
    }
}

}  // namespace
}  // namespace zyt
