// The main window's handlers of the Extrema menu and of the window "Choose
// best local fit". The window's table is its own: the memo lines of these
// commands go there, not to the results window.
#include "fit/Extrema.h"
#include "fit/ExtremumSearch.h"
#include "ui/ExtremaDialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::Extrema1Click() {
    runGuarded([&] {
        const bool show = openExtrema(s_, reporter_);
        reporter_.takeMemo();
        if (!show) return;
        form11_->mirror();
        form11_->show();
        form11_->raise();
        applyEffects(kPictureOnly);  // the extremum lines
    });
}

void MainWindow::extremaCommand(Effects (*command)(State&, Reporter&)) {
    runGuarded([&] {
        const Effects e = command(s_, reporter_);
        reporter_.takeMemo();
        applyEffects(e);
    });
}

void MainWindow::extremaStep(int dir) {
    runGuarded([&] {
        const Effects e = zyt::extremaStep(s_, reporter_, dir);
        reporter_.takeMemo();
        applyEffects(e);
    });
}

void MainWindow::extremaSaveEphemeris() {
    runGuarded([&] {
        const std::string name = saveEphemeris(s_);
        reporter_.status("light elements and the last extremum written to " + name);
    });
}

void MainWindow::extremaOk() {
    zyt::extremaOk(s_);
    form11_->hide();
}

void MainWindow::searchextremum1Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        searchExtremum(s_, reporter_);
    });
}

}  // namespace zyt
