// The main window's handlers of the frequency analyses in the Period menu:
// their dialogs, the runs with progress and Cancel, and the spectrum view
// beside the channel panels.
#include <QAction>
#include <QApplication>

#include "fit/FrequencyCommands.h"
#include "io/Format.h"
#include "plot/ViewModel.h"
#include "ui/FrequencyDialogs.h"
#include "ui/MainWindow.h"

namespace zyt {
namespace {

// A reader of the fields as a dialog's check: "" when they make a run.
template <class Read>
std::function<std::string(const FieldMap&)> checkWith(State& s, Read read) {
    // s is captured by reference, so the State must outlive the dialog. read is called only to see
    // whether it throws; its result is thrown away. The message of any std::exception becomes the
    // red complaint.
    return [&s, read](const FieldMap& f) -> std::string {
        try {
            read(s, f);
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    };
}

// All three have an empty initial text, so showEvent fills them from gridDefault.
const std::vector<FieldRow> kGridRows = {{"pmin", "Minimal period", "", {}},
                                         {"pmax", "Maximal period", "", {}},
                                         {"n", "Number of test frequencies", "", {}}};

std::vector<FieldRow> withGrid(std::vector<FieldRow> rows, const char* steps = "n") {
    // The grid rows go right after the first row (the channel), which gives the indices channel 0,
    // pmin 1, pmax 2, n 3. rows must therefore not be empty.
    rows.insert(rows.begin() + 1, kGridRows.begin(), kGridRows.end());
    // Renames the grid count. For the FAP dialog it becomes "steps", because that dialog's own "n"
    // is the number of bootstrap resamples.
    rows[3].name = steps;
    return rows;
}

}  // namespace

void MainWindow::createFrequencyWindows() {
    auto make = [this](const char* name, const char* caption, std::vector<FieldRow> rows) {
        auto* d = new FrequencyDialog(name, caption, std::move(rows), this);
        // The defaults are computed at each showing from the current state, so they follow the
        // latest data. Periods use the table's decimal separator; a trig degree of 0 is shown as
        // 1.
        d->gridDefault = [this](const std::string& field) -> std::string {
            const GridChoice g = gridDefaults(s_);
            const char sep = s_.table.decimalSep;
            if (field == "pmin") return fmtGeneral(g.pMin, 15, sep);
            if (field == "pmax") return fmtGeneral(g.pMax, 15, sep);
            if (field == "n" || field == "steps") return std::to_string(g.steps);
            if (field == "trend") return std::to_string(s_.pg.pgTrendDeg);
            if (field == "trig") return std::to_string(std::max(s_.pg.pgTrigDeg, 1));
            return "";
        };
        return d;
    };
    peaksForm_ = make("TPeaksForm", "Peaks",
                      withGrid({{"channel", "Channel", "1", {}},
                                {"k", "Number of peaks", "5", {}},
                                {"trend", "degree of the polynomial trend", "", {}},
                                {"trig", "degree of the trigonometric polynomial", "", {}}}));
    // The check uses the same reader as the run, so Ok accepts exactly the fields the run can
    // read.
    peaksForm_->check = checkWith(s_, readPeaksParams);
    fapForm_ = make("TFapForm", "False-alarm probability",
                    withGrid({{"channel", "Channel", "1", {}},
                              {"method", "Method", "baluev", {"baluev", "bootstrap"}},
                              {"n", "Resamples (bootstrap)", "1000", {}},
                              {"trend", "degree of the polynomial trend", "", {}}},
                             "steps"));
    fapForm_->check = checkWith(s_, readFapParams);
    prewhitenForm_ = make("TPrewhitenForm", "Prewhitening",
                          withGrid({{"channel", "Channel", "1", {}},
                                    {"k", "Number of frequencies (at most)", "10", {}},
                                    {"snr", "Least S/N", "4", {}},
                                    {"trend", "degree of the polynomial trend", "0", {}},
                                    {"lock", "Harmonics and combinations", "harmonics", {"harmonics", "none"}}}));
    prewhitenForm_->check = checkWith(s_, readPrewhitenParams);
    windowForm_ = make("TWindowForm", "Spectral window", withGrid({{"channel", "Channel", "1", {}}}));
    windowForm_->check = checkWith(s_, readWindowParams);
    // These adapters fix the BinStatistic so the reader fits the (State, FieldMap) form that
    // checkWith calls.
    auto readPdm = [](const State& s, const FieldMap& f) { return readPhaseBinParams(s, f, BinStatistic::pdm); };
    auto readAov = [](const State& s, const FieldMap& f) { return readPhaseBinParams(s, f, BinStatistic::aov); };
    pdmForm_ = make("TPdmForm", "PDM",
                    withGrid({{"channel", "Channel", "1", {}},
                              {"bins", "Number of bins", "10", {}},
                              {"covers", "Number of covers", "2", {}}}));
    pdmForm_->check = checkWith(s_, readPdm);
    aovForm_ = make("TAovForm", "AoV",
                    withGrid({{"channel", "Channel", "1", {}}, {"bins", "Number of bins", "10", {}}}));
    aovForm_->check = checkWith(s_, readAov);

    // The dock starts hidden but already points at the state's spectrum.
    spectrumView_ = new SpectrumView(this);
    addDockWidget(Qt::RightDockWidgetArea, spectrumView_);
    spectrumView_->hide();
    spectrumView_->showSpectrum(s_.freq.spectrum);
    spectrumView_->plot()->onPick = [this](Extended f) { spectrumPicked(f); };
    // Closing the dock by its frame also updates viewShown and the menu check marks.
    connect(spectrumView_, &QDockWidget::visibilityChanged, this, [this](bool shown) {
        s_.freq.viewShown = shown;
        syncFrequencyActions();
    });
}

void MainWindow::frequencyCommand(FrequencyDialog* d,
                                  const std::function<Effects(const FieldMap&)>& run) {
    runGuarded([&] {
        // Without loaded files, the dialog is not even shown.
        if (!s_.table.fileList) return;
        const std::optional<FieldMap> f = d->run();
        if (!f) return;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The destructor restores the cursor even when run throws out of runGuarded's body.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        const Effects fx = run(*f);
        // When a run adds channels, the channel spinner's maximum follows lastChan and its value
        // is set to nChan before the effects are applied.
        if (fx.ranges) {
            setSpinMax(s_, s_.table.lastChan);
            s_.view.spinValue = s_.table.nChan;
        }
        applyEffects(fx);
        showSpectrumView();
    });
}

void MainWindow::peaks1Click() {
    frequencyCommand(peaksForm_, [this](const FieldMap& f) {
        peaksCommand(s_, reporter_, readPeaksParams(s_, f));
        return kNothing;
    });
}

void MainWindow::fap1Click() {
    frequencyCommand(fapForm_, [this](const FieldMap& f) {
        fapCommand(s_, reporter_, readFapParams(s_, f));
        return kNothing;
    });
}

void MainWindow::prewhitening1Click() {
    // Unlike the other analyses, prewhitening returns its own Effects, which can carry ranges for
    // new channels.
    frequencyCommand(prewhitenForm_, [this](const FieldMap& f) {
        return prewhitenCommand(s_, reporter_, readPrewhitenParams(s_, f));
    });
}

void MainWindow::spectralwindow1Click() {
    frequencyCommand(windowForm_, [this](const FieldMap& f) {
        windowSpectrumCommand(s_, reporter_, readWindowParams(s_, f));
        return kNothing;
    });
}

void MainWindow::pdm1Click() {
    frequencyCommand(pdmForm_, [this](const FieldMap& f) {
        phaseBinCommand(s_, reporter_, readPhaseBinParams(s_, f, BinStatistic::pdm));
        return kNothing;
    });
}

void MainWindow::aov1Click() {
    frequencyCommand(aovForm_, [this](const FieldMap& f) {
        phaseBinCommand(s_, reporter_, readPhaseBinParams(s_, f, BinStatistic::aov));
        return kNothing;
    });
}

void MainWindow::showSpectrumView() {
    spectrumView_->showSpectrum(s_.freq.spectrum);
    // The view is shown when a spectrum exists but never hidden here, so a run without a spectrum
    // leaves the dock as it was.
    if (s_.freq.spectrum.kind != SpectrumKind::none) spectrumView_->show();
    syncFrequencyActions();
}

void MainWindow::spectrumview1Click() {
    if (spectrumView_->isVisible()) {
        spectrumView_->hide();
    } else {
        // The dock is pointed at the current spectrum again before it is shown, so it never shows
        // a stale picture.
        spectrumView_->showSpectrum(s_.freq.spectrum);
        spectrumView_->show();
    }
    syncFrequencyActions();
}

void MainWindow::modelcurve1Click() {
    runGuarded([&] {
        // The curve can only be turned on when frequencies have been found; turning it off always
        // works.
        s_.freq.curveOn = !s_.freq.curveOn && !s_.freq.found.empty();
        applyEffects(kPictureOnly);
    });
}

void MainWindow::spectrumPicked(Extended f) {
    runGuarded([&] {
        // If usePeakPeriod refuses the frequency, nothing changes and no message appears.
        if (!usePeakPeriod(s_, f)) return;
        const std::string text = "Period " + fmtGeneral(s_.le.lePeriod, 12) +
                                 " (f=" + fmtGeneral(f, 10) +
                                 ") is the light elements' period: Phase Curve folds with it";
        reporter_.status(text);
        spectrumView_->setHint(QString::fromStdString(text));
        applyEffects(kPictureOnly);
    });
}

void MainWindow::syncFrequencyActions() {
    // This is null until createFrequencyWindows has run; the actions are looked up by name in
    // actions_.
    if (!spectrumView_) return;
    actions_["spectrumview1"]->setChecked(spectrumView_->isVisible());
    actions_["modelcurve1"]->setEnabled(!s_.freq.found.empty());
    actions_["modelcurve1"]->setChecked(s_.freq.curveOn);
}

}  // namespace zyt
