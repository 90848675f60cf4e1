// The main window's handlers of the Period menu: "periodogram" (its dialog,
// then the run with progress and Cancel) and "geometric mean".
#include <QApplication>

#include "fit/FrequencyCommands.h"
#include "fit/GeometricMean.h"
#include "fit/Periodogram.h"
#include "plot/ViewModel.h"
#include "ui/MainWindow.h"
#include "ui/PeriodogramDialogs.h"

namespace zyt {

void MainWindow::period1Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        if (!form24_->run()) return;
        const bool curveShown = s_.fitResult.fitOn;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        const bool opened = periodogramCommand(s_, reporter_);
        if (opened)
            afterLoadRedraw();  // batch mode: period.dat is the data now
        else if (curveShown && !s_.fitResult.fitOn)
            applyEffects(kPictureOnly);  // the fitted curve is gone
        if (!opened && periodogramIntoView(s_)) showSpectrumView();
    });
}

void MainWindow::geometric1Click() {
    runGuarded([&] {
        if (!haveData(s_)) return;
        const std::string why = geometricMean(s_);
        if (!why.empty()) {
            reporter_.message(why);
            return;
        }
        setSpinMax(s_, s_.table.lastChan);
        setSpinValue(s_, s_.table.nChan);
        applyEffects(kRangesAndPicture);
    });
}

}  // namespace zyt
