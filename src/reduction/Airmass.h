#pragma once
// "z(m)": the airmass of every row, kept by row number for the extinction
// fit and appended to the table as a new channel; and its dialog TForm19
// without widgets (the star's and the telescope's coordinates).
#include <optional>
#include <string>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "fit/LightTime.h"

namespace zyt {

// The dialog's fields are State::fields "TForm19.Edit1" .. "TForm19.Edit4":
// right ascension (h), declination (deg), longitude (h), latitude (deg).
struct AirmassInput {
    Extended raHours = 0, decDeg = 0, lonHours = 0, latDeg = 0;
};

class AirmassDialog {
  public:
    explicit AirmassDialog(State& s) : s_(s) {}
    static constexpr const char* kCaption = "a";
    static std::string key(int edit) { return "TForm19.Edit" + std::to_string(edit); }

    std::string field(int edit) const;
    void setField(int edit, const std::string& text) { s_.fields[key(edit)] = text; }

    // Before showing: a pair of fields (star: 1, 2; telescope: 3, 4) that is
    // empty in both gets its defaults 19.2318333333333, 12.3006388888889,
    // 0.19772, 39.64388 (15 significant digits, decimalSep).
    void prepare();

    // OK: ',' and '.' become decimalSep in all four fields; the values when
    // all four convert (finite), else nothing and the dialog stays open.
    std::optional<AirmassInput> ok();

  private:
    State& s_;
};

// The airmass of reduced Julian date t (a full date is reduced first) for a
// star at (alpha, delta) seen from longitude lon, latitude lat (all radians,
// east longitude): with D the light-time delay towards the star (the
// barycentric series with the exact degree factor), J0 = Trunc(t - D) + 0.5,
// T = (J0 - 15020)/36525, g = frac(0.276919398 + 100.00213592 T +
// 1.0752314e-6 T^2), L = lon/2pi, the local sidereal time S = (t - D - J0)
// *366.25/365.25 + g + L revolutions and hour angle H = 2pi S - alpha:
// X = 1/(cos H cos delta cos lat + sin delta sin lat), 1/sin(altitude); a
// star below the horizon gives a negative value.
class AirmassModel {
  public:
    AirmassModel(Extended alpha, Extended delta, Extended lon, Extended lat);
    Extended at(Extended t) const;

  private:
    LightTime light_;
    Extended alpha_, lonTurns_, a_, b_;
};

// The command after OK: starRA, starDec, siteLon, siteLat := the radians of
// the input (2pi = 6.283185307179586), the settings file rewritten; with a
// file open, the airmass of rows 1..nRows into `airmass` and into a new
// channel after the last loaded one, which is shown (nChan = lastChan = it).
// With all 20 channels loaded the airmass goes only into `airmass` and a
// message says so. A non-finite airmass (the star exactly on the horizon)
// leaves its cell absent. Progress with Cancel; a cancel changes no row.
Effects airmassCommand(State& s, Reporter& rep, const AirmassInput& in);

inline constexpr const char* kNoFreeChannelText =
    "No free channel for the airmass: it is kept for \"ex1\" only";

}  // namespace zyt
