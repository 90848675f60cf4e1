#pragma once
// Number fields of dialogs: every ',' and '.' stands for the decimal
// character, and a field converts only whole and to a finite value.
#include <optional>
#include <string>
#include <string_view>

#include "core/Extended.h"

namespace zyt {

// The field with every ',' and '.' replaced by decimalSep.
std::string withDecimalSep(std::string_view field, char decimalSep);

// The field's number after that replacement, or nothing when it does not
// convert whole or is not finite (an overflowing exponent).
std::optional<Extended> dialogNumber(std::string_view field, char decimalSep);

}  // namespace zyt
