/*
 * Builds a noisy sinusoid with a slow trend as a table, then runs correctPeriod from a period
 * slightly off the true one. The first test checks the frequency error against the formula for an
 * evenly sampled sinusoid, and that the fit model, fit coefficients and light elements stay as
 * they were until the call with the "use as period" flag. The second covers refusals through the
 * reporter, a cancelled run, and the dialog's prefill and field parsing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fit/FitFixture.h"
#include "fit/PeriodCorrection.h"

namespace zyt {
namespace {

// N points over T days of A sin(2 pi t / P) plus a trend, with Gaussian
// noise sigma.
struct Sine {
    static constexpr int kN = 400;
    // 40 days at a period of 0.731 d cover about 55 cycles.
    static constexpr Extended kT = 40, kP = 0.731L, kA = 0.2L;
    static constexpr double kSigma = 0.02;
    std::unique_ptr<State> s;
    Sine() {
        // The fixed seed makes the times and the noise the same on every run, so the tolerances
        // below hold run to run.
        std::mt19937 gen(5);
        std::normal_distribution<double> noise(0, kSigma);
        std::uniform_real_distribution<double> when(0, double(kT));
        std::vector<Extended> times;
        for (int i = 0; i < kN; ++i) times.push_back(when(gen));
        std::sort(times.begin(), times.end());
        std::vector<std::vector<Extended>> rows;
        for (Extended t : times)
            rows.push_back({t, 10 + 0.001L * t + kA * std::sin(kTwoPi * t / kP) + noise(gen)});
        s = test::tableOf(rows);
        // The dialog checks further down expect fields written with a point, as in "0.5" and
        // "0.25".
        s->table.decimalSep = '.';
    }
};

TEST(PeriodCorrection, RecoversThePeriodWithTheErrorOfTheTheory) {
    Sine d;
    State& s = *d.s;
    // These model values differ from the correction's own degrees, so any change the correction
    // makes to s.fit or fitCoef shows in the checks after the call.
    s.fit.polyDeg = 4;
    s.fit.trigDeg1 = 2;
    s.fitResult.fitOn = true;
    s.fitResult.fitCoef[1][1] = 123;
    const FitModel model = s.fit;
    CollectingReporter rep;
    // Start 0.6/(10 T) off in frequency, inside the searched range.
    const Extended f0 = 1 / Sine::kP + 0.06L / Sine::kT;
    PeriodCorrectionParams p;
    // f0 = 1/0.731 + 0.06/40 = 1.36799 + 0.0015 = 1.36949 per day, so the search starts from P ≈
    // 0.7302 d, about 0.0008 d short.
    p.period = 1 / f0;
    p.polyDeg = 1;
    p.trigDeg = 1;
    const PeriodCorrectionResult r = correctPeriod(s, rep, p);
    ASSERT_TRUE(r.done) << r.text;
    EXPECT_FALSE(r.atEdge);
    // sigma_f = sqrt(6/N) sigma / (pi A T) for a sinusoid sampled evenly.
    const double sf =
        std::sqrt(6.0 / Sine::kN) * Sine::kSigma / (M_PI * double(Sine::kA * Sine::kT));
    // With N = 400, sigma = 0.02, A = 0.2 and T = 40: sqrt(0.015) * 0.02 / 25.13 ≈ 9.7e-5 cycles
    // per day.
    EXPECT_NEAR(double(r.frequencySigma) / sf, 1.0, 0.25);
    EXPECT_LT(std::fabs(double(r.period - Sine::kP)), 4 * double(r.periodSigma));
    // P = 1/f, so the period error is the frequency error divided by f squared.
    EXPECT_NEAR(double(r.periodSigma), double(r.frequencySigma / (r.frequency * r.frequency)),
                1e-15);
    EXPECT_GT(r.theta, 0.9);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0].substr(0, 19), "corrected period P=");
    EXPECT_EQ(s.phase.form26Result, rep.messages[0]);
    // The fit model and results are as they were; the light elements too.
    EXPECT_EQ(s.fit.polyDeg, model.polyDeg);
    EXPECT_EQ(s.fit.trigDeg1, model.trigDeg1);
    EXPECT_EQ(s.fit.fitOmega1, model.fitOmega1);
    EXPECT_EQ(s.fitResult.fitCoef[1][1], 123);
    EXPECT_EQ(s.le.lePeriod, 0);

    // Only with this flag is correctedPeriod copied into the light elements; the first call left
    // lePeriod at 0.
    correctPeriod(s, rep, p, true);  // "use as period"
    EXPECT_EQ(s.le.lePeriod, s.phase.correctedPeriod);
}

TEST(PeriodCorrection, RefusalsCancelAndTheDialog) {
    Sine d;
    State& s = *d.s;
    CollectingReporter rep;
    PeriodCorrectionParams p;
    p.period = Sine::kP;
    p.polyDeg = 3;
    // The 22 parameters are refused before any fit is made.
    p.trigDeg = 9;  // 3 + 1 + 18 parameters
    EXPECT_FALSE(correctPeriod(s, rep, p).done);
    EXPECT_NE(rep.messages.back().find("too many parameters"), std::string::npos);
    p.trigDeg = 1;
    // While the phase curve menu item is set, the correction is refused with a message.
    s.menu.fasecur1 = true;
    EXPECT_FALSE(correctPeriod(s, rep, p).done);
    EXPECT_NE(rep.messages.back().find("phase curve"), std::string::npos);
    s.menu.fasecur1 = false;

    CollectingReporter stop;
    // The reporter asks to stop partway, so the run ends without a result message, with the fit
    // degree and correctedPeriod unchanged.
    stop.cancelAt = 5;
    s.fit.polyDeg = 2;
    const PeriodCorrectionResult r = correctPeriod(s, stop, p);
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(stop.messages.empty());
    EXPECT_EQ(stop.lastStatus, "period correction cancelled");
    EXPECT_EQ(s.fit.polyDeg, 2);
    EXPECT_EQ(s.phase.correctedPeriod, 0);

    // The dialog: empty fields are filled from the elements and models.
    s.le.lePeriod = 0.5L;
    s.pg.pgTrigDeg = 3;
    PeriodCorrectionDialog dlg(s);
    dlg.prefill();
    EXPECT_EQ(dlg.field(1), "0.5");
    // Field 2 shows "2" because s.fit.polyDeg was set to 2 above; field 1 comes from lePeriod and
    // field 3 from pgTrigDeg.
    EXPECT_EQ(dlg.field(2), "2");
    EXPECT_EQ(dlg.field(3), "3");
    struct Case {
        const char *p, *d, *t;
        bool ok;
    };
    // clang-format off
    const Case cases[] = {
        {"0,25", "0", "1", true},
        {"0",    "0", "1", false},
        {"-1",   "0", "1", false},
        {"1",    "-1", "1", false},
        {"1",    "0", "0", false},
        {"x",    "0", "1", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        dlg.field(1) = c.p;
        dlg.field(2) = c.d;
        dlg.field(3) = c.t;
        // A zero or negative period, a negative degree, zero harmonics or a non-number all make
        // ok() return nothing; a comma is read as the decimal separator.
        EXPECT_EQ(dlg.ok().has_value(), c.ok) << c.p << " " << c.d << " " << c.t;
    }
    dlg.field(1) = "0,25";
    EXPECT_EQ(dlg.ok()->period, 0.25L);
    // A successful ok() also rewrites the field with a point.
    EXPECT_EQ(dlg.field(1), "0.25");
}

}  // namespace
}  // namespace zyt
