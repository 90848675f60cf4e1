#include "fit/Prewhitening.h"

#include <cmath>

#include "core/Errors.h"
#include "core/ProgressSpan.h"
#include "fit/PeakList.h"
#include "fit/Significance.h"
#include "io/Format.h"

namespace zyt {
namespace {

constexpr int kMaxHarmonic = 20;
constexpr int kMaxCombination = 3;
// The p below which a frequency near a combination is its own.
constexpr Extended kLockRefused = 0.001L;

// Progress runs over count + 1 spectra of the grid.
struct Steps {
    Reporter& rep;
    long long perSpectrum;
    ProgressSpan at(int step) const {
        return ProgressSpan(rep, step * perSpectrum, perSpectrum, perSpectrum);
    }
    // Small pieces of work between the spectra: only Cancel passes.
    ProgressSpan quiet(int step) const { return ProgressSpan(rep, step * perSpectrum, 0, 1); }
};

// The residuals' spectrum over grid indices i0..i1-1.
GridSpectrum residualSpectrum(const ChannelPoints& p, const std::vector<Extended>& r, int trend,
                              const FrequencyGrid& g, long long i0, long long i1, Reporter& rep) {
    const SpectrumSeries ss = spectrumSeries(p, r, trend, 1, g);
    GridSpectrum out;
    if (!gridSpectrum(ss, g, i0, i1, rep, out)) throw FrequencyCancelled();
    return out;
}

// The mean residual amplitude within +-1 of f.
Extended noiseNear(const ChannelPoints& p, const std::vector<Extended>& r, int trend,
                   const FrequencyGrid& g, Extended f, Reporter& rep) {
    const long long i0 = g.nearest(f - kNoiseHalfWidth), i1 = g.nearest(f + kNoiseHalfWidth) + 1;
    const GridSpectrum s = residualSpectrum(p, r, trend, g, i0, i1, rep);
    return meanAmplitudeNear(s.amplitude, g, i0, f, kNoiseHalfWidth);
}

// The term nearest to f among those already in the model, and how near.
Extended nearestTerm(const SineModel& m, Extended f, std::size_t* which) {
    Extended best = -1;
    for (std::size_t i = 0; i < m.terms.size(); ++i) {
        const Extended d = std::fabs(m.terms[i].frequency - f);
        if (best < 0 || d < best) best = d, *which = i;
    }
    return best;
}

// Whether the fit with one more free frequency lowers the sum of squares
// by more than chance would (F test, one degree of freedom, p < 0.001).
bool freeFitsBetter(const SineFit& locked, const SineFit& free, std::size_t n) {
    const long long dof = (long long)n - free.model.params();
    if (dof < 1 || !(free.sumSq > 0) || !(free.sumSq < locked.sumSq)) return false;
    const Extended F = (locked.sumSq - free.sumSq) / (free.sumSq / Extended(dof));
    return fisherTail(F, 1, Extended(dof)) < kLockRefused;
}

}  // namespace

std::string PrewhitenParams::validate() const {
    if (count < 1 || count > 100) return "The number of frequencies must be 1..100";
    if (!(snr >= 0) || !std::isfinite(snr)) return "The S/N limit must be a number >= 0";
    if (trend < 0 || trend > 10) return "The degree of the trend must be 0..10";
    return GridChoice::validate();
}

SineTerm lockedTerm(const SineModel& m, Extended f, Extended tol, Extended fMax) {
    SineTerm best;
    best.frequency = f;
    Extended dist = tol;
    // The nearest combination wins; of equally near ones the simplest, which
    // is considered first.
    auto consider = [&](Extended g, int b1, int n1, int b2, int n2) {
        const Extended d = std::fabs(g - f);
        if (!(g > 0) || d >= dist) return;
        dist = d;
        best.base1 = b1, best.n1 = n1, best.base2 = b2, best.n2 = n2;
        best.frequency = g;
    };
    std::vector<int> free;
    for (std::size_t i = 0; i < m.terms.size(); ++i)
        if (!m.terms[i].locked()) free.push_back(int(i));
    auto F = [&](int i) { return m.terms[std::size_t(i)].frequency; };
    for (int i : free)
        for (int h = 2; h <= kMaxHarmonic && Extended(h) * F(i) <= fMax + tol; ++h)
            consider(Extended(h) * F(i), i, h, -1, 0);
    // n1 f_i + n2 f_j of two free frequencies, |n1| + |n2| <= kMaxCombination,
    // written with a positive first factor.
    for (int order = 2; order <= kMaxCombination; ++order)
        for (std::size_t a = 0; a < free.size(); ++a)
            for (std::size_t b = a + 1; b < free.size(); ++b)
                for (int n1 = 1; n1 < order; ++n1)
                    for (int sign : {1, -1}) {
                        const int n2 = sign * (order - n1);
                        const int i = free[a], j = free[b];
                        const Extended g = Extended(n1) * F(i) + Extended(n2) * F(j);
                        if (g > 0)
                            consider(g, i, n1, j, n2);
                        else
                            consider(-g, j, order - n1, i, -n1);
                    }
    return best;
}

PrewhitenOutcome prewhiten(const ChannelPoints& p, const PrewhitenParams& params, Reporter& rep) {
    const FrequencyGrid g = params.grid();
    const Extended T = p.span();
    const Steps steps{rep, g.count};
    ProgressScope scope(rep, "Prewhitening", (params.count + 1LL) * g.count);

    PrewhitenOutcome out;
    out.fit = linearSineFit(p, emptyModel(p, params.trend));
    std::vector<Extended> r = modelResiduals(p, out.fit.model);
    for (int step = 0; step < params.count; ++step) {
        // The highest peak of the residuals' periodogram.
        ProgressSpan span = steps.at(step);
        const SpectrumSeries ss = spectrumSeries(p, r, params.trend, 1, g);
        GridSpectrum spec;
        if (!gridSpectrum(ss, g, 0, g.count, span, spec)) throw FrequencyCancelled();
        if (step == 0) out.firstSpectrum = spec.theta;
        const std::vector<long long> top = bestExtremes(spec.theta, 1);
        if (top.empty()) {
            out.stop = "the residuals' periodogram has no peak";
            break;
        }
        const Extended f = refinePeak(ss, g, top[0], nullptr);
        std::size_t near = 0;
        const Extended gap = nearestTerm(out.fit.model, f, &near);
        if (gap >= 0 && gap < Extended(0.5L) / T) {
            out.nextFrequency = f;
            out.stop = "the next peak, f=" + fmtGeneral(f, 10) + ", is not resolved from f" +
                       std::to_string(near + 1);
            break;
        }

        // The model with it, everything refitted.
        SineModel next = out.fit.model;
        next.terms.push_back(params.lockHarmonics && T > 0 ? lockedTerm(next, f, 1 / T, g.fMax())
                                                           : SineTerm{f});
        ProgressSpan quiet = steps.quiet(step + 1);
        SineFit fit = nonlinearSineFit(p, linearSineFit(p, next).model, quiet);
        if (next.terms.back().locked()) {
            // A frequency of its own that merely lies near a combination
            // fits clearly better free: then it stays free.
            SineModel free = next;
            free.terms.back() = SineTerm{f};
            SineFit freeFit = nonlinearSineFit(p, linearSineFit(p, free).model, quiet);
            if (freeFitsBetter(fit, freeFit, p.size())) fit = std::move(freeFit);
        }
        const std::vector<Extended> rNext = modelResiduals(p, fit.model);
        const SineTerm& added = fit.model.terms.back();
        const Extended noise = noiseNear(p, rNext, params.trend, g, added.frequency, quiet);
        const Extended snr = noise > 0 ? std::hypot(added.a, added.b) / noise : 0;
        if (snr < params.snr) {
            out.nextFrequency = added.frequency;
            out.nextSnr = snr;
            out.stop = "the next peak, f=" + fmtGeneral(added.frequency, 10) + ", has S/N " +
                       fmtF(snr, 0, 2) + " < " + fmtGeneral(params.snr, 6);
            break;
        }
        out.fit = fit;
        r = rNext;
    }

    // S/N of every frequency against the final residuals.
    out.found = frequencyErrors(out.fit, p);
    if (!out.found.empty()) {
        ProgressSpan last = steps.at(params.count);
        const GridSpectrum noise = residualSpectrum(p, r, params.trend, g, 0, g.count, last);
        for (FoundFrequency& f : out.found) {
            const Extended n =
                meanAmplitudeNear(noise.amplitude, g, 0, f.frequency, kNoiseHalfWidth);
            f.snr = n > 0 ? f.amplitude / n : 0;
        }
    }
    out.residuals = std::move(r);
    return out;
}

}  // namespace zyt
