#pragma once
// The two summary overlays of the plot: the running means ("Mean(histogram)",
// key G) and the interval line fits ("line interval", key L). Their
// parameters runMeanN, runMeanMaxGap and nIntervals live in ReductionState
// because the settings file keeps them; these switches last for the run.
namespace zyt {

struct SummaryOverlays {
    bool runMeanOn = false;   // the mean-value overlay is shown
    bool lineFitsOn = false;  // the line overlay is shown
};

}  // namespace zyt
