/*
 * Samples the curve of each shown channel slot across the view's time window. Where the
 * prewhitening model is shown, its value and sigma replace those of the least-squares fit.
 * fitCurves asks fitCurveCount for the highest slot and skips any slot that fitCurveShown rejects.
 * It fills one FitCurve per remaining slot through fitCurveSamples.
 */
#include "fit/FitCurve.h"

#include <algorithm>

#include "fit/LeastSquares.h"
#include "fit/SineFit.h"

namespace zyt {

void fitCurveSamples(State& s, int ch, FitCurve& out) {
    s.fitResult.nParams = fitParamCount(s.fit);
    out.chan = ch;
    out.t.resize(kFitCurveSamples);
    out.f.resize(kFitCurveSamples);
    out.sigma.resize(kFitCurveSamples);
    const Extended left = s.view.xLeft, span = s.view.xRight - s.view.xLeft;
    const bool model = frequencyModelShown(s, ch);
    Extended X[kMaxFitParams + 1];
    for (int k = 0; k < kFitCurveSamples; ++k) {
        // k runs from 0 to kFitCurveSamples - 1, so the first sample falls exactly on xLeft and
        // the last on xRight. With xLeft 0 and xRight 2, sample 5000 is at t = 1.
        const Extended t = left + span * k / (kFitCurveSamples - 1);
        out.t[std::size_t(k)] = t;
        if (model) {
            out.f[std::size_t(k)] = modelValue(s.freq.model, t);
            out.sigma[std::size_t(k)] = modelSigma(s.freq.model, t);
            continue;
        }
        // fittedValue fills X with the basis values at t, and fitAccuracyFromBasis reuses that
        // same X. The two calls must stay in this order.
        out.f[std::size_t(k)] = fittedValue(s, ch, t, X);
        out.sigma[std::size_t(k)] = fitAccuracyFromBasis(s.fitResult, ch, X);
    }
}

namespace {

int fittedCount(const State& s) {
    if (!s.fitResult.fitOn) return 0;
    // With "all channels" the count is nChan bounded to 0..kMaxFitSlots; otherwise only slot 1 is
    // fitted.
    return s.fit.fitAllChannels ? std::clamp(s.table.nChan, 0, kMaxFitSlots) : 1;
}

}  // namespace

bool frequencyModelShown(const State& s, int ch) {
    const FrequencyState& f = s.freq;
    return f.curveOn && ch == f.modelChannel && ch <= s.table.nChan &&
           f.modelFile == s.table.dataFileName && !s.menu.fasecur1;
}

int fitCurveCount(const State& s) {
    const int fitted = fittedCount(s);
    const int m = s.freq.modelChannel;
    // The model's channel can lie beyond the fitted slots. For example, one fitted slot with the
    // model on channel 3 gives a count of 3, and fitCurveShown then skips slot 2.
    return frequencyModelShown(s, m) ? std::max(fitted, m) : fitted;
}

bool fitCurveShown(const State& s, int ch) {
    return ch <= fittedCount(s) || frequencyModelShown(s, ch);
}

std::vector<FitCurve> fitCurves(State& s) {
    std::vector<FitCurve> curves;
    const int k = fitCurveCount(s);
    for (int ch = 1; ch <= k; ++ch) {
        if (!fitCurveShown(s, ch)) continue;
        curves.emplace_back();
        fitCurveSamples(s, ch, curves.back());
    }
    return curves;
}

}  // namespace zyt
