// The main window's handlers of the nightly runs in the Approximation menu:
// "&Nightly mean" (with its run-name dialog), "Channel Mean" and the check
// item "jd=trunc(T0-0.5)".
#include <QAction>

#include "plot/ViewModel.h"
#include "reduction/NightlyRuns.h"
#include "ui/MainWindow.h"
#include "ui/NightlyDialogs.h"

namespace zyt {

void MainWindow::Nightlymean1Click() {
    runGuarded([&] {
        if (!haveData(s_)) return;
        const int c = s_.table.curChan >= 1 ? s_.table.curChan : 1;
        nightlyMean(s_, reporter_, form27_->ask(defaultRunName(c)));
    });
}

void MainWindow::ChannelMean1Click() {
    runGuarded([&] {
        if (!haveData(s_)) return;
        reporter_.status("Channel means written to " + channelMean(s_));
    });
}

void MainWindow::jd05Click() {
    toggleJd05(s_);
    actions_["jd05"]->setChecked(s_.nightly.jd05);
}

}  // namespace zyt
