#pragma once
// The precise conversion of the table's time column between JD(UTC),
// HJD(UTC) and BJD(TDB) (fit/TimeStandard.h), the barycentric dialog's
// precise modes, and the caption that shows the table's standard.
#include <string>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "fit/TimeStandard.h"

namespace zyt {

// The barycentric dialog's lists: ComboBox1 in the order of BaryMode, and
// ComboBox2, the standard of the times as they are, in the order JD(UTC),
// HJD(UTC), BJD(TDB).
inline constexpr const char* kBaryModeItems[4] = {"Light-time correction", "BJD_TDB (IAU)",
                                                  "HJD (UTC)", "JD (UTC)"};
inline constexpr const char* kInputStandardItems[3] = {"JD (UTC)", "HJD (UTC)", "BJD_TDB (IAU)"};
inline constexpr TimeStandard kInputStandards[3] = {TimeStandard::JdUtc, TimeStandard::HjdUtc,
                                                    TimeStandard::BjdTdb};
// The index of a standard in ComboBox2 (JD(UTC) for Unknown).
int inputStandardIndex(TimeStandard s);

// Before the dialog shows: the input standard follows the table's when that
// is known.
void prepareBaryDialog(State& s);

struct TimeConversionParams {
    TimeStandard from = TimeStandard::JdUtc;
    TimeStandard to = TimeStandard::BjdTdb;
    Extended raHours = 0;  // J2000 (ICRS), 0 <= ra < 24
    Extended decDeg = 0;   // -90 <= dec <= 90
    // What is wrong in words, or "".
    std::string validate() const;
};

// Converts every finite time of rows 1..nRows from `from` into `to` with
// both cores, progress and Cancel (a cancel changes nothing); the time
// window follows the conversion and the fitted curve is switched off. A
// time outside 1960..3000 refuses the whole conversion with a message that
// names its row; times beyond the known leap seconds are converted and
// counted in a message. The same standard twice changes no time and only
// states it. On success the table's standard becomes `to`, and memo lines
// give the first and last rows before and after.
Effects convertTimeStandard(State& s, Reporter& rep, const TimeConversionParams& p);

// The barycentric dialog after OK: its light-time correction as before
// (which leaves the table's standard unknown), or in a precise mode the
// conversion from the stated input standard, with the star of Label3 and
// Label4.
Effects baryDialogCommand(State& s, Reporter& rep);

// The caption with the table's standard after it ("... [BJD_TDB]", one
// blank before it), or the caption alone while the standard is unknown.
std::string captionWithStandard(const State& s);

}  // namespace zyt
