/*
 * Refines a rough period by least squares on channel 1 and holds the dialog that collects its
 * inputs. The dialog's three text fields live in State::phase: prefill fills the empty ones from
 * current settings, and ok parses them into PeriodCorrectionParams, which validate checks before
 * correctPeriod runs. correctPeriod fits the trend alone, then refits trend plus trigonometric
 * polynomial through polynom(s) at trial frequencies, first on a grid and then by golden section.
 * It takes the error from the curvature of the sum of squares. Because polynom writes into State's
 * fit model and results, a guard restores both when the search ends.
 */
#include "fit/PeriodCorrection.h"

#include <cmath>
#include <limits>
#include <memory>

#include "fit/LeastSquares.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"

namespace zyt {

std::string PeriodCorrectionParams::validate() const {
    if (!(period > 0) || !std::isfinite(period)) return "the period must be a number above 0";
    if (polyDeg < 0) return "the degree of the polynomial must not be negative";
    if (trigDeg < 1) return "the degree of the trigonometrical polynomial must be 1 or more";
    // Example: polyDeg 2 and trigDeg 3 need 2 + 1 + 6 = 9 linear parameters.
    if (polyDeg + 1 + 2 * trigDeg > kMaxFitParams)
        return "too many parameters: degree + 1 + 2 * trigonometrical degree must not exceed " +
               std::to_string(kMaxFitParams);
    return "";
}

std::string& PeriodCorrectionDialog::field(int edit) {
    PhaseCurveState& p = s_.phase;
    // Any number other than 1 or 2 selects the third field.
    return edit == 1 ? p.form26Edit1 : edit == 2 ? p.form26Edit2 : p.form26Edit3;
}

void PeriodCorrectionDialog::prefill() {
    // The period is written with 15 significant digits and the table's decimal character, the form
    // ok parses back.
    if (field(1).empty()) field(1) = fmtGeneral(s_.le.lePeriod, 15, s_.table.decimalSep);
    if (field(2).empty()) field(2) = std::to_string(s_.fit.polyDeg);
    if (field(3).empty()) field(3) = std::to_string(s_.pg.pgTrigDeg);
}

std::optional<PeriodCorrectionParams> PeriodCorrectionDialog::ok() {
    const char sep = s_.table.decimalSep;
    // Both separators are mapped to sep before parsing, so 1,25 and 1.25 read alike.
    for (char& c : field(1))
        if (c == ',' || c == '.') c = sep;
    const auto period = parseNumber(field(1), sep);
    const auto deg = parseInteger(field(2));
    const auto trig = parseInteger(field(3));
    if (!period || !(*period > 0) || !deg || *deg < 0 || !trig || *trig <= 0) return std::nullopt;
    PeriodCorrectionParams p;
    p.period = *period;
    // Degrees above 1000 are cut to 1000 before narrowing to int; validate then rejects any
    // combination above kMaxFitParams.
    p.polyDeg = int(std::min<long>(*deg, 1000));
    p.trigDeg = int(std::min<long>(*trig, 1000));
    return p;
}

namespace {

// Puts the fit model and results back however the correction ends.
class FitGuard {
  public:
    explicit FitGuard(State& s)
        : s_(s), model_(s.fit), result_(std::make_unique<FitResult>(s.fitResult)) {}
    ~FitGuard() {
        s_.fit = model_;
        s_.fitResult = *result_;
    }
    FitGuard(const FitGuard&) = delete;
    FitGuard& operator=(const FitGuard&) = delete;

