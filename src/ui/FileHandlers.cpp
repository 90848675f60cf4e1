// The main window's handlers of the File menu: open, reload, add, the data
// savers, the settings of the writer, Open periodogram and Generate Random.
#include "io/DataReader.h"
#include "io/DataWriter.h"
#include "io/GenerateRandom.h"
#include "io/Settings.h"
#include "plot/ViewModel.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/PlotWidget.h"

namespace zyt {

void MainWindow::N10Click() {
    runGuarded([&] {
        s_.openAsk = 1;
        canvas_.picture = blankImage(s_.view.imageWidth, s_.view.imageHeight);
        image1_->setPicture(canvas_.picture);
        const std::vector<std::string> chosen = chooseOpenFiles();
        if (chosen.empty()) return;
        if (openCommand(s_, reporter_, chosen)) {
            s_.menu.evenchanneliserror1 = false;
            afterLoadRedraw();
        }
    });
}

void MainWindow::reLoad1Click() {
    runGuarded([&] {
        if (reloadCommand(s_, reporter_)) afterLoadRedraw();
    });
}

void MainWindow::AddData1Click() {
    runGuarded([&] {
        const std::vector<std::string> chosen = chooseOpenFiles();
        if (addDataCommand(s_, reporter_, chosen)) afterLoadRedraw();
    });
}

void MainWindow::savedate1Click() {
    runGuarded([&] {
        if (auto name = chooseSaveFile("Save Data As", "data (*.dat)"))
            saveDataAs(s_, reporter_, name);
    });
}

void MainWindow::SaveVisibleDataAs1Click() {
    runGuarded([&] {
        if (auto name = chooseSaveFile("Save Visible Data As", "data (*.dat)"))
            saveVisibleDataAs(s_, reporter_, name);
    });
}

void MainWindow::save1Click() {
    runGuarded([&] {
        if (auto name = chooseSaveFile("Save current channel", "data (*.dat)"))
            saveCurrentChannel(s_, reporter_, name);
    });
}

void MainWindow::SplitIntoFilesClick() {
    runGuarded([&] { splitIntoFiles(s_, reporter_); });
}

void MainWindow::evenchanneliserror1Click() {
    runGuarded([&] {
        setErrorColumns(s_, !s_.menu.evenchanneliserror1);
        if (haveData(s_)) {
            afterLoad(s_);
            redraw();
        }
    });
}

void MainWindow::SaveDataAsSetings1Click() {
    form36_->prepare();
    const bool ok = form36_->exec() == QDialog::Accepted;
    runGuarded([&] {
        if (ok)
            saveini(s_);
        else
            loadini(s_);
    });
}

void MainWindow::openperiodogram1Click() {
    runGuarded([&] {
        if (openPeriodogram(s_, reporter_)) afterLoadRedraw();
    });
}

void MainWindow::GenerateRandom1Click() {
    GenerateRandomParams p;
    for (;;) {
        form30_->exec();  // closing by the frame counts as "Generate"
        p = form30_->params();
        const std::string why = p.validate();
        if (why.empty()) break;
        reporter_.message(why);
    }
    runGuarded([&] {
        generateRandom(s_, reporter_, p);
        if (haveData(s_)) afterLoadRedraw();
    });
}

}  // namespace zyt
