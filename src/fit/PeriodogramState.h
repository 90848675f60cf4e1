#pragma once
// What the periodogram keeps between its dialog, its runs and "Open
// periodogram": the dialog's boxes, list and label texts (the edit texts
// live in State::fields under "TForm24.Edit1".."TForm24.Edit5"), and the
// working values of the last run. Plain data.
#include <array>
#include <string>
#include <vector>

#include "core/Extended.h"
#include "fit/FitState.h"

namespace zyt {

struct PeriodogramState {
    // Dialog "Zyt: Periodogram parameters" (TForm24).
    bool batchMode = false;                  // CheckBox1 "Batch mode"
    bool lkkBox = false;                     // CheckBox4 "Lafler-Kinman-Kholopov"
    bool sigmaBoxEnabled = false;            // CheckBox2 may be ticked
    std::vector<std::string> memo{"Memo1"};  // Memo1: nights, "base duration" a line
    std::string label6;                      // "D_phi=..."
    std::string label7;                      // the red warning
    std::string label8;                      // "Delta t=..."
    bool okEnabled = false;                  // Button1
    // The parameters and field texts when the dialog was shown, which a
    // Cancel puts back.
    PeriodogramParams shownParams;
    std::array<std::string, 5> shownFields;

    // Working values of the last run.
    std::array<Extended, 21> pgS0{};  // per channel: S of the trend-only fit
    Extended pgOmegaMax = 0;          // 2 pi / P_min
    Extended pgDOmega = 0;            // step of the angular frequency
    Extended pgTheta = 0;             // the last statistic computed
    Extended pgTFirst = 0;            // first and last times with a non-zero channel 1
    Extended pgTLast = 0;
    Extended pgNIndep = 0;  // number of independent frequencies of the header
    std::string pgHeaderName;
};

}  // namespace zyt
