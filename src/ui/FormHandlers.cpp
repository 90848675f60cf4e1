// The main window's handlers of the Form menu: the tool bar and panel
// switches, Clean, Report on file and Initial.
#include "plot/ChannelRenderer.h"
#include "plot/ControlStates.h"
#include "plot/ViewModel.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::N25Click() {
    toggleTools(s_);
    syncFromState();
}

void MainWindow::N26Click() {
    toggleFrontPanel(s_);
    syncFromState();
}

void MainWindow::N27Click() {
    toggleDownPanel(s_);
    syncFromState();
}

void MainWindow::N31Click() {
    canvas_.picture = blankImage(s_.view.imageWidth, s_.view.imageHeight);
    canvas_.cursorless = canvas_.picture;
    disableOnClean(s_);
    syncFromState();
}

void MainWindow::N30Click() {
    form5_->showEmpty();
}

void MainWindow::N28Click() {
    viewCommand(initialWindow);
}

}  // namespace zyt
