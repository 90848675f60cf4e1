#pragma once
// Predicted times of extrema from light elements T_E = T0 + P*E + Q*E^2,
// with calendar dates, the local time of a zone with summer time and UT plus
// a chosen offset, optionally turned from heliocentric into geocentric
// (observed) times.
#include <optional>
#include <string>
#include <vector>

#include "core/Extended.h"
#include "fit/TimingState.h"

namespace zyt {

// Julian date of the Gregorian calendar date y-m-d at h hours UT:
// 367y - (7(y + (m+9) div 12)) div 4 + (275m) div 9 + d + h/24 + 1721013.5
// (divisions truncated), rounded to double. Holds from March 1900 to
// February 2100.
double calendarToJd(int y, int m, int d, Extended h);

struct CalendarTime {
    int year = 0, month = 0, day = 0;
    Extended hours = 0;  // 0 <= hours < 24 for finite JD
};
// The calendar date and hour of a Julian date (Gregorian from JD 2299160.5
// on, Julian before), for |jd| < 1e9.
CalendarTime jdToCalendar(Extended jd);

// "h:m:s" of the hour of day, each part truncated and written without
// leading zeros (23:59:59.9 gives "23:59:59"); a time less than 10 us below
// a whole second counts as that second. 0 <= hours < 24.
std::string timeOfDayText(Extended hours);

// Weekday index w = Trunc(JD + 1) mod 7 (0 = Sunday for UT times from 12 h
// on, one less before 12 h) and the zone's offset: 3 hours of summer time
// when 3 < month < 10, or in March when day - w > 24, or in October when
// day - w < 25; 2 hours otherwise.
int weekdayIndex(Extended jd);
int summerOffsetHours(int month, int day, int w);

// The inputs of one table.
struct PredictionInput {
    long startJd = 0, endJd = 0;  // whole Julian day numbers of the range
    Extended t0 = 0, period = 1, q = 0;
    Extended phase = 0;       // phase whose times are listed
    bool geocentric = false;  // heliocentric -> geocentric with barycentricDelay
    Extended raHours = 0;     // of the star, for the geocentric correction
    Extended decDeg = 0;
    // The standard of the elements for a precise geocentric correction into
    // JD(UTC) (HjdUtc or BjdTdb); Unknown keeps the light-time series.
    TimeStandard elements = TimeStandard::Unknown;
    int utOffset = 0;  // k of the column "UT+k"
    char point = '.';  // decimal character of the JD column
};

inline constexpr const char* kInputErrorText = " input error";
// The most lines one table lists; a longer range is refused.
inline constexpr long long kMaxPredictionLines = 100000;

// The cycle numbers E_s, E_e of the range: Trunc((J - T0)/P) when Q = 0,
// else Trunc((D - P)/(2Q)) with D = sqrt(P^2 - 4Q(T0 - J)), the root on
// the near side of the vertex also for dates before T0; exchanged when
// E_e < E_s. Nothing when the elements reach no cycle (P = Q = 0, D^2 < 0,
// cycle numbers beyond 1e15).
struct CycleRange {
    long long first = 0, last = 0;
};
std::optional<CycleRange> cycleRange(const PredictionInput& in);

// The table header for offset k.
std::string predictionHeader(int utOffset);
// The line of the extremum at Julian date jd (already corrected).
std::string predictionLine(Extended jd, int utOffset, char point);
// The time of cycle E: T0 + phase*P + P*E + Q*E^2, geocentric when asked
// (t = JD - 2400000 for JD above 2400000, else t = JD; JD - (delay(t) - t)).
// The light-time series only; the precise correction is predictExtrema's.
Extended predictedTime(const PredictionInput& in, long long e);

inline constexpr const char* kPreciseRangeText =
    "The precise correction holds for times from 1960 to 3000 (full Julian dates, or reduced by "
    "2400000); the elements give a time outside.";

// The whole table, header first, for E = E_s .. E_e + 1. With a precise
// geocentric correction every time of the elements' standard becomes
// JD(UTC) of the star (fit/TimeStandard.h), reduced dates staying reduced.
// On failure the text to show instead (" input error", the line-count
// limit, or a time outside the precise correction's years).
struct PredictionTable {
    std::vector<std::string> lines;
    std::string failure;
};
PredictionTable predictExtrema(const PredictionInput& in);

}  // namespace zyt
