// The main window's handler of "Compute ephemeris" in the Period menu.
#include "ui/MainWindow.h"
#include "ui/PredictionDialogs.h"

namespace zyt {

void MainWindow::Computeephemeris1Click() {
    form34_->showWindow();
}

}  // namespace zyt
