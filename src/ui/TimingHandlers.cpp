// The main window's handlers of timing and data exchange: the AAVSO report.
// (The precise time standards are a mode of the barycentric dialog,
// CorrectionHandlers.cpp.)
#include "reduction/AavsoReport.h"
#include "ui/AavsoDialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::SaveAAVSOreport1Click() {
    runGuarded([&] {
        const std::optional<AavsoParams> p = aavso_->run();
        if (!p) return;
        const auto name = chooseSaveFile("Save AAVSO report", "text (*.txt);;all files (*)");
        if (!name || name->empty()) return;
        writeAavsoReport(s_, reporter_, *p, *name);
        syncFromState();  // the DATE may have stated the table's time standard
    });
}

}  // namespace zyt
