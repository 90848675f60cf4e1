// The main window's handlers of the Form menu: the tool bar and panel
// switches, Clean, Report on file and Initial.
#include <QToolButton>

#include "plot/ChannelRenderer.h"
#include "plot/ControlStates.h"
#include "plot/ViewModel.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::N25Click() {
    const bool show =
        !toolButtons_.empty() && !std::any_of(toolButtons_.begin(), toolButtons_.end(),
                                              [](QToolButton* b) { return b->isVisible(); });
    for (QToolButton* b : toolButtons_) {
        auto* act = b->defaultAction();
        const bool built =
            act && actions_.count(act->objectName().toStdString()) &&
            std::any_of(actionTable().begin(), actionTable().end(), [&](const ActionSpec& a) {
                return act->objectName() == a.name && a.handler;
            });
        b->setVisible(show && built);
    }
    actions_["N25"]->setChecked(show);
}

void MainWindow::N26Click() {
    panel1_->setVisible(!panel1_->isVisible());
    actions_["N26"]->setChecked(panel1_->isVisible());
}

void MainWindow::N27Click() {
    panel2_->setVisible(!panel2_->isVisible());
    actions_["N27"]->setChecked(panel2_->isVisible());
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
