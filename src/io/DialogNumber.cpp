/*
 * Reads a dialog's number field after turning every ',' and '.' into decimalSep, giving nothing
 * unless the whole field converts to a finite value.
 */
#include "io/DialogNumber.h"

#include <cmath>

#include "io/NumberParse.h"

namespace zyt {

std::string withDecimalSep(std::string_view field, char decimalSep) {
    std::string out(field);
    for (char& c : out)
        if (c == ',' || c == '.') c = decimalSep;
    return out;
}

std::optional<Extended> dialogNumber(std::string_view field, char decimalSep) {
    const auto v = parseNumber(withDecimalSep(field, decimalSep), decimalSep);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

}  // namespace zyt
