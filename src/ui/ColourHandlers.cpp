// The main window's handlers of the Color menu: interpolated colour channels
// and colour indices. Each rewrites the table, then the selector shows the
// channel count the command set and the plot is drawn anew.
#include "reduction/ColourChannels.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::colourCommand(const std::function<Effects()>& command) {
    runGuarded([&] {
        if (s_.table.fileList) applyEffects(command());
    });
}

void MainWindow::Interpolation1Click() {
    colourCommand([this] { return interpolationReplaceOriginal(s_, reporter_); });
}

void MainWindow::Interpolation251Click() {
    colourCommand([this] { return interpolation2to5(s_, reporter_); });
}

void MainWindow::Interpolation2Click() {
    colourCommand([this] { return addColoursAsChannels(s_, reporter_); });
}

void MainWindow::Interpolation3Click() {
    colourCommand([this] { return replaceChannelsWithColours(s_); });
}

}  // namespace zyt
