#pragma once
// State of the phase curve and of the period correction that lasts for the
// run: the fit model put aside while the folded table is shown, and the
// texts of the period-correction dialog with its last answer.
#include <string>

#include "core/Extended.h"

namespace zyt {

struct PhaseCurveState {
    // The fit model before the phase model replaced it (phase curve on).
    int savedTrigDeg1 = 0, savedTrigDeg2 = 0, savedTrigDeg3 = 0;
    int savedPolyDeg = 0;
    Extended savedOmega1 = 1;

    // The period-correction dialog (TForm26): its fields as typed, empty
    // until the dialog first fills them, and the text of its last result.
    std::string form26Edit1, form26Edit2, form26Edit3;
    std::string form26Result;
    Extended correctedPeriod = 0;  // 0 until a correction succeeded
    Extended correctedPeriodSigma = 0;
};

}  // namespace zyt
