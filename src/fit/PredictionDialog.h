#pragma once
// The window "Prediction of Extrema" (designer name TForm34) without its
// widgets: the date pickers and their Julian-day fields kept in step, the
// elements, the geocentric correction's coordinates and Ok, which fills the
// table. A window only mirrors these fields into its controls.
//
// Calendar day numbers count days from 1899-12-30 (day 0); the JD fields
// hold Trunc(calendarToJd(date, 0 h)), so that jdOffset = JD number - day
// number is 2415018.
#include <string>

#include "core/Reporter.h"
#include "core/State.h"

namespace zyt {

class PredictionDialog {
  public:
    explicit PredictionDialog(State& s) : s_(s), f_(s.prediction) {}

    static constexpr const char* kCaption = "Prediction of Extrema";
    // ComboBox3: how the elements' times become geocentric.
    static constexpr const char* kCorrectionItems[3] = {"Light-time correction", "BJD_TDB (IAU)",
                                                        "HJD (UTC)"};
    // The dates the calendar conversion holds for, which the pickers offer.
    static constexpr CivilDate kFirstDate{1900, 3, 1};
    static constexpr CivilDate kLastDate{2100, 2, 28};

    static long dayNumber(CivilDate d);
    static CivilDate fromDayNumber(long n);
    static CivilDate addDays(CivilDate d, long days) { return fromDayNumber(dayNumber(d) + days); }
    // Trunc(calendarToJd(d, 0 h)) as text.
    static std::string jdNumberText(CivilDate d);
    // Today's date in the local time zone.
    static CivilDate today();

    // Made once: start today, end tomorrow, the JD fields and jdOffset.
    void create(CivilDate today);
    // Shown or brought to the front: an empty start JD field is refilled
    // from today.
    void activate(CivilDate today);
    // A picker changed: both JD fields follow their dates; a start later
    // than the end moves the end to the day after the start.
    void setStartDate(CivilDate d);
    void setEndDate(CivilDate d);
    // A JD field changed (1 = Edit1, 5 = Edit5): a whole number J above
    // jdOffset moves its picker to day J - jdOffset (within the pickers' range).
    void setJdField(int edit, const std::string& text);
    void setGeocentric(bool on) { f_.checkBox1 = on; }

    // Ok: the table into memo1 and true; otherwise the message (" input
    // error" for a field that does not convert) and the table as it was.
    bool ok(Reporter& rep);

    PredictionFields& fields() { return f_; }

  private:
    void refillJdFields();
    State& s_;
    PredictionFields& f_;
};

}  // namespace zyt
