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
        // A cancelled dialog still resets the comparison star and the name.
        const std::vector<std::string> chosen = chooseOpenFiles();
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

void MainWindow::saveinifile1Click() {
    runGuarded([&] {
        // Preset with the first file of the last Open; ".ini" is appended.
        if (auto name = chooseSaveFile("Save ini File", "ini (*.ini)")) {
            if (!name->empty()) saveWeightsFile(s_, *name);
        }
    });
}

void MainWindow::openinifile1Click() {
    runGuarded([&] {
        if (auto name = chooseOpenFile("Open ini File", "ini (*.ini)")) {
            if (!name->empty()) openWeightsFile(s_, *name);
        }
    });
}

// "Add new channel" of the Color menu: the columns of one file become
// channels after those shown.
void MainWindow::Addnewcolor1Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        auto name =
            chooseOpenFile("Add new channel", "dat (*.dat);;line file (*.lin);;all files (*)");
        if (!name || name->empty()) return;
        if (addChannelCommand(s_, reporter_, *name)) afterLoadRedraw();
    });
}

}  // namespace zyt
