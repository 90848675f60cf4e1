#pragma once
// The light-travel time between the Earth and the barycentre of the solar
// system along the direction to a star (the Roemer delay), from a short
// series for the Earth's barycentric position.
//
// t is a reduced Julian date (JD - 2400000). T = (t - 51545) / 36525 Julian
// centuries from J2000.0; the Earth's position (X0, Y0, Z0) in astronomical
// units on the ecliptic axes is a sum of terms a*sin(b*T + c) with b*T + c
// in degrees, rotated to the equator by the obliquity 84381.4091" and about
// the pole by -0.093". The delay is the projection of that position on the
// unit vector to the star times 1.496e11 m / 299792458 m/s, in days; it
// stays within about +-0.0058 d (+-8.3 min). No time-scale conversion and no
// relativistic term enter.
//
// The series is summed in double: its own accuracy is about 1e-5 AU, far
// coarser than double rounding; the time itself is never rounded to double.
//
// Lives in fit/ because both the barycentric correction of the reductions
// and the geocentric correction of the extrema prediction use it, and
// reduction/ builds on fit/ while fit/ cannot see reduction/.
#include "core/Extended.h"

namespace zyt {

// The degree factor of the barycentric correction: 3.1415926/180, not pi/180.
inline constexpr Extended kBaryDegree = 3.1415926L / 180;
// The exact factor pi/180 (the airmass uses the series with it).
inline constexpr Extended kExactDegree = 3.14159265358979323846264338327950288L / 180;

// The delay towards one direction, with the direction's part computed once.
class LightTime {
  public:
    // alpha, delta: right ascension and declination in radians. `degree`
    // turns the series' angles (and the two rotation angles) into radians.
    LightTime(Extended alpha, Extended delta, Extended degree);
    // The delay in days at reduced Julian date t; the correction is t + delay.
    double delay(Extended t) const;

  private:
    double degree_;
    double kx_ = 0, ky_ = 0, kz_ = 0;  // the star's unit vector turned to the ecliptic axes
};

// t plus the light-time correction in days, for a star at right ascension
// `raHours` (hours) and declination `decDeg` (degrees), both turned into
// radians with kBaryDegree (alpha = 15 * raHours degrees).
Extended barycentricDelay(Extended t, Extended raHours, Extended decDeg);

}  // namespace zyt
