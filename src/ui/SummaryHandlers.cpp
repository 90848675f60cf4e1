// The main window's handlers of the summary overlays in the View menu: the
// running means and the interval lines, each switched by its item (which
// asks for the parameters when it switches on), and their saves.
#include "reduction/Summaries.h"
#include "ui/MainWindow.h"
#include "ui/SummaryDialogs.h"

namespace zyt {

void MainWindow::Mean1Click() {
    runGuarded([&] { applyEffects(meanHistogramCommand(s_, [this] { return form18_->run(); })); });
}

void MainWindow::lineinterval1Click() {
    runGuarded([&] { applyEffects(lineIntervalCommand(s_, [this] { return form22_->run(); })); });
}

void MainWindow::savehistogram1Click() {
    runGuarded([&] {
        if (!s_.summaries.runMeanOn) return;
        if (auto name = chooseSaveFile("save histogram", "data (*.dat);;all files (*)"))
            saveHistogramCommand(s_, *name);
    });
}

void MainWindow::savelin1Click() {
    runGuarded([&] {
        if (!s_.summaries.lineFitsOn) return;
        if (auto name = chooseSaveFile("save line", "data (*.dat);;all files (*)"))
            saveLineCommand(s_, *name);
    });
}

}  // namespace zyt
