#pragma once
// The appearance commands without their dialogs: the Symbol dialog's close,
// the phase colour dialog's period check, the all-in-one switch and its
// option, and the error-bar mark. Each changes the state only; the caller
// redraws when it says so.
#include <optional>
#include <string>

#include "core/State.h"

namespace zyt {

// The Symbol dialog closes with its shape text and radius (2..15, clamped):
// both are kept as its fields; "&OK" makes them the point style, "&Cancel"
// sets the style "point" (the size stays). True when the caller redraws.
bool closeSymbolDialog(State& s, const std::string& shape, int radius, bool ok);

// The phase colour dialog's period field on "Ok" with "another period":
// every '.' and ',' becomes `decimalSep`; a field that is not a number is
// refused (nothing); a negative number f becomes the text of -1/f (up to
// 15 significant digits). Returns the field's new text.
std::optional<std::string> acceptPhasePeriod(const std::string& field, char decimalSep);

// The phase colour dialog's "Ok": the mode (0..4) and the period field; with
// mode 4 the field must pass acceptPhasePeriod. False (nothing changed) when
// it does not or the mode is outside 0..4.
bool setPhaseColours(State& s, int mode, const std::string& periodField);

// "All in one": the view on or off and the ranges recomputed (the caller
// redraws).
void setAllInOne(State& s, bool on);

// "error bar (else point)": bars or the two end pixels. Only while the
// packed value/error layout is on; false otherwise.
bool setErrorBars(State& s, bool bars);

}  // namespace zyt
