/*
 * Holds the light-elements field texts in the shared State under keys prefixed "TForm17.", falling
 * back to defaults for each field. On Ok, it parses them into the period, epoch and Q of
 * State::le.
 */
#include "fit/LightElementsDialog.h"

#include <cmath>

#include "io/NumberParse.h"

namespace zyt {
namespace {

std::string key(const std::string& edit) {
    return "TForm17." + edit;
}

}  // namespace

std::string LightElementsDialog::defaultText(const std::string& edit) {
    return edit == "Edit1" ? "1" : "0";
}

std::string LightElementsDialog::field(const std::string& edit) const {
    auto it = s_.fields.find(key(edit));
    return it == s_.fields.end() ? defaultText(edit) : it->second;
}

void LightElementsDialog::setField(const std::string& edit, const std::string& text) {
    s_.fields[key(edit)] = text;
}

bool LightElementsDialog::ok() {
    const char sep = s_.table.decimalSep;
    // Only Edit1 and Edit2 are normalised. The rewritten text is stored before parsing, so it
    // stays even when ok() fails.
    for (const char* e : {"Edit1", "Edit2"}) {
        std::string text = field(e);
        for (char& c : text)
            if (c == ',' || c == '.') c = sep;
        setField(e, text);
    }
    const auto p = parseNumber(field("Edit1"), sep);
    const auto t0 = parseNumber(field("Edit2"), sep);
    const auto q = parseNumber(field("Edit3"), sep);
    if (!p || !t0 || !q) return false;
    double period = double(*p);
    // A negative entry is a frequency; for example, -0.25 gives a period of 4.
    if (period < 0) period = -1.0 / period;
    // A value beyond the range of the arithmetic would make every phase NaN.
    if (period == 0 || !std::isfinite(period) || !std::isfinite(*t0) || !std::isfinite(double(*q)))
        return false;
    s_.le.lePeriod = period;
    s_.le.leEpoch = *t0;
    s_.le.leQ = double(*q);
    return true;
}

}  // namespace zyt
