/*
 * Builds and drives the main window. The constructor sets up the file choosers, the panels, the
 * menus and tool buttons from the action table, the dialogs and the key filter, and then copies
 * the state onto the controls. Every menu command, key and mouse action runs through runGuarded.
 * It turns a thrown std::exception into a message box, then shows the memo and calls
 * syncFromState. Commands return Effects, and applyEffects uses them to decide how much to
 * recompute and redraw. Window activation re-reads the decimal separator, and only the first
 * activation resets the dialog settings and opens the command-line file.
 */
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "edit/MenuShortcuts.h"
#include "edit/Mouse.h"
#include "fit/Extrema.h"
#include "io/DataReader.h"
#include "io/DataWriter.h"
#include "io/GenerateRandom.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "plot/ChannelRenderer.h"
#include "plot/ControlStates.h"
#include "plot/ViewModel.h"
#include "reduction/TimeStandardCommand.h"
#include "ui/AavsoDialogs.h"
#include "ui/Actions.h"
#include "ui/CorrectionDialogs.h"
#include "ui/Dialogs.h"
#include "ui/ExtremaDialogs.h"
#include "ui/FitDialogs.h"
#include "ui/FrequencyDialogs.h"
#include "ui/InfoTexts.h"
#include "ui/KeyDispatch.h"
#include "ui/PictureDialogs.h"
#include "ui/NightlyDialogs.h"
#include "ui/PeriodogramDialogs.h"
#include "ui/PhaseDialogs.h"
#include "ui/PlotWidget.h"
#include "ui/PredictionDialogs.h"
#include "ui/ReductionDialogs.h"
#include "ui/SummaryDialogs.h"
#include "ui/TransformDialogs.h"

