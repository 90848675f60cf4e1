// The main window's handlers of the comparison-star commands of the
// Reduction menu. Each calls its headless command with the dialog
// "Choose comparison star" as the way to ask, then the recomputation and
// redraw the command asks for; weight tables come as memo lines, which the
// window shows in its results window after the command.
#include <QAction>

#include "reduction/ArtificialStar.h"
#include "reduction/ErrorPairs.h"
#include "reduction/ThreeStarCheck.h"
#include "ui/MainWindow.h"
#include "ui/ReductionDialogs.h"

namespace zyt {

ComparisonDialogRunner MainWindow::comparisonDialog() {
    return [this](State&) { return form16_->run(); };
}

void MainWindow::weightdetermination1Click() {
    runGuarded([&] { weightDeterminationCommand(s_, reporter_); });
}

void MainWindow::s1Click() {
    runGuarded([&] {
        if (s_.table.fileList) applyEffects(lightCurveCommand(s_, reporter_));
    });
}

void MainWindow::RedSetCompClick() {
    runGuarded([&] { applyEffects(setComparisonCommand(s_, comparisonDialog())); });
}

void MainWindow::corClick() {
    runGuarded([&] {
        if (s_.table.fileList) applyEffects(correctForComparison(s_, reporter_));
    });
}

void MainWindow::run1Click() {
    runGuarded([&] { applyEffects(runCommand(s_, reporter_, comparisonDialog())); });
}

void MainWindow::Run3Click() {
    runGuarded([&] { applyEffects(run3Command(s_, reporter_, comparisonDialog())); });
}

void MainWindow::SimultClick() {
    toggleSimultaneous(s_);
    syncFromState();
}

void MainWindow::Run2Click() {
    runGuarded([&] { applyEffects(run2Command(s_, reporter_, comparisonDialog())); });
}

// The check marks and the caption that the comparison-star commands change.
void MainWindow::syncReductionMenu() {
    actions_["Simult"]->setChecked(s_.comp.simult);
    actions_["weightdetermination1"]->setChecked(s_.comp.weightsChecked);
    actions_["RedSetComp"]->setText(QString::fromStdString(s_.menu.redSetCompCaption));
}

}  // namespace zyt
