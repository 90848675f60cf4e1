// The main window's handlers of the View menu, the zoom and shift tool
// buttons and the channel selector. The transforms without a dialog run
// from the action table; these are the ones that show something.
#include "edit/Transforms.h"
#include "plot/ViewModel.h"
#include "ui/MainWindow.h"
#include "ui/TransformDialogs.h"

namespace zyt {

// op reports whether it changed the view; the window redraws only then, unless drawAnyway forces
// it. runGuarded wraps the call, as it does every handler here.
void MainWindow::viewCommand(bool (*op)(State&), bool drawAnyway) {
    runGuarded([&] {
        if (op(s_) || drawAnyway) redraw();
    });
}

void MainWindow::zoomClick() {
    viewCommand(zoomIn);
}
void MainWindow::unzoomClick() {
    viewCommand(zoomOut);
}
void MainWindow::shiftLeftClick() {
    viewCommand(shiftLeft);
}
void MainWindow::shiftRightClick() {
    viewCommand(shiftRight);
}
void MainWindow::leftedgeoncursor1Click() {
    viewCommand(leftEdgeOnCursor);
}
void MainWindow::rightedgeoncursor1Click() {
    viewCommand(rightEdgeOnCursor);
}
void MainWindow::CenteronCursor1Click() {
    viewCommand(centerOnCursor);
}
void MainWindow::Phase02Click() {
    viewCommand(togglePhase02);
}
void MainWindow::mag1Click() {
    viewCommand(toggleMag1);
}
void MainWindow::InverseYaxisforcurrentchannel1Click() {
    viewCommand(invertCurrentChannel);
}
void MainWindow::originaldata1Click() {
    viewCommand(showOriginalData);
}
void MainWindow::differencies1Click() {
    viewCommand(showDifferences);
}
void MainWindow::singlechanel1Click() {
    viewCommand(showSingleChannel);
}

void MainWindow::SpinButton1DownClick() {
    runGuarded([&] {
        // Redraws only when setSpinValue reports that it took the new value.
        if (setSpinValue(s_, s_.view.spinValue - 1)) redraw();
    });
}

void MainWindow::SpinButton1UpClick() {
    runGuarded([&] {
        if (setSpinValue(s_, s_.view.spinValue + 1)) redraw();
    });
}

void MainWindow::yyconst1Click() {
    runGuarded([&] {
        // With no files open the dialog is not shown at all.
        if (!s_.table.fileList) return;
        // The dialog parses its numbers with the table's decimal separator.
        linearDialog_->setDecimalSep(s_.table.decimalSep);
        // Cleared so a value left from an earlier Ok is not taken for this run.
        linearDialog_->accepted.reset();
        // Applies the transform only when the dialog was accepted and also holds parameters.
        const bool ok = linearDialog_->exec() == QDialog::Accepted && linearDialog_->accepted;
        // Closing the dialog otherwise still recomputes and redraws.
        applyEffects(ok ? linearTransform(s_, *linearDialog_->accepted) : kRangesAndPicture);
    });
}

void MainWindow::Splitchannelbysignal1Click() {
    runGuarded([&] {
        // Needs both a file list and a data file name; otherwise nothing happens.
        if (!s_.table.fileList || s_.table.dataFileName.empty()) return;
        if (splitDialog_->exec() != QDialog::Accepted) return;
        // The boundary is read from the dialog after it closed with Ok.
        applyEffects(splitChannelBySignal(s_, reporter_, splitDialog_->boundary));
    });
}

void MainWindow::errorbarsetings1Click() {
    runGuarded([&] {
        // show() returns at once, so nothing is applied here; the dialog appears only with files
        // open and the evenchanneliserror1 flag set.
        if (s_.table.fileList && s_.menu.evenchanneliserror1) sigmaDialog_->show();
    });
}

}  // namespace zyt