namespace zyt {

MainWindow::MainWindow(State& s, std::string commandLineFile, QWidget* parent)
    : QMainWindow(parent), s_(s), reporter_(this), commandLineFile_(std::move(commandLineFile)) {
    setObjectName("TForm1");
    setWindowTitle("Zyt");
    setMinimumSize(400, 300);
    QApplication::setApplicationName(QString::fromStdString(kProgramTitle));
    s_.appTitle = kProgramTitle;

    // An empty vector means Cancel, because getOpenFileNames returns an empty list when the dialog
    // is dismissed.
    chooseOpenFiles = [this] {
        const QStringList names = QFileDialog::getOpenFileNames(
            this, "Open", dialogFolder(),
            "Dat File (*.dat);;Txt File(*.txt);;line file (*.lin);;all files (*)");
        std::vector<std::string> out;
        for (const QString& n : names) out.push_back(n.toStdString());
        return out;
    };
    chooseOpenFile = [this](const QString& title,
                            const QString& filter) -> std::optional<std::string> {
        const QString n = QFileDialog::getOpenFileName(this, title, dialogFolder(), filter);
        if (n.isEmpty()) return std::nullopt;
        return n.toStdString();
    };
    chooseSaveFile = [this](const QString& title,
                            const QString& filter) -> std::optional<std::string> {
        // Unlike the Open choosers, this one starts at the whole last file name, not its folder,
        // so the dialog proposes that name.
        const QString start = QString::fromStdString(s_.openDialogFileName);
        const QString n = QFileDialog::getSaveFileName(this, title, start, filter);
        if (n.isEmpty()) return std::nullopt;
        return n.toStdString();
    };

    // buildPanels must run first, because buildActions and buildSpinButton add their widgets to
    // panel1_'s horizontal layout. buildActions must run before syncFromState, which looks up
    // entries of actions_ by name.
    buildPanels();
    buildActions();

    createDialogs();

    // The destructor finds this filter again with findChild, among this window's children.
    qApp->installEventFilter(new KeyDispatcher(*this));
    // setStartControls runs only when the state holds no enabled flags yet, so a state that
    // already has them keeps them.
    if (s_.view.enabled.empty()) setStartControls(s_);
    syncFromState();
}

MainWindow::~MainWindow() {
    // The application-wide filter is removed first, so that no key reaches a dispatcher whose
    // window is being torn down.
    qApp->removeEventFilter(findChild<KeyDispatcher*>());
    // The window hides its docks after this body, when the members are gone.
    if (spectrumView_) spectrumView_->disconnect(this);
}

// The dialogs, once, in the order of their numbers; they live for the
// whole run.
QString MainWindow::dialogFolder() const {
    return QString::fromStdString(folderOf(s_.openDialogFileName));
}

// Every dialog gets this window as its parent. The callbacks set here send their buttons back to
// handlers of this class.
void MainWindow::createDialogs() {
    form5_ = new ReportDialog(this);
    createPictureDialogs(4);
    form7_ = new InfoWindow("TForm7", QStringLiteral("Общие сведения"), this);
    form7_->setText(generalInfoText());
    form8_ = new InfoWindow("TForm8", QStringLiteral("Правила пользования"), this);
    form8_->setText(rulesText());
    form9_ = new SavePlotDialog(this);
    form11_ = new ExtremaWindow(s_, this);
    form11_->onStep = [this](int dir) { extremaStep(dir); };
    form11_->onMethodChanged = [this] { extremaCommand(extremaMethodChanged); };
    form11_->onForAll = [this] { extremaCommand(extremaForAll); };
    form11_->onSaveEphemeris = [this] { extremaSaveEphemeris(); };
    form11_->onOk = [this] { extremaOk(); };
    // Picture dialogs 12 to 15 are made by the same helper as 4, 28, 31 and 32.
    for (int number : {12, 13, 14, 15}) createPictureDialogs(number);
    form16_ = new ComparisonStarDialog(s_, this);
    form17_ = new LightElementsWindow(s_, this);
    form18_ = new RunningMeanDialog(s_, this);
    form19_ = new AirmassWindow(s_, this);
    form20_ = new ExitDialog(this);
    form22_ = new IntervalsDialog(s_, this);
    form23_ = new PolynomialWindow(s_, this);
    form24_ = new PeriodogramWindow(s_, reporter_, this);
    tbary_ = new BaryWindow(s_, reporter_, this);
    form26_ = new PeriodCorrectionWindow(s_, this);
    form26_->onCompute = [this](const PeriodCorrectionParams& p) { periodCorrectionCompute(p); };
    form26_->onApply = [this] { periodCorrectionApply(); };
    form27_ = new RunNameDialog(this);
    createPictureDialogs(28);
    form29_ = new CoefficientsWindow(this);
    form30_ = new GenerateRandomDialog(this);
    for (int number : {31, 32}) createPictureDialogs(number);
    linearDialog_ = new LinearTransformDialog(s_.table.decimalSep, this);  // TForm33
    form34_ = new PredictionWindow(s_, reporter_, this);
    splitDialog_ = new SplitDialog(this);  // TForm35
    form36_ = new MarkerDialog(this);
    // The marker text goes straight into the state, with no recomputation.
    form36_->onText = [this](const std::string& t) { setDelMarker(s_, t); };
    sigmaDialog_ = new SigmaDialog(this);  // TForm37
    sigmaDialog_->onOk = [this](const std::string& limit) {
        // A limit text that makes sigmaFilter throw ends up in a message box, not in an escaped
        // exception.
        runGuarded([&] { sigmaFilter(s_, limit); });
    };
    createFrequencyWindows();
    form38_ = new LineListDialog(this);
    // This chooser starts in the dialog's default folder, not in dialogFolder().
    form38_->chooseListFile = [this]() -> std::optional<std::string> {
        const QString n = QFileDialog::getOpenFileName(this, "Open", QString(),
                                                       "text (*.txt *.dat *.lin);;all files (*)");
        if (n.isEmpty()) return std::nullopt;
        return n.toStdString();
    };
    aavso_ = new AavsoWindow(s_, reporter_, this);  // no number: after the numbered ones
}

// Menus are keyed by their Place. Each action then goes either into the tool bar or into the menu
// of its place.
void MainWindow::buildActions() {
    std::map<Place, QMenu*> menus;
    for (const MenuSpec& m : menuTable()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(m.name);
        menus[m.place] = menu;
    }
    auto* bar = static_cast<QHBoxLayout*>(panel1_->layout());
    for (const ActionSpec& a : actionTable()) {
        auto* act = new QAction(QString::fromUtf8(a.caption), this);
        act->setObjectName(a.name);
        if (const std::string keys = shortcutOf(a.name); !keys.empty())
            act->setShortcut(QKeySequence(QString::fromStdString(keys)));
        act->setCheckable(a.checkable);
        act->setChecked(a.checked);
        act->setEnabled(a.enabled);
        if (a.hint) {
            act->setToolTip(QString::fromUtf8(a.hint));
            act->setStatusTip(QString::fromUtf8(a.hint));
            // A menu shows tool tips only once one of its actions has a hint.
            if (auto m = menus.find(a.place); m != menus.end()) m->second->setToolTipsVisible(true);
        }
        // A member handler takes precedence over a state command. An action with neither stays a
        // plain item with no connection.
        if (a.handler) {
            const Handler h = a.handler;
            connect(act, &QAction::triggered, this, [this, h] { (this->*h)(); });
        } else if (a.command) {
            const StateCommand c = a.command;
            connect(act, &QAction::triggered, this, [this, c] { runStateCommand(c); });
        }
        actions_[a.name] = act;
        // Tool-bar actions get a flat button and never go into a menu, which is why the loop
        // continues here.
        if (a.place == Place::ToolBar) {
            auto* b = new QToolButton(panel1_);
            b->setObjectName(a.name);
            b->setAutoRaise(true);  // flat
            b->setDefaultAction(act);
            b->setToolTip(QString::fromUtf8(a.caption));
            // A negative icon index leaves the button showing its text; otherwise it shows the
            // standard style pixmap with that index, and only the icon.
            if (a.icon >= 0) {
                act->setIcon(style()->standardIcon(QStyle::StandardPixmap(a.icon)));
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
            b->setVisible(a.built());
            toolButtons_.push_back(b);
            bar->addWidget(b);
            addAction(act);  // keeps its shortcut alive while the bar is hidden
            continue;
        }
        // Every built action outside the tool bar must have a place that appears in the menu
        // table, since at() throws otherwise.
        if (a.built()) menus.at(a.place)->addAction(act);
    }
    // A menu shows once a command of it exists.
    for (auto& [place, menu] : menus) menu->menuAction()->setVisible(!menu->isEmpty());
    // Called after the loop, so the channel selector sits to the right of all the tool buttons.
    buildSpinButton();
}

// Commands without a dialog act only after a file was opened.
void MainWindow::runStateCommand(StateCommand command) {
    // With no file list the command is skipped, but runGuarded still shows the memo and syncs the
    // controls.
    runGuarded([&] {
        if (s_.table.fileList) applyEffects(command(s_));
    });
}

bool MainWindow::event(QEvent* e) {
    // The base class handles the event first, so activation work sees the window as Qt left it.
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) activated();
    // Without a window manager the window may never be activated; the first
    // showing then stands in for the first activation.
    if (e->type() == QEvent::Show && !activatedOnce_) {
        // A window shown maximized is sized to its screen's available area here.
        if (QScreen* sc = screen(); sc && windowState() & Qt::WindowMaximized)
            setGeometry(sc->availableGeometry());
        // The activation is deferred to the event loop, and activatedOnce_ is checked again then,
        // so a real activation in between is not doubled.
        QTimer::singleShot(0, this, [this] {
            if (!activatedOnce_) activated();
        });
    }
    return r;
}

// Runs on every activation. It re-probes the decimal separator, resets the caption to the program
// title and sets pictureSaved to 1.
void MainWindow::activated() {
    s_.table.decimalSep = probeDecimalSep();
    s_.caption = kProgramTitle;
    s_.view.pictureSaved = 1;
    if (!activatedOnce_) firstActivation();
    syncFromState();
    // The command-line file is opened at most once, on whichever activation comes first.
    if (!commandLineDone_ && !commandLineFile_.empty()) openCommandLineFile();
}

// Settings a person changes in dialogs; only the first activation resets them,
// so that coming back from a dialog does not undo the choice.
void MainWindow::firstActivation() {
    activatedOnce_ = true;
    s_.table.delMarker = "r";
    s_.view.symbolName = "circle";
    s_.view.fgColor = kBlack;
    label5_->clear();
    label6_->setText("m");
    label7_->setText("Time");
    label5_->hide();
    label6_->hide();
    label7_->hide();
    // Positions come from the plot size. For an image 600 wide and 400 high, label5 goes to x=240,
    // label7 to x=270, and label7's y is 385 minus its own height.
    label5_->move(image1_->width() / 2 - 60, 4);
    label6_->move(8, 15);
    label7_->move(image1_->width() / 2 - 30, image1_->height() - 15 - label7_->sizeHint().height());
}

void MainWindow::openCommandLineFile() {
    // The flag is set before loading, so a load that throws is not tried again on the next
    // activation.
    commandLineDone_ = true;
    runGuarded([&] {
        s_.caption = commandLineFile_;
        s_.openDialogFileName = commandLineFile_;
        // The canvas is reset to a blank image of the current view size before the file is read.
        canvas_.picture = blankImage(s_.view.imageWidth, s_.view.imageHeight);
        // The picture is recomputed and drawn only when the open reports success.
        if (openWithoutDialog(s_, reporter_, {commandLineFile_})) afterLoadRedraw();
    });
    syncFromState();
}

// Only exceptions derived from std::exception become a message box. The memo and syncFromState
// follow in both the success case and the caught-failure case.
void MainWindow::runGuarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        QMessageBox::critical(this, QString::fromStdString(kProgramTitle),
                              QString::fromUtf8(e.what()));
    }
    reporter_.showMemo();
    syncFromState();
}

