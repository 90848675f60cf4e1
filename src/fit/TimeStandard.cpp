#include "fit/TimeStandard.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

namespace zyt {
namespace {

constexpr double kSecondsPerDay = ERFA_DAYSEC;
// 2GM_sun/c^3 in seconds: the Sun's Schwarzschild radius in AU times the
// light time of one AU.
constexpr double kShapiroSeconds = ERFA_SRS * ERFA_AULT;
// The light time of TT - UTC for a first guess of UTC from TDB (the exact
// value follows from the iteration).
constexpr Extended kRoughTtMinusUtc = 69.184L / 86400;

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

TimeStatus worse(TimeStatus a, TimeStatus b) {
    return std::max(a, b);
}

bool inRange(Extended jd) {
    return jd >= kFirstUtcJd && jd <= kLastConvertedJd;
}

// A Julian date as the day's beginning (x.5) and the fraction after it.
struct SplitDate {
    double day, fraction;
};
SplitDate splitDate(Extended jd) {
    const Extended day = std::floor(jd - 0.5L) + 0.5L;
    return {double(day), double(jd - day)};
}

// Cubic Hermite on one day from the values and derivatives at its ends.
void hermite(const double p[2][3], const double v[2][3], double u, double out[3]) {
    const double u2 = u * u, u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    const double h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    for (int i = 0; i < 3; ++i)
        out[i] = h00 * p[0][i] + h10 * v[0][i] + h01 * p[1][i] + h11 * v[1][i];
}

}  // namespace

std::string timeStandardNote(TimeStandard s) {
    if (s == TimeStandard::Unknown) return "";
    return std::string("  time: ") + timeStandardName(s);
}

TimeConverter::TimeConverter(Extended raHours, Extended decDeg) {
    const double a = double(raHours * 15) * ERFA_DD2R, d = double(decDeg) * ERFA_DD2R;
    n_[0] = std::cos(d) * std::cos(a);
    n_[1] = std::cos(d) * std::sin(a);
    n_[2] = std::sin(d);
}

const TimeConverter::Day& TimeConverter::dayOf(double start) const {
    if (day_.start == start) return day_;
    Day d;
    d.start = start;
    int first = 0;
    if (day_.start != 0 && start == day_.start + 1) {  // the next day begins where this ends
        for (int i = 0; i < 3; ++i) {
            d.pb[0][i] = day_.pb[1][i];
            d.vb[0][i] = day_.vb[1][i];
            d.ph[0][i] = day_.ph[1][i];
            d.vh[0][i] = day_.vh[1][i];
        }
        d.dtdb[0] = day_.dtdb[1];
        d.dubious = day_.dubious;
        first = 1;
    }
    for (int end = first; end < 2; ++end) {
        double pvh[2][3], pvb[2][3];
        // Outside 1900..2100 the series still answers, less accurately.
        if (eraEpv00(start, end, pvh, pvb) != 0) d.dubious = true;
        for (int i = 0; i < 3; ++i) {
            d.pb[end][i] = pvb[0][i];
            d.vb[end][i] = pvb[1][i];
            d.ph[end][i] = pvh[0][i];
            d.vh[end][i] = pvh[1][i];
        }
        // At the geocentre the time of day and the site do not enter.
        d.dtdb[end] = eraDtdb(start, end, 0.0, 0.0, 0.0, 0.0);
    }
    day_ = d;
    return day_;
}

UtcParts TimeConverter::partsAtUtc(Extended jdUtc) const {
    UtcParts out;
    if (!inRange(jdUtc)) {
        out.status = TimeStatus::Outside;
        return out;
    }
    // The calendar day and its fraction by the clock; leap seconds of that
    // instant (with the drift of the years before 1972).
    const SplitDate utc = splitDate(jdUtc);
    int year, month, dayOfMonth;
    double fraction, taiMinusUtc;
    if (eraJd2cal(utc.day, utc.fraction, &year, &month, &dayOfMonth, &fraction) != 0) {
        out.status = TimeStatus::Outside;
        return out;
    }
    const int j = eraDat(year, month, dayOfMonth, fraction, &taiMinusUtc);
    if (j < 0) {
        out.status = TimeStatus::Outside;
        return out;
    }
    if (j == 1) out.status = TimeStatus::Dubious;  // beyond the known leap seconds
    out.tai = jdUtc + Extended(taiMinusUtc) / kSecondsPerDay;
    out.tt = out.tai + Extended(ERFA_TTMTAI) / kSecondsPerDay;

    const SplitDate tt = splitDate(out.tt);
    const Day& day = dayOf(tt.day);
    if (day.dubious) out.status = TimeStatus::Dubious;
    out.tdbMinusTt = day.dtdb[0] + tt.fraction * (day.dtdb[1] - day.dtdb[0]);
    const double u = tt.fraction + out.tdbMinusTt / kSecondsPerDay;  // TDB within the day
    double pb[3], ph[3];
    hermite(day.pb, day.vb, u, pb);
    hermite(day.ph, day.vh, u, ph);
    out.roemerBary = dot(pb, n_) * ERFA_AULT;
    out.roemerHelio = dot(ph, n_) * ERFA_AULT;
    const double cosSun = dot(ph, n_) / std::sqrt(dot(ph, ph));
    // A star behind the Sun's centre itself would take the logarithm of 0.
    out.shapiro = kShapiroSeconds * std::log(std::max(1 + cosSun, 1e-12));
    return out;
}

ConvertedTime TimeConverter::fromUtc(Extended jdUtc, TimeStandard to) const {
    if (to == TimeStandard::JdUtc)
        return {jdUtc, inRange(jdUtc) ? TimeStatus::Ok : TimeStatus::Outside};
    const UtcParts p = partsAtUtc(jdUtc);
    if (p.status == TimeStatus::Outside) return {0, p.status};
    if (to == TimeStandard::HjdUtc)
        return {jdUtc + Extended(p.roemerHelio) / kSecondsPerDay, p.status};
    const double seconds = p.tdbMinusTt + p.roemerBary + p.shapiro;
    return {p.tt + Extended(seconds) / kSecondsPerDay, p.status};
}

ConvertedTime TimeConverter::toUtc(Extended jd, TimeStandard from) const {
    if (from == TimeStandard::JdUtc)
        return {jd, inRange(jd) ? TimeStatus::Ok : TimeStatus::Outside};
    if (!std::isfinite(jd)) return {0, TimeStatus::Outside};
    Extended utc = from == TimeStandard::BjdTdb ? jd - kRoughTtMinusUtc : jd;
    ConvertedTime f;
    for (int k = 0; k < 10; ++k) {
        f = fromUtc(utc, from);
        if (f.status == TimeStatus::Outside) return f;
        const Extended diff = jd - f.jd;
        utc += diff;
        if (std::fabs(diff) < 1e-12L) break;
    }
    return {utc, f.status};
}

ConvertedTime TimeConverter::convert(Extended t, TimeStandard from, TimeStandard to) const {
    if (from == TimeStandard::Unknown || to == TimeStandard::Unknown || !std::isfinite(t))
        return {t, TimeStatus::Outside};
    if (from == to) return {t, TimeStatus::Ok};
    const bool reduced = !(t > kReducedJdBase);
    const Extended full = reduced ? t + kReducedJdBase : t;
    const ConvertedTime utc = toUtc(full, from);
    if (utc.status == TimeStatus::Outside) return {t, utc.status};
    ConvertedTime r = fromUtc(utc.jd, to);
    if (r.status == TimeStatus::Outside) return {t, r.status};
    r.status = worse(r.status, utc.status);
    if (reduced) r.jd -= kReducedJdBase;
    return r;
}

}  // namespace zyt
