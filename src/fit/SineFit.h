#pragma once
// The least-squares fit of a trend plus a sum of sinusoids (SineModel in
// FrequencyState.h) to a channel's points:
//   y(t) = sum_k c_k x^k + sum_i [a_i sin(2 pi f_i dt) + b_i cos(2 pi f_i dt)],
//   dt = t - t0, x = (dt - mid) / half,
// minimising sum w (y - model)^2. With the frequencies held, the fit is
// linear (a rank-revealing QR of the weighted design matrix); with them
// free it is non-linear and solved by Levenberg-Marquardt (MINPACK's
// lmder as Eigen carries it) started from the given model, with the
// analytic Jacobian. The frequency of a locked term follows its bases
// (n1 f[base1] + n2 f[base2]) and is no parameter of its own.
//
// The covariance of the parameters is s0^2 (J'WJ)^-1 at the solution,
// s0^2 = S / (N - m), m the number of parameters.
#include <vector>

#include "core/Reporter.h"
#include "fit/FrequencySeries.h"

namespace zyt {

struct SineFit {
    SineModel model;
    Extended sumSq = 0;   // weighted sum of squared residuals S
    Extended sigma0 = 0;  // sqrt(S / (N - m))
    int iterations = 0;   // of Levenberg-Marquardt
    bool converged = true;
};

// The trend's scaling (mid, half) for the points' times; the origin t0 is
// the points' weighted mean time.
SineModel emptyModel(const ChannelPoints& p, int trendDeg);

// Trend and amplitudes with every frequency as it stands in `start`.
// Throws IoError when there are not more points than parameters.
SineFit linearSineFit(const ChannelPoints& p, const SineModel& start);
// Everything free, from `start`. A run that ends worse than its start (it
// cannot, short of rounding) keeps the start with converged = false.
// Cancel (polled between iterations) throws FrequencyCancelled.
SineFit nonlinearSineFit(const ChannelPoints& p, const SineModel& start, Reporter& rep);

// The model's value at t, and sqrt(g' C g), its standard error there.
Extended modelValue(const SineModel& m, Extended t);
Extended modelSigma(const SineModel& m, Extended t);
// y - model at every point.
std::vector<Extended> modelResiduals(const ChannelPoints& p, const SineModel& m);

// Frequency, amplitude and phase of every term with the errors from the
// covariance and the white-noise estimates (N points, time span T, s the
// weighted rms of the residuals). The S/N field is left 0.
std::vector<FoundFrequency> frequencyErrors(const SineFit& fit, const ChannelPoints& p);

// "f3", "2f1", "f1+f2", "f2-f1" for term i (1-based names).
std::string termName(const SineModel& m, std::size_t i);

}  // namespace zyt
