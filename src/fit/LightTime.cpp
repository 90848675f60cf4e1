#include "fit/LightTime.h"

#include <cmath>

namespace zyt {
namespace {

constexpr double kAstronomicalUnit = 1.496e11;  // m
constexpr double kSpeedOfLight = 299792458;     // m/s
constexpr double kSecondsPerDay = 3600.0 * 24;
constexpr double kObliquityArcsec = 84381.4091;
constexpr double kPoleRotationArcsec = -0.093;

// The Earth's barycentric position in AU on the ecliptic axes at T.
struct EarthPosition {
    double x, y, z;
};

EarthPosition earthPosition(double T, double deg) {
    // a * sin(b*T + c degrees)
    auto s = [T, deg](double a, double b, double c) { return a * std::sin((b * T + c) * deg); };
    const double x0 = s(0.999829, 35999.37285, 190.46732) + 0.005611 +
                      s(0.008353, 71998.746, 187.996) + s(0.000105, 107998.1, 185.5) +
                      s(0.000031, 481266, 128) + s(0.000026, 3035, 123) + s(0.000021, 9038, 153) +
                      0.000123 * T + T * s(0.000052, 71999, 73) -
                      (s(0.004957, 3034.91, 124.35) + s(0.002718, 1222.11, 140.1) +
                       s(0.001554, 218.49, 34.36) + s(0.000835, 428.47, 44.05) - 0.000294 +
                       s(0.00012, 6069.8, 144.4) + s(0.000076, 2444.2, 95.7));
    const double y0 = s(0.999892, 35999.37285, 100.46558) - 0.024427 +
                      s(0.008353, 71998.746, 97.994) + s(0.000105, 107998.1, 95.5) +
                      s(0.000031, 481266, 38) + s(0.000026, 3035, 34) + s(0.000021, 9038, 243) +
                      0.000093 * T + T * s(0.000052, 71999, 343) -
                      (s(0.004955, 3034.91, 34.36) + s(0.002722, 1222.11, 50.06) +
                       s(0.001554, 218.49, 304.34) + s(0.000834, 428.47, 314.05) - 0.000339 +
                       s(0.00012, 6069.8, 54.4) + s(0.000076, 2444.2, 5.7));
    const double z0 =
        T * s(0.000228, 35999, 285) -
        (s(0.000118, 1222.11, 296.4) + s(0.000113, 3034.91, 293.89) + s(0.000048, 218.49, 172.57));
    return {x0, y0, z0};
}

}  // namespace

LightTime::LightTime(Extended alpha, Extended delta, Extended degree) : degree_(double(degree)) {
    const double a = double(alpha), d = double(delta);
    const double sx = std::cos(d) * std::cos(a), sy = std::cos(d) * std::sin(a), sz = std::sin(d);
    const double eps = kObliquityArcsec / 3600 * degree_;
    const double phi = kPoleRotationArcsec / 3600 * degree_;
    const double ce = std::cos(eps), se = std::sin(eps), cp = std::cos(phi), sp = std::sin(phi);
    // The equatorial position is X = X0 cp - Y1 sp, Y = X0 sp + Y1 cp,
    // Z = Y0 se + Z0 ce with Y1 = Y0 ce - Z0 se; its projection on S is
    // linear in (X0, Y0, Z0), so the rotation is applied to S once instead.
    const double u = -sp * sx + cp * sy;
    const double scale = kAstronomicalUnit / kSpeedOfLight / kSecondsPerDay;
    kx_ = (cp * sx + sp * sy) * scale;
    ky_ = (u * ce + sz * se) * scale;
    kz_ = (-u * se + sz * ce) * scale;
}

double LightTime::delay(Extended t) const {
    const double T = double((t - 51545) / 36525);
    const EarthPosition p = earthPosition(T, degree_);
    return p.x * kx_ + p.y * ky_ + p.z * kz_;
}

Extended barycentricDelay(Extended t, Extended raHours, Extended decDeg) {
    const LightTime lt(15 * raHours * kBaryDegree, decDeg * kBaryDegree, kBaryDegree);
    return t + lt.delay(t);
}

}  // namespace zyt
