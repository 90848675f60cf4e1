#pragma once
// The fitted curve the channel panels draw while fitOn is set: 10001 samples
// over the time window xLeft..xRight of each fitted channel, with the
// accuracy sigma(t) of the fit. The renderer maps them to pixels and draws
// five polylines: f (foreground colour), f+-sigma (red), f+-2 sigma (green).
#include <vector>

#include "core/State.h"

namespace zyt {

inline constexpr int kFitCurveSamples = 10001;

struct FitCurve {
    int chan = 0;
    std::vector<Extended> t, f, sigma;  // kFitCurveSamples each
};

// Samples t_k = xLeft + (xRight - xLeft)*k/10000 for one channel slot into
// `out` (its vectors are reused). Sets nParams from the model.
void fitCurveSamples(State& s, int ch, FitCurve& out);

// How many channel slots may have a curve: 0 while fitOn is clear, 1, or
// nChan (at most 20) with "for all channels"; more when the model of the
// last prewhitening is shown over a later channel.
int fitCurveCount(const State& s);
// Whether channel ch has a curve: a fitted one, or the prewhitening model
// (drawn while it is on, over the channel and data file it was fitted to,
// outside the phase curve; it takes the place of the fit on its channel).
bool fitCurveShown(const State& s, int ch);
bool frequencyModelShown(const State& s, int ch);

// Every curve to draw, in channel order. A caller that draws one curve at a
// time can call fitCurveSamples with one buffer instead.
std::vector<FitCurve> fitCurves(State& s);

}  // namespace zyt
