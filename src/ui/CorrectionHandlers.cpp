// The main window's handlers of the corrections in the Reduction menu: the
// barycentric correction, the airmass "z(m)" and the extinction fit "ex1".
#include <QFileDialog>

#include "reduction/Airmass.h"
#include "reduction/BarycentricCorrection.h"
#include "reduction/Extinction.h"
#include "reduction/TimeStandardCommand.h"
#include "ui/CorrectionDialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::mnBaryClick() {
    runGuarded([&] {
        if (!tbary_->run()) return;
        applyEffects(baryDialogCommand(s_, reporter_));
    });
}

void MainWindow::z1Click() {
    runGuarded([&] {
        const std::optional<AirmassInput> in = form19_->run();
        if (in) applyEffects(airmassCommand(s_, reporter_, *in));
    });
}

void MainWindow::ekstinshin1Click() {
    runGuarded([&] {
        std::optional<std::string> catalogue;
        if (chooseCatalogueFile) {
            catalogue = chooseCatalogueFile();
        } else {
            const QString n = QFileDialog::getOpenFileName(this, "Open", QString(), "*.ini");
            if (!n.isEmpty()) catalogue = n.toStdString();
        }
        if (!catalogue) return;
        const ExtinctionCatalogue cat = readExtinctionCatalogue(*catalogue);
        // A cancelled save stops the command: nothing is written anywhere.
        const auto result = chooseSaveFile("Save", "dat (*.dat)");
        if (!result) return;
        applyEffects(extinctionCommand(s_, cat, *result));
    });
}

}  // namespace zyt
