// The main window's handlers of the pictures: Save Image As (JPEG, PNG,
// PDF), printing, Add Fig, Open Image, the plt file, Open Text, the data
// table, and the appearance commands of the Options and View menus.
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/Errors.h"
#include "io/DataReader.h"
#include "io/TextFile.h"
#include "plot/Appearance.h"
#include "plot/ChannelRenderer.h"
#include "plot/ControlStates.h"
#include "plot/ExportImage.h"
#include "plot/PlotFile.h"
#include "plot/ViewModel.h"
#include "ui/Dialogs.h"
#include "ui/MainWindow.h"
#include "ui/PictureDialogs.h"
#include "ui/PlotWidget.h"

namespace zyt {
namespace {

// The three formats of Save Image As; the filter chosen gives a name
// without an extension its own.
const char* const kExportFilters = "jpeg (*.jpg *.jpeg);;png (*.png);;pdf (*.pdf)";

std::string withFilterExtension(std::string name, const QString& filter) {
    const QString lower = QString::fromStdString(name).toLower();
    if (filter.startsWith("png") && !lower.endsWith(".png")) name += ".png";
    if (filter.startsWith("pdf") && !lower.endsWith(".pdf")) name += ".pdf";
    return name;
}

// A text file of up to this size is shown whole.
constexpr std::size_t kMaxShownText = 64u << 20;

}  // namespace

void MainWindow::createPictureDialogs(int number) {
    switch (number) {
        case 4:
            form4_ = new CaptionsDialog(label5_, label6_, label7_, this);
            form4_->chooseFont = [this](const QFont& f) { return chooseFont(f); };
            form4_->onChange = [this] { syncFromState(); };
            break;
        case 12:
            form12_ = new SymbolDialog(this);
            form12_->chooseColour = [this](const QColor& c) { return chooseColour(c); };
            form12_->onColour = [this](const QColor& c) { s_.view.fgColor = c.rgb(); };
            break;
        case 13:
            form13_ = new ImageWindow(this);
            break;
        case 14:
            form14_ = new TextWindow(this);
            break;
        case 15:
            form15_ = new DataWindow(s_, this);
            break;
        case 28:
            form28_ = new PictureSizeDialog(s_, this);
            break;
        case 31:
            form31_ = new AllInOneDialog(this);
            break;
        case 32:
            form32_ = new PhaseColourDialog(this);
            break;
    }
    if (number != 4) return;
    // The choosers are set once, with the first of these dialogs.
    chooseExportFile = [this]() -> std::optional<std::string> {
        // Offered: the data file's name without its extension, so that the
        // picture lands beside the data as NAME.jpg.
        QString start = QString::fromStdString(s_.table.dataFileName);
        if (const int dot = start.lastIndexOf('.'); dot > start.lastIndexOf('/'))
            start.truncate(dot);
        QString filter;
        const QString n =
            QFileDialog::getSaveFileName(this, "Save Image As", start, kExportFilters, &filter);
        if (n.isEmpty()) return std::nullopt;
        return withFilterExtension(n.toStdString(), filter);
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog d(&printer, this);
        return d.exec() == QDialog::Accepted;
    };
    chooseColour = [this](const QColor& start) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(start, this, "Color");
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    chooseFont = [this](const QFont& start) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, start, this);
        if (!ok) return std::nullopt;
        return f;
    };
}

// ---- File menu ----

void MainWindow::N4Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        const auto name = chooseExportFile();
        if (!name) return;
        form28_->prepare();
        if (form28_->exec() != QDialog::Accepted) return;
        if (exportImage(s_, reporter_, *name)) {
            finishExport(s_, canvas_);
            image1_->setPicture(canvas_.picture);
        }
    });
}

void MainWindow::N12Click() {
    printPlot();
}

