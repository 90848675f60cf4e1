#pragma once
// The periodogram kernel's series (PeriodogramKernel.h) made from a
// channel's points, for the periodogram itself and for every analysis that
// runs the same sums over other values (residuals, resampled values).
#include <vector>

#include "core/Extended.h"
#include "fit/PeriodogramKernel.h"

namespace zyt {

// One channel's used points as the kernel takes them.
struct PgPoints {
    std::vector<Extended> dt;  // time minus the fit's origin
    std::vector<Extended> y;   // value less a trend (any function of the trend's space: S keeps)
    std::vector<Extended> w;   // weight, 1 or 1/sigma^2
    std::vector<Extended> u;   // argument of the angle: dt, or the time itself
};

// The series of the points for a trend of nPoly - 1 degrees plus nHarm
// harmonics (cosine terms only with `symmetric`); the step rotation is not
// set (setFrequencyStep). The polynomial columns are ((dt - mid) / half)^k,
// mid and half from the extreme offsets, so that they stay well conditioned
// whatever the origin.
PgSeries makePgSeries(const PgPoints& p, int nPoly, int nHarm, bool symmetric, bool unitWeights);

// S of the trend alone on the series: y'Wy - r' B^-1 r with B the
// polynomial block and r its right-hand side; 0 when B is singular.
Extended trendOnlySum(const PgSeries& ps);

// The same points with the weighted least-squares trend taken out of y, so
// that the sums of the kernel stay small: the values y - trend.
std::vector<Extended> withoutTrend(const PgPoints& p, int nPoly);

}  // namespace zyt
