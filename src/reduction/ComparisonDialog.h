#pragma once
// The dialog "Choose comparison star" (designer name TForm16) without its
// widgets: how RUN, Run3 and Set comparison prepare it, and what its OK
// does. Its star number and magnitude text are State::fields
// "TForm16.SpinEdit1" and "TForm16.Edit2"; caption, upper limit and the
// sign convention of the combo box are in ComparisonState.
#include <functional>
#include <optional>
#include <string>

#include "core/Effects.h"
#include "core/State.h"

namespace zyt {

inline constexpr const char* kChooseComparisonCaption = "Choose comparison star";
inline constexpr const char* kComparisonStarCaption = "Comparison star";
inline constexpr const char* kBadMagnitudeCaption = "!!! Bad magnitude !!!";
inline constexpr const char* kMagnitudeItem = "Magnitude";
inline constexpr const char* kReversedItem = "Reversed magnitude (Velmarov)";

// Before the dialog shows: upper limit := nChan, star number := compChan,
// magnitude text := compMag with up to 15 significant digits and a point.
void prepareComparisonDialog(State& s);

// The menu caption "&Set Comparison (m_<compChan>=<compMag, 2 decimals>)".
void updateSetComparisonCaption(State& s);

struct ComparisonAnswer {
    int star = 2;
    std::string magnitude = "0";
    bool reversed = false;  // "Reversed magnitude (Velmarov)" chosen
};

// OK of the dialog, which then closes with OK in every case. Caption
// "Comparison star"; the separators of the magnitude text become decimalSep
// (the text is kept so); a text that is not a finite number, or a star
// outside 1..nChan, sets the caption "!!! Bad magnitude !!!" and changes
// nothing. Otherwise compChan and compMag (read in double precision) are
// taken, chanMean := 0 and compWeight := 0 for 1..nChan, compWeight[star]
// := 1. A reversed sign convention then negates channels 1..nChan of every
// row, present or not (and the values kept for undo with them). Returns
// what must be redrawn.
Effects comparisonDialogOk(State& s, const ComparisonAnswer& a);

// Shows the prepared dialog; the Effects of its OK, nothing on Cancel.
using ComparisonDialogRunner = std::function<std::optional<Effects>(State&)>;

}  // namespace zyt
