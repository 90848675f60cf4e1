#include "fit/Prediction.h"

#include <algorithm>
#include <cmath>

#include "fit/LightTime.h"
#include "fit/TimeStandard.h"
#include "io/Format.h"

namespace zyt {

double calendarToJd(int y, int m, int d, Extended h) {
    const long yy = y, mm = m;
    const long whole = 367 * yy - (7 * (yy + (mm + 9) / 12)) / 4 + (275 * mm) / 9 + d;
    return double(Extended(whole) + h / 24 + 1721013.5L);
}

CalendarTime jdToCalendar(Extended jd) {
    const Extended z = std::trunc(jd + 0.5L);
    const Extended f = jd + 0.5L - z;
    Extended a = z;
    if (z > 2299160) {
        const Extended alpha = std::trunc((z - 1867216.25L) / 36524.25L);
        a = z + 1 + alpha - std::trunc(alpha / 4);
    }
    const Extended b = a + 1524;
    const Extended c = std::trunc((b - 122.1L) / 365.25L);
    const Extended d = std::trunc(365.25L * c);
    const Extended e = std::trunc((b - d) / 30.6001L);
    CalendarTime out;
    out.day = int(b - d - std::trunc(30.6001L * e));
    out.month = int(e < 14 ? e - 1 : e - 13);
    out.year = int(out.month > 2 ? c - 4716 : c - 4715);
    out.hours = 24 * f;
    return out;
}

std::string timeOfDayText(Extended hours) {
    // A time a few microseconds below a whole second is that second: the
    // binary sums JD + k/24 would otherwise show 17:00:00 as 16:59:59. A
    // true fraction of a second is still cut off, and the day never
    // reaches 24:0:0.
    Extended seconds = hours * 3600;
    const Extended whole = std::round(seconds);
    if (std::fabs(seconds - whole) < 1e-5L) seconds = std::min<Extended>(whole, 86399);
    const long long s = (long long)std::trunc(seconds);
    return std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60) + ":" +
           std::to_string(s % 60);
}

int weekdayIndex(Extended jd) {
    return int((long long)std::trunc(jd + 1) % 7);
}

int summerOffsetHours(int month, int day, int w) {
    const bool summer =
        (month > 3 && month < 10) || (month == 3 && day - w > 24) || (month == 10 && day - w < 25);
    return summer ? 3 : 2;
}

std::optional<CycleRange> cycleRange(const PredictionInput& in) {
    const Extended js = in.startJd, je = in.endJd;
    const Extended p = in.period, q = in.q, t0 = in.t0;
    Extended es, ee;
    if (q == 0) {
        es = std::trunc((js - t0) / p);
        ee = std::trunc((je - t0) / p);
    } else {
        const Extended ds2 = p * p - 4 * q * (t0 - js), de2 = p * p - 4 * q * (t0 - je);
        if (!(ds2 >= 0) || !(de2 >= 0)) return std::nullopt;
        const Extended ds = std::sqrt(ds2), de = std::sqrt(de2);
        // The root on the near side of the parabola's vertex: the one that
        // tends to (J - T0)/P as Q goes to 0. (The far root also reaches J,
        // but at cycle numbers about -P/Q, which no observer means.)
        es = std::trunc((ds - p) / (2 * q));
        ee = std::trunc((de - p) / (2 * q));
    }
    // A zero period, or elements that put the range beyond any sensible
    // cycle number, give no table rather than a garbage conversion.
    constexpr Extended kLimit = 1e15L;
    if (!(std::fabs(es) < kLimit) || !(std::fabs(ee) < kLimit)) return std::nullopt;
    CycleRange r{(long long)es, (long long)ee};
    if (r.last < r.first) std::swap(r.first, r.last);
    return r;
}

std::string predictionHeader(int utOffset) {
    return "   JD                       year   month  day    time(UT)         time(Ukranian)"
           "         time(UT+" +
           std::to_string(utOffset) + ")";
}

Extended predictedTime(const PredictionInput& in, long long e) {
    const Extended ee = Extended(e);
    Extended jd = in.t0 + in.phase * in.period + in.period * ee + in.q * ee * ee;
    if (in.geocentric) {
        // Reduced dates are corrected as they stand, full ones reduced first.
        const Extended t = jd > 2400000 ? jd - 2400000 : jd;
        jd -= barycentricDelay(t, in.raHours, in.decDeg) - t;
    }
    return jd;
}

std::string predictionLine(Extended jd, int utOffset, char point) {
    const CalendarTime ut = jdToCalendar(jd);
    const int s = summerOffsetHours(ut.month, ut.day, weekdayIndex(jd));
    std::string line = fmtFixedPrec(jd, 13, 5, point);
    line += "     " + fmtFixedPrec(ut.year, 4, 0, point);
    line += ",    " + std::to_string(ut.month);
    line += ",      " + std::to_string(ut.day);
    line += "    " + timeOfDayText(ut.hours) + "\t";
    line += "    " + timeOfDayText(jdToCalendar(jd + Extended(s) / 24).hours) + "    \t";
    line += "    " + timeOfDayText(jdToCalendar(jd + Extended(utOffset) / 24).hours);
    return line;
}

namespace {
// Julian dates beyond this (about 2.7 million years) are no calendar date.
constexpr Extended kMaxJd = 1e9L;
}  // namespace

PredictionTable predictExtrema(const PredictionInput& in) {
    PredictionTable out;
    const std::optional<CycleRange> range = cycleRange(in);
    if (!range) {
        out.failure = kInputErrorText;
        return out;
    }
    const long long n = range->last - range->first + 2;
    if (n > kMaxPredictionLines) {
        out.failure = "Too many extrema between the dates: " + std::to_string(n) + " (at most " +
                      std::to_string(kMaxPredictionLines) + " are listed)";
        return out;
    }
    out.lines.reserve(std::size_t(n + 1));
    out.lines.push_back(predictionHeader(in.utOffset));
    const bool precise = in.geocentric && in.elements != TimeStandard::Unknown;
    PredictionInput heliocentric = in;
    heliocentric.geocentric = !precise && in.geocentric;
    const TimeConverter converter(in.raHours, in.decDeg);
    for (long long e = range->first; e <= range->last + 1; ++e) {
        Extended jd = predictedTime(heliocentric, e);
        if (precise) {
            const ConvertedTime c = converter.convert(jd, in.elements, TimeStandard::JdUtc);
            if (c.status == TimeStatus::Outside) {
                out.lines.clear();
                out.failure = kPreciseRangeText;
                return out;
            }
            jd = c.jd;
        }
        if (!(std::fabs(jd) < kMaxJd)) {
            out.lines.clear();
            out.failure = kInputErrorText;
            return out;
        }
        out.lines.push_back(predictionLine(jd, in.utOffset, in.point));
    }
    return out;
}

}  // namespace zyt
