// Leaving the program: Esc with the question whether to save the data, and
// Exit (F10, the close box, the tool button) with the question whether to
// save the picture first.
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>

#include "io/DataWriter.h"
#include "plot/ChannelRenderer.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"

namespace zyt {

void MainWindow::quit() {
    quitting_ = true;
    close();
    QApplication::quit();
}

void MainWindow::exitWithQuestion() {
    form20_->saveOnExit = 0;
    form20_->quitOnExit = 0;
    form20_->exec();
    if (form20_->saveOnExit == 1) {
        runGuarded([&] {
            if (auto name = chooseSaveFile("Save Data As", "data (*.dat)"))
                saveOnExit(s_, reporter_, name);
        });
    }
    if (form20_->quitOnExit == 1) quit();
}

void MainWindow::N7Click() {
    if (s_.view.pictureSaved == 1) {
        quit();
        return;
    }
    for (;;) {
        form9_->choice = SavePlotDialog::Cancel;
        form9_->exec();
        if (form9_->choice == SavePlotDialog::No) {
            quit();
            return;
        }
        if (form9_->choice == SavePlotDialog::Cancel) return;
        if (saveScreenPictureAsBmp()) {
            quit();
            return;
        }
        // Save dialog cancelled: the question stays.
    }
}

QImage MainWindow::pictureWithCaptions() const {
    QImage img = canvas_.picture.isNull() ? blankImage(s_.view.imageWidth, s_.view.imageHeight)
                                          : canvas_.picture.copy();
    QPainter p(&img);
    for (const DragLabel* l : {label5_, label6_, label7_}) {
        if (!l->isVisible() || l->text().isEmpty()) continue;
        p.setFont(l->font());
        p.setPen(Qt::black);
        // The label's place on the picture (its parent is the plot area).
        const QRect r(l->pos(), l->size());
        p.drawText(r, Qt::AlignLeft | Qt::AlignTop, l->text());
    }
    return img;
}

bool MainWindow::saveScreenPictureAsBmp() {
    auto name = chooseSaveFile("Save picture", "");
    if (!name) return false;
    bool ok = false;
    runGuarded([&] {
        // ".bmp" is always appended, as the question promises a new file.
        writeImageFile(pictureWithCaptions(), *name + ".bmp", "BMP");
        s_.view.pictureSaved = 1;
        ok = true;
    });
    return ok;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (quitting_) {
        e->accept();
        return;
    }
    // The question may end in quit(), whose own close() is ignored while
    // this close is under way: the answer decides this close instead.
    N7Click();
    if (quitting_)
        e->accept();
    else
        e->ignore();
}

}  // namespace zyt