// The plot with its captions burnt in, scaled to the page; the screen
// picture itself never carries them.
void MainWindow::printPlot() {
    const QImage picture = pictureWithCaptions();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(picture.width() >= picture.height() ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    if (!choosePrinter(printer)) return;
    runGuarded([&] {
        QPainter p;
        if (!p.begin(&printer)) throw IoError("the printer cannot print");
        const QRect page = p.viewport();
        QSize size = picture.size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        p.setViewport(page.x(), page.y(), size.width(), size.height());
        p.setWindow(picture.rect());
        p.drawImage(0, 0, picture);
        if (!p.end()) throw IoError("the printer cannot print");
    });
}

void MainWindow::N9Click() {
    addFigure(false);
}

void MainWindow::SpeedButton2Click() {
    addFigure(true);
}

// Another data file drawn into the plot: the open procedure as it stands
// (its dialog only when Open would show one), the ranges, the point style,
// a drawing; the window commands stay off until the next drawing.
void MainWindow::addFigure(bool fromButton) {
    runGuarded([&] {
        std::vector<std::string> chosen;
        if (s_.openAsk == 1) chosen = chooseOpenFiles();
        if (!openData(s_, reporter_, chosen) || !s_.table.fileList) return;
        afterLoad(s_);
        if (fromButton) computeVisibleWindow(s_);
        takeSymbolFromDialog(s_);
        s_.view.shiftDir = false;
        redraw();
        disableAfterAddFigure(s_);
    });
}

void MainWindow::N16Click() {
    const auto name =
        chooseOpenFile("Open Image", "pictures (*.jpg *.jpeg *.png *.bmp *.gif);;all files (*)");
    if (!name) return;
    if (!form13_->load(QString::fromStdString(*name))) {
        reporter_.message("\"" + *name + "\" is not a picture that can be shown");
        return;
    }
    form13_->show();
    form13_->raise();
}

void MainWindow::Savepltfile1Click() {
    runGuarded([&] {
        if (!s_.table.fileList) return;
        if (auto name = chooseSaveFile("Save plt file", "")) savePlotFile(s_, reporter_, *name);
    });
}

void MainWindow::N17Click() {
    const auto name = chooseOpenFile("Open Text", "text (*.txt *.dat *.info);;all files (*)");
    if (!name) return;
    runGuarded([&] {
        const std::string text = readWholeFile(*name);
        if (text.size() > kMaxShownText) {
            reporter_.message("\"" + *name + "\" is too large to be shown (" +
                              std::to_string(text.size() >> 20) + " MB)");
            return;
        }
        form14_->setText(QString::fromStdString(bareName(*name)), QString::fromLocal8Bit(text));
        form14_->show();
        form14_->raise();
    });
}

// ---- Form menu ----

void MainWindow::N18Click() {
    form15_->refresh();
    form15_->show();
    form15_->raise();
}

// ---- Options and View menus ----

void MainWindow::N15Click() {
    const bool ok = form12_->exec() == QDialog::Accepted;
    runGuarded([&] {
        if (closeSymbolDialog(s_, form12_->shape(), form12_->radius(), ok)) redraw();
    });
}

void MainWindow::N22Click() {
    // No redraw: the next drawing uses the colour.
    if (auto c = chooseColour(QColor::fromRgb(s_.view.fgColor))) s_.view.fgColor = c->rgb();
}

void MainWindow::j1Click() {
    form4_->show();
    form4_->raise();
    form4_->activateWindow();
}

void MainWindow::Allinonesetings1Click() {
    form31_->setLineForNonVariable(s_.pictures.lineForNonVariable);
    if (form31_->exec() != QDialog::Accepted) return;
    runGuarded([&] {
        s_.pictures.lineForNonVariable = form31_->lineForNonVariable();
        if (haveData(s_)) redraw();
    });
}

void MainWindow::phasecolorsetings1Click() {
    form32_->decimalSep = s_.table.decimalSep;
    form32_->load(s_.view.phaseColourMode, s_.view.phaseColourPeriodText);
    const bool ok = form32_->exec() == QDialog::Accepted;
    runGuarded([&] {
        // The drawing reads the list and the field as the person left them;
        // only "Ok" redraws.
        if (form32_->mode() >= 0) s_.view.phaseColourMode = form32_->mode();
        s_.view.phaseColourPeriodText = form32_->period();
        if (ok && haveData(s_)) redraw();
    });
}

void MainWindow::errorbar1Click() {
    runGuarded([&] {
        if (setErrorBars(s_, !s_.menu.errorbar1) && haveData(s_)) redraw();
    });
}

void MainWindow::Allinone1Click() {
    runGuarded([&] {
        setAllInOne(s_, !s_.view.allInOne);
        if (haveData(s_)) redraw();
    });
}

void MainWindow::RulesEng1Click() {
    showRules();
}

}  // namespace zyt