void MainWindow::redraw() {
    Pictures(s_, canvas_);
    image1_->setPicture(canvas_.picture);
}

// taken is decided before dispatch, from whether the key names a menu item or is in the key table.
// It keeps that value even if the dispatch throws.
bool MainWindow::pressKey(const KeyPress& k) {
    bool taken = false;
    runGuarded([&] {
        KeyContext ctx{s_, reporter_, [this] { exitWithQuestion(); },
                       [this] { return form38_->choose(); }, ""};
        // Returns false for a name with no action or a disabled one, so a key cannot trigger a
        // greyed-out command.
        auto runMenuItem = [this](const std::string& name) {
            auto it = actions_.find(name);
            if (it == actions_.end() || !it->second->isEnabled()) return false;
            it->second->trigger();
            return true;
        };
        taken = !menuItemOfKey(k).empty() || keys_.has(k.key, k.mods);
        applyEffects(dispatchKey(keys_, ctx, k, runMenuItem));
    });
    return taken;
}

void MainWindow::applyEffects(const Effects& e) {
    // Clearing the fit flags does not need data, but everything below does.
    if (e.fitOff) s_.fitResult.fitOn = false;
    if (e.fitOff) s_.freq.curveOn = false;  // the prewhitening model is as stale
    if (!haveData(s_)) return;
    // The ranges come first because the visible window and the picture are computed from them.
    if (e.ranges) computeRanges(s_, &reporter_);
    if (e.visibleWindow) computeVisibleWindow(s_);
    // A full redraw covers the cursor. The cursor alone is drawn only onto a picture that already
    // exists.
    if (e.picture) {
        redraw();
    } else if (e.cursor && !canvas_.picture.isNull()) {
        redrawCursor(s_, canvas_);
        image1_->setPicture(canvas_.picture);
    }
}