  private:
    State& s_;
    FitModel model_;
    std::unique_ptr<FitResult> result_;
};

// Times of the first and last present channel-1 values.
bool timeSpan(const State& s, Extended& first, Extended& last) {
    const Table& t = s.table;
    // a moves forward to the first present channel-1 row, and b moves back to the last.
    int a = 1, b = t.nRows;
    while (a <= t.nRows && !t.present(a, 1)) ++a;
    while (b >= 1 && !t.present(b, 1)) --b;
    // With at most one present row, a >= b and there is no span.
    if (a >= b) return false;
    first = t.obs(a, kTimeCol);
    last = t.obs(b, kTimeCol);
    // Equal first and last times also count as no span; the span divides the range width later on.
    return last > first;
}

std::string g(Extended x, int digits = 12) {
    return fmtGeneral(x, digits);
}

}  // namespace

PeriodCorrectionResult correctPeriod(State& s, Reporter& rep, const PeriodCorrectionParams& p,
                                     bool apply) {
    PeriodCorrectionResult res;
    // Each refusal is stored in the result and in the dialog's result field, and it is shown as a
    // message; done stays false.
    auto refuse = [&](const std::string& why) {
        res.text = why;
        s.phase.form26Result = why;
        rep.message(why);
        return res;
    };
    if (s.table.nRows < 1) return refuse("period correction: no data");
    // With the phase curve on, the time column holds phases, not times.
    if (s.menu.fasecur1)
        return refuse("period correction: switch the phase curve off first (the times are phases)");
    if (const std::string why = p.validate(); !why.empty())
        return refuse("period correction: " + why);

    Extended tFirst, tLast;
    if (!timeSpan(s, tFirst, tLast))
        return refuse("period correction: channel 1 has no time span to fit");
    const Extended span = tLast - tFirst;
    {
        // Inside this block the fit model and results are scratch; every return from here,
        // including cancel, restores them through the guard.
        FitGuard guard(s);
        FitModel& m = s.fit;
        m.polyDeg = p.polyDeg;
        // The trend is fitted alone on channel 1 over all rows, whatever the model had set.
        m.trigDeg1 = m.trigDeg2 = m.trigDeg3 = 0;
        m.fitSymmetric = false;
        m.fitVisibleOnly = false;
        m.fitAllChannels = false;
        s.fitResult.fitOn = true;
        const PolynomOutcome trend = polynom(s);
        if (trend.fitted == 0)
            return refuse("period correction: the trend cannot be fitted: " +
                          polynomStatusText(trend));
        // S0, the sum of squares of the trend alone, is the baseline for theta.
        const Extended s0 = s.fitResult.chanSumSq[1];
        const int n = s.fitResult.fitNUsed;
        const int params = p.polyDeg + 1 + 2 * p.trigDeg;
        // The variance divides by n - params - 1, with the frequency as one more parameter, so
        // that divisor must stay positive.
        if (n <= params + 1)
            return refuse("period correction: " + std::to_string(n) + " points are too few for " +
                          std::to_string(params) + " parameters and the frequency");
        m.trigDeg1 = p.trigDeg;
        auto sumSq = [&](Extended f) {
            m.fitOmega1 = kTwoPi * f;
            const PolynomOutcome o = polynom(s);
            // A frequency whose fit fails scores infinity, so it never wins the grid or the
            // search.
            return o.fitted > 0 ? s.fitResult.chanSumSq[1]
                                : std::numeric_limits<Extended>::infinity();
        };

        // Grid over 1/P +- 1/(10 T), kept above frequency 0.
        constexpr int kGrid = 200, kRefine = 40;
        const Extended f0 = 1 / p.period;
        // Example: P = 2 and T = 100 give f0 0.5, a range of 0.499 .. 0.501 and df 1e-5. The
        // f0/1000 floor only applies when 1/(10 T) comes close to f0.
        const Extended lo = std::max(f0 - 1 / (10 * span), f0 / 1000);
        const Extended hi = f0 + 1 / (10 * span);
        const Extended df = (hi - lo) / kGrid;
        ProgressScope progress(rep, "period correction", kGrid + 1 + kRefine + 3);
        int best = 0;
        Extended bestS = std::numeric_limits<Extended>::infinity();
        for (int i = 0; i <= kGrid; ++i) {
            if (progress.step(i)) {
                res.text = "period correction cancelled";
                rep.status(res.text);
                return res;
            }
            const Extended v = sumSq(lo + i * df);
            if (v < bestS) {
                bestS = v;
                best = i;
            }
        }
        // Every grid fit failed.
        if (!std::isfinite(bestS))
            return refuse("period correction: no frequency of the range could be fitted");
        res.atEdge = best == 0 || best == kGrid;

        // Golden section between the neighbours of the best grid point.
        const Extended golden = (std::sqrt(5.0L) - 1) / 2;
        // The bracket is formed by the two grid neighbours of the best point, clipped to the
        // grid's ends.
        Extended a = lo + std::max(best - 1, 0) * df, b = lo + std::min(best + 1, kGrid) * df;
        Extended x1 = b - golden * (b - a), x2 = a + golden * (b - a);
        Extended s1 = sumSq(x1), s2 = sumSq(x2);
        // Each of the 40 steps keeps 0.618 of the bracket, so it shrinks to about 4e-9 of its
        // width at one new fit per step.
        for (int k = 0; k < kRefine; ++k) {
            if (progress.step(kGrid + 1 + k)) {
                res.text = "period correction cancelled";
                rep.status(res.text);
                return res;
            }
            if (s1 < s2) {
                b = x2;
                x2 = x1;
                s2 = s1;
                x1 = b - golden * (b - a);
                s1 = sumSq(x1);
            } else {
                a = x1;
                x1 = x2;
                s1 = s2;
                x2 = a + golden * (b - a);
                s2 = sumSq(x2);
            }
        }
        Extended f = s1 < s2 ? x1 : x2;
        Extended sMin = std::min(s1, s2);
        if (bestS < sMin) {  // the refinement found nothing better
            f = lo + best * df;
            sMin = bestS;
        }
        // The curvature of S at the peak gives the error of the frequency.
        const Extended h = df / 10;
        // A central second difference with step df/10 costs three more fits; the trigonometric
        // terms are still set in the model.
        const Extended curv = (sumSq(f + h) - 2 * sumSq(f) + sumSq(f - h)) / (h * h);
        const Extended var = sMin / Extended(n - params - 1);
        res.frequency = f;
        res.period = 1 / f;
        res.theta = s0 > 0 ? 1 - sMin / s0 : 0;
        // Example: var 0.01 and curv 8 give sigma_f = sqrt(0.02 / 8) = 0.05.
        res.frequencySigma = curv > 0 ? std::sqrt(2 * var / curv) : 0;
        // P = 1/f, so the error propagates as sigma_P = sigma_f / f^2.
        res.periodSigma = res.frequencySigma / (f * f);
        res.done = true;
    }

    // At this point the guard has restored the fit model and results; only the phase and
    // light-element fields change from here.
    const bool sigma = res.periodSigma > 0;
    res.text = "corrected period P=" + g(res.period) +
               (sigma ? " +/- " + g(res.periodSigma, 3) : std::string()) + " (frequency " +
               g(res.frequency) + (sigma ? " +/- " + g(res.frequencySigma, 3) : std::string()) +
               ", theta=" + g(res.theta, 6) + "; was P=" + g(p.period) + ")";
    if (!sigma) res.text += "; no error: S(f) has no curvature there";
    if (res.atEdge)
        res.text +=
            "; the best frequency lies at the end of the searched range 1/P +- 1/(10 T): "
            "the period may lie farther away";
    if (apply) {
        s.le.lePeriod = res.period;
        saveini(s);
        res.text += "; it is now the period of the light elements";
    }
    s.phase.form26Result = res.text;
    // The corrected period and its sigma are stored whether or not apply is set.
    s.phase.correctedPeriod = res.period;
    s.phase.correctedPeriodSigma = res.periodSigma;
    rep.message(res.text);
    return res;
}

}  // namespace zyt
