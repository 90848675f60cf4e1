// The main window's handlers of the Period menu: the phase curve, the light
// elements and the period correction.
#include "edit/PhaseCurveCommands.h"
#include "fit/PeriodCorrection.h"
#include "io/Settings.h"
#include "ui/MainWindow.h"
#include "ui/PhaseDialogs.h"

namespace zyt {

void MainWindow::fasecur1Click() {
    runGuarded([&] {
        applyEffects(
            phaseCurveMenu(s_, reporter_, [this](LightElementsDialog&) { return form17_->run(); }));
    });
}

void MainWindow::Lightelements1Click() {
    runGuarded([&] {
        // The status line's phases follow the new elements.
        if (lightElementsCommand(s_, [this](LightElementsDialog&) { return form17_->run(); }))
            applyEffects(kPictureOnly);
    });
}

void MainWindow::specificationperiod1Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        form26_->exec();
    });
}

void MainWindow::periodCorrectionCompute(const PeriodCorrectionParams& p) {
    runGuarded([&] { correctPeriod(s_, reporter_, p); });
}

void MainWindow::periodCorrectionApply() {
    runGuarded([&] {
        if (!(s_.phase.correctedPeriod > 0)) return;
        s_.le.lePeriod = s_.phase.correctedPeriod;
        saveini(s_);
        applyEffects(kPictureOnly);
    });
}

}  // namespace zyt
