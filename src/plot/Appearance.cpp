/*
 * Applies choices from appearance dialogs and menus to State. setPhaseColours and setErrorBars
 * return false and change nothing when the input is refused.
 */
#include "plot/Appearance.h"

#include <algorithm>

#include "io/Format.h"
#include "io/NumberParse.h"
#include "plot/ViewModel.h"

namespace zyt {

bool closeSymbolDialog(State& s, const std::string& shape, int radius, bool ok) {
    PictureState& p = s.pictures;
    p.symbolShapeField = shape;
    // The radius is clamped even on Cancel: for example, 20 is stored as 15.
    p.symbolRadiusField = std::clamp(radius, 2, 15);
    if (!ok) {
        s.view.symbolName = "point";
        return false;
    }
    takeSymbolFromDialog(s);
    return true;
}

std::optional<std::string> acceptPhasePeriod(const std::string& field, char decimalSep) {
    std::string text = field;
    // Either '.' or ',' is accepted as the decimal separator: with ',' as separator, "0.5" becomes
    // "0,5".
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '.' || c == ','; }, decimalSep);
    const auto f = parseNumber(text, decimalSep);
    if (!f) return std::nullopt;
    // A negative entry means a frequency and is stored as its reciprocal: "-4" becomes "0.25".
    if (*f < 0) text = fmtGeneral(-1 / *f, 15, decimalSep);
    return text;
}

bool setPhaseColours(State& s, int mode, const std::string& periodField) {
    if (mode < 0 || mode > 4) return false;
    std::string field = periodField;
    if (mode == 4) {
        const auto accepted = acceptPhasePeriod(periodField, s.table.decimalSep);
        if (!accepted) return false;
        field = *accepted;
    }
    s.view.phaseColourMode = mode;
    s.view.phaseColourPeriodText = field;
    return true;
}

void setAllInOne(State& s, bool on) {
    s.view.allInOne = on;
    computeRanges(s);
}

bool setErrorBars(State& s, bool bars) {
    // While errorbar1Enabled is off, the request is refused and errorbar1 stays unchanged.
    if (!s.menu.errorbar1Enabled) return false;
    s.menu.errorbar1 = bars;
    return true;
}

}  // namespace zyt
