#pragma once
// The all-in-one drawing: every loaded channel (1..lastChan) in one common
// panel with one value axis, so that the variable, comparison and check
// stars can be compared directly. It differs from the channel panels in the
// common range allMax..allMin (over all loaded channels) and its mapping,
// the scale (18 pixels of margin), the time axis (first tick one step later,
// short ticks 5 pixels), one pair of separators, the labels of the common
// range, the point style of unmarked channels ("Use line for not 'variable'
// columns") and " fase:=" in the status line. The interval line fits and
// running means of the shown channels (1..nChan) go into the common panel;
// there are no extremum lines.
#include "core/State.h"
#include "plot/PlotCanvas.h"

namespace zyt {

// Draws everything (nothing when no file name was opened). The cursor-free
// copy is kept in canvas.cursorless.
void drawAllInOne(State& s, PlotCanvas& canvas);

}  // namespace zyt
