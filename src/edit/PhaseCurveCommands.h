#pragma once
// The phase-curve toggle "Phase Curve     (F)" of the menu and of the hot
// key F. Switching on folds the table into the doubled phase table (see
// fit/Phase.h), puts the fit model aside for the phase model (one harmonic
// of period 1), sorts the rows by phase and shows phases -0.5..1.5 (the
// menu) or 0..1 (the key). Switching off gives the rows their times back,
// keeps every observation once, restores the fit model, sorts by time and
// shows the whole time range.
//
// Differences of the key: it needs a data file and lePeriod > 0, shows no
// dialog, and runs the fit after sorting (when fitOn is set) instead of
// before. Both directions refit while fitOn is set, so the curve drawn is
// always that of the model in use.
#include <functional>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "fit/LightElementsDialog.h"

namespace zyt {

// Shows the light-elements dialog; true when it closed with Ok.
using LightElementsDialogRunner = std::function<bool(LightElementsDialog&)>;

// The menu item: toggles fasecur1. Nothing without an opened data file.
Effects phaseCurveMenu(State& s, Reporter& rep, const LightElementsDialogRunner& showDialog);

// The hot key F.
Effects phaseCurveKey(State& s, Reporter& rep);

// "Light elements" of the Period menu: the dialog alone; on Ok the
// settings file is written. True when the elements were stored.
bool lightElementsCommand(State& s, const LightElementsDialogRunner& showDialog);

}  // namespace zyt
