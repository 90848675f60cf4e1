#pragma once
// Precise time standards of observation times, with the IAU SOFA routines
// (ERFA): JD(UTC), HJD(UTC) and BJD(TDB) of a star given by its J2000
// (ICRS) coordinates, converted either way.
//
// JD(UTC) -> BJD(TDB):
//   TAI = UTC + leap seconds (eraUtctai, eraDat), TT = TAI + 32.184 s,
//   TDB = TT + (TDB - TT) at the geocentre (eraDtdb),
//   BJD = TDB + r_b.n / c + (2GM_sun/c^3) ln(1 + r_h.n / |r_h|),
// with r_b and r_h the Earth's barycentric and heliocentric positions
// (eraEpv00, ICRS axes), n the unit vector to the star: the Roemer delay
// towards the barycentre plus the Sun's Shapiro delay (under 0.1 ms).
// JD(UTC) -> HJD(UTC): UTC + r_h.n / c (no change of time scale).
// The way back is a fixed-point iteration on the forward conversion, which
// converges by a factor of about 1e-4 a step (the delays change by at most
// 9 s a day); it stops below 1e-14 d.
//
// A JD(UTC) is the Julian date of the calendar day plus the UTC clock time
// over 86400 s, the rule by which observers' times are made; TAI - UTC is
// that of the clock's instant (eraDat). (The SOFA routines' own quasi-JD
// stretches a day with a leap second to 86401 s, which would read such a
// day's times up to 1 s late.) The leap second itself has no time of its
// own under this rule: a BJD that falls within it comes back as the next
// day's first second.
//
// Times are Julian dates, full (above 2400000) or reduced by 2400000; a
// result keeps the form of its input. UTC is defined from 1960-01-01 on:
// an earlier time, a time after the year 3000 or one that is not finite is
// Outside and converts to nothing. A time beyond the reach of the
// leap-second table or of the ephemeris (after 2100) converts with the last
// known leap seconds and is Dubious.
//
// The Earth's position and TDB - TT are taken once a day and interpolated
// within it (cubic Hermite from positions and velocities, linear for
// TDB - TT): the error stays under 1 microsecond while a million times of
// a night cost two ephemeris evaluations. A converter keeps that one-day
// cache: use one per thread.
#include <string>

#include "core/Extended.h"
#include "fit/TimingState.h"

namespace zyt {

inline constexpr Extended kReducedJdBase = 2400000;
// UTC's first day, 1960-01-01, and the last day converted (3000-01-01).
inline constexpr Extended kFirstUtcJd = 2436934.5L;
inline constexpr Extended kLastConvertedJd = 2816787.5L;

// The words that headers of result files carrying times end with:
// "  time: BJD_TDB"; nothing while the standard is unknown, so that such
// files stay as they were.
std::string timeStandardNote(TimeStandard s);

enum class TimeStatus { Ok, Dubious, Outside };

struct ConvertedTime {
    Extended jd = 0;  // in the form of the input: full, or reduced by 2400000
    TimeStatus status = TimeStatus::Ok;
};

// The parts of one conversion from UTC, for reports and tests: all in days
// except the Shapiro term, which is in seconds.
struct UtcParts {
    Extended tai = 0;        // full JD(TAI)
    Extended tt = 0;         // full JD(TT)
    double tdbMinusTt = 0;   // s
    double roemerBary = 0;   // s, r_b.n/c
    double roemerHelio = 0;  // s, r_h.n/c
    double shapiro = 0;      // s
    TimeStatus status = TimeStatus::Ok;
};

class TimeConverter {
  public:
    // The star's right ascension in hours and declination in degrees
    // (J2000, ICRS); the exact degree factor pi/180.
    TimeConverter(Extended raHours, Extended decDeg);

    // A time of the table (full or reduced Julian date) from one standard
    // into another; the same standard gives the time back. Unknown as
    // either standard is Outside.
    ConvertedTime convert(Extended t, TimeStandard from, TimeStandard to) const;

    // The delays and time scales at a full JD(UTC).
    UtcParts partsAtUtc(Extended jdUtc) const;

  private:
    // Full JD in `to` of a full JD(UTC).
    ConvertedTime fromUtc(Extended jdUtc, TimeStandard to) const;
    // Full JD(UTC) of a full JD in `from`.
    ConvertedTime toUtc(Extended jd, TimeStandard from) const;

    struct Day {
        double start = 0;  // TT Julian date of the day's beginning (x.5), 0 = none yet
        double pb[2][3] = {}, vb[2][3] = {};  // barycentric position (AU), velocity (AU/d)
        double ph[2][3] = {}, vh[2][3] = {};  // heliocentric
        double dtdb[2] = {};                  // TDB - TT in s
        bool dubious = false;
    };
    const Day& dayOf(double start) const;

    double n_[3];
    mutable Day day_;
};

}  // namespace zyt
