#pragma once
// The time of a minimum (or maximum) as the time of symmetry of the light
// curve, by the method of Kwee and van Woerden, with its own error and an
// error from the residual scatter of the points.
//
// The n points (t_i, m_i) of the interval, ascending in time, are linearly
// interpolated onto N = max(n, 11) equally spaced times g_j = t_1 + j*dt.
// The asymmetry about grid time j is S(j) = sum_{k=1..K} (g_{j-k} - g_{j+k})^2.
// The grid time of the smallest S/K relative to the variance of the 2K + 1
// values it spans, among those with K >= N/6 pairs, is taken (a flat
// stretch is symmetric too, but there S/K is as large as the spread); with K fixed to the pairs
// that fit h steps either side of it, S at the three times j - h, j, j + h defines a parabola S(x)
// = a x^2 + b x
// + c in units x of h steps from the middle one, whose vertex is the time
// of symmetry T0 (when the vertex lies beyond a neighbour, the middle moves
// there and the parabola is made again, at most 40 times).
//
// Errors, with Z = n_w / 4 independent pairs for the n_w points within K
// steps of T0 (the method's count):
//  - the method's own: sigma^2 = (4ac - b^2) / (4a^2 (Z - 1)) steps^2,
//    that is S_min / (a (Z - 1)): the least asymmetry left stands for the
//    noise;
//  - from the residual scatter (the one reported): S_min is replaced by
//    the S that the scatter of the points alone makes, so that a true
//    asymmetry of the curve or a lucky low S_min does not shrink or swell
//    the error. Each point within K steps of T0 is compared with the other
//    branch interpolated at its mirror time 2 T0 - t_i; with r_i that
//    difference and w_i the interpolation weight the scatter of one point
//    is s^2 = sum r_i^2 / sum (1 + w_i^2 + (1 - w_i)^2), and
//    S_noise = s^2 sum_k (v_{j-k} + v_{j+k}) with v = w^2 + (1 - w)^2 the
//    variance factor of each grid value's interpolation;
//    sigma^2 = S_noise / (a (Z - 1)) steps^2.
// The step h of the parabola starts at one grid step and doubles until S
// rises there by at least its least value (on a grid much denser than the
// curvature the rise over one step is lost in the noise of S).
// The value at T0 and its error come from the even polynomial
// p0 + p1 u^2 + p2 u^4 in u = t - T0 fitted to the points within K/4 steps
// of T0 (widened to K/2, then K, until 7 points are in): symmetric as the
// curve is.
//
// Cost: O(n + N) for the grid and O(N K) for the search, which looks at
// every grid time and pair up to N = 2000 and at an even subset beyond.
#include <string>
#include <vector>

#include "core/Extended.h"

namespace zyt {

struct KweeResult {
    bool ok = false;
    std::string why;  // when not ok, in words
    Extended time = 0;
    Extended timeSigma = 0;     // from the residual scatter (the one reported)
    Extended timeSigmaKvw = 0;  // the method's own formula
    Extended value = 0;         // of the light curve at `time`
    Extended valueSigma = 0;
    Extended scatter = 0;  // s, the residual scatter of one point
    int points = 0;        // points within K steps of the time
    int pairs = 0;         // K
};

// The fewest points the method takes.
inline constexpr int kKweeMinPoints = 7;

// t ascending (equal times allowed), m the values; both of the same size.
KweeResult kweeVanWoerden(const std::vector<Extended>& t, const std::vector<Extended>& m);

}  // namespace zyt
