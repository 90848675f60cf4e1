#pragma once
// The fields of the window "Prediction of Extrema" (TForm34), which keep
// what was typed for the run of the program. Plain data.
#include <compare>
#include <string>
#include <vector>

namespace zyt {

struct CivilDate {
    int year = 0, month = 0, day = 0;
    auto operator<=>(const CivilDate&) const = default;
};

struct PredictionFields {
    bool created = false;
    CivilDate startDate, endDate;  // DateTimePicker1, DateTimePicker2
    std::string edit1, edit5;      // start and end as whole Julian day numbers
    std::string edit2 = "0";       // T0
    std::string edit3 = "1";       // P
    std::string edit4 = "0";       // Q
    std::string edit8 = "0";       // phase whose times are listed
    bool checkBox1 = false;        // geocentric correction
    std::string edit6, edit7;      // R.A. hhmmss, Dec ddmmss
    int comboBox1 = 0;             // sign of the declination: 0 "+", 1 "-"
    int comboBox2 = 0;             // k of "UT+k", 0..23
    // The geocentric correction: 0 the light-time series, 1 precise from
    // BJD_TDB elements, 2 precise from HJD (UTC) elements (ComboBox3).
    int comboBox3 = 0;
    // JD number minus calendar day number, fixed when the window is made.
    long jdOffset = 0;
    std::vector<std::string> memo1;  // the table
};

}  // namespace zyt