void MainWindow::afterLoadRedraw() {
    afterLoad(s_);
    redraw();
}

void MainWindow::plotResized(int w, int h) {
    // Sizes are clamped to at least 100 and stored even without data, so the first picture uses
    // them. For example, 80×300 becomes 100×300.
    s_.view.imageWidth = std::max(w, 100);
    s_.view.imageHeight = std::max(h, 100);
    if (!haveData(s_) || canvas_.picture.isNull()) return;
    computeRanges(s_);
    redraw();
    syncFromState();
}

void MainWindow::syncFromState() {
    setWindowTitle(QString::fromStdString(captionWithStandard(s_)));
    QApplication::setApplicationName(QString::fromStdString(s_.appTitle));
    // Names in the enabled map that have no action are skipped.
    for (const auto& [name, on] : s_.view.enabled) {
        auto it = actions_.find(name);
        if (it != actions_.end()) it->second->setEnabled(on);
    }
    actions_["mag1"]->setChecked(s_.menu.mag1);
    actions_["linesforUnMarkchanel1"]->setChecked(s_.view.linesForUnmarked);
    actions_["Phase02"]->setChecked(s_.view.phase02);
    actions_["fasecur1"]->setChecked(s_.menu.fasecur1);
    actions_["evenchanneliserror1"]->setChecked(s_.menu.evenchanneliserror1);
    actions_["saveapproximation05151"]->setChecked(s_.fit.saveapproximation05151);
    actions_["Allinone1"]->setChecked(s_.view.allInOne);
    actions_["errorbar1"]->setChecked(s_.menu.errorbar1);
    actions_["errorbar1"]->setEnabled(s_.menu.errorbar1Enabled);
    if (form15_ && form15_->isVisible()) form15_->refresh();
    actions_["N25"]->setChecked(s_.menu.N25);
    actions_["N26"]->setChecked(s_.menu.N26);
    actions_["N27"]->setChecked(s_.menu.N27);
    for (QToolButton* b : toolButtons_) {
        const ActionSpec* spec = findAction(b->objectName().toStdString());
        // A tool button shows only while N25 is on and its table entry is built.
        b->setVisible(s_.menu.N25 && spec && spec->built());
    }
    panel1_->setVisible(s_.menu.N26);
    panel2_->setVisible(s_.menu.N27);
    syncReductionMenu();
    syncFrequencyActions();
    actions_["Mean1"]->setChecked(s_.summaries.runMeanOn);
    actions_["lineinterval1"]->setChecked(s_.summaries.lineFitsOn);
    {
        // The blocker keeps setMaximum and setValue from emitting valueChanged while the state is
        // copied in.
        const QSignalBlocker block(spin_);
        // A spinMax of 0 still gives a maximum of 1, matching the minimum.
        spin_->setMaximum(std::max(s_.view.spinMax, 1));
        spin_->setValue(s_.view.spinValue);
    }
    label1_->setText(QString::fromStdString(s_.view.label1));
    label2_->setText(QString::fromStdString(s_.view.label2));
    label4_->setText(QString::fromStdString(s_.view.label4));
    // A pending status message replaces label8 in the state, so it survives later syncs.
    if (auto status = reporter_.takeStatus()) s_.view.label8 = *status;
    label8_->setText(QString::fromStdString(s_.view.label8));
    // The cache keys are compared so the same picture is not handed to the widget again.
    if (image1_->picture().cacheKey() != canvas_.picture.cacheKey())
        image1_->setPicture(canvas_.picture);
    const bool captions = s_.view.captionsVisible;
    label6_->setVisible(captions);
    label7_->setVisible(captions);
    // label5 shows only with the captions on and with some text in it.
    label5_->setVisible(captions && !label5_->text().isEmpty());
}

}  // namespace zyt
