#pragma once
// The main window TForm1: tool bar Panel1 with the tool buttons and the
// channel selector, the plot Image1 with the caption labels, the status
// panel Panel2 and the menus, all wired from the action table. The work is
// done by the functions of the headless layers; this class shows, asks and
// calls. MainWindow.cpp is the wiring; the handlers of each menu live in a
// file of their own (FileHandlers.cpp, ViewHandlers.cpp, ...).
#include <QColor>
#include <QFont>
#include <QMainWindow>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "edit/KeyTable.h"
#include "fit/FrequencyFields.h"
#include "plot/PlotCanvas.h"
#include "reduction/ComparisonDialog.h"
#include "ui/Actions.h"
#include "ui/DragLabel.h"
#include "ui/WindowReporter.h"

class QAction;
class QSpinBox;
class QToolButton;
class QFrame;
class QMenu;
class QPrinter;

namespace zyt {

class PlotWidget;
class ReportDialog;
class ExitDialog;
class GenerateRandomDialog;
class SavePlotDialog;
class MarkerDialog;
class InfoWindow;
class LineListDialog;

class LinearTransformDialog;
class SplitDialog;
class SigmaDialog;
class PolynomialWindow;
class CoefficientsWindow;
class BaryWindow;
class AavsoWindow;
class AirmassWindow;
class PredictionWindow;
class CaptionsDialog;
class SymbolDialog;
class ImageWindow;
class TextWindow;
class DataWindow;
class PictureSizeDialog;
class AllInOneDialog;
class PhaseColourDialog;
class PeriodogramWindow;
class RunNameDialog;
class ComparisonStarDialog;
class ExtremaWindow;
class LightElementsWindow;
class PeriodCorrectionWindow;
class FrequencyDialog;
class SpectrumView;
struct PeriodCorrectionParams;
class RunningMeanDialog;
class IntervalsDialog;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(State& s, std::string commandLineFile = "", QWidget* parent = nullptr);
    ~MainWindow() override;

    State& state() { return s_; }
    const PlotCanvas& canvas() const { return canvas_; }
    WindowReporter& reporter() { return reporter_; }

    // The folder the Open dialogs start in: that of the last chosen file (or
    // of the command-line file).
    QString dialogFolder() const;
    // File choosers; tests replace them. Empty/nullopt = Cancel.
    std::function<std::vector<std::string>()> chooseOpenFiles;
    std::function<std::optional<std::string>(const QString& title, const QString& filter)>
        chooseSaveFile;
    // One file to read (nullopt = Cancel).
    std::function<std::optional<std::string>(const QString& title, const QString& filter)>
        chooseOpenFile;

    // ---- Handlers of the action and key tables, by menu ----
    // File menu (FileHandlers.cpp).
    void N10Click();  // Open
    void reLoad1Click();
    void AddData1Click();
    void savedate1Click();
    void SaveVisibleDataAs1Click();
    void save1Click();
    void SplitIntoFilesClick();
    void evenchanneliserror1Click();
    void SaveDataAsSetings1Click();
    void openperiodogram1Click();
    void GenerateRandom1Click();
    void saveinifile1Click();
    void openinifile1Click();
    // Pictures of the File menu and their tool buttons (PictureHandlers.cpp).
    void N4Click();   // Save Image As
    void N12Click();  // Print
    void N9Click();   // Add Fig
    void SpeedButton2Click();
    void N16Click();  // Open Image
    void Savepltfile1Click();
    void N17Click();  // Open Text
    // Exit (ExitHandlers.cpp).
    void N7Click();           // Exit (the question about the picture)
    void exitWithQuestion();  // Esc
    // Approximation menu and the tool button "Approximation"
    // (ApproximationHandlers.cpp).
    void N1Click();  // Polynomial
    void coefficientsofapolynomial1Click();
    void saveapproxymation1Click();
    void saveorijianl1Click();
    void otbelivanie1Click();  // De-trending
    void Detrending1Click();   // De-trending (only polynomial trend)
    void Addcolorsaschanelsuseaproxymations1Click();
    void saveapproximation05151Click();  // Phase -0.5..1.5
    void SpeedButton16Click();
    // Nightly runs in the Approximation menu (NightlyHandlers.cpp).
    void Nightlymean1Click();
    void ChannelMean1Click();
    void jd05Click();  // jd=trunc(T0-0.5)
    // Extrema menu.
    // Extrema menu and the window "Choose best local fit" (ExtremaHandlers.cpp).
    void Extrema1Click();
    void searchextremum1Click();
    void extremaCommand(Effects (*command)(State&, Reporter&));
    void extremaStep(int dir);
    void extremaSaveEphemeris();
    void extremaOk();

    // Form menu (FormHandlers.cpp).
    void N25Click();
    void N26Click();
    void N27Click();
    void N31Click();
    void N30Click();
    void N28Click();
    void N18Click();  // Data
    // Items that no command uses: shown, never enabled.
    void unassignedClick() {}
    // Options menu (PictureHandlers.cpp).
    void N15Click();  // Symbol
    void N22Click();  // Color, also the tool button
    void j1Click();   // Captions, also the tool button
    void Allinonesetings1Click();
    void phasecolorsetings1Click();
    void errorbar1Click();
    void Allinone1Click();  // View menu
    void RulesEng1Click();  // Help menu
    // The choosers of the pictures; tests replace them. Nothing = Cancel.
    std::function<std::optional<std::string>()> chooseExportFile;
    std::function<bool(QPrinter&)> choosePrinter;
    std::function<std::optional<QColor>(const QColor&)> chooseColour;
    std::function<std::optional<QFont>(const QFont&)> chooseFont;

    // View menu, the zoom and shift buttons and the channel selector
    // (ViewHandlers.cpp).
    void zoomClick();
    void unzoomClick();
    void shiftLeftClick();
    void shiftRightClick();
    void leftedgeoncursor1Click();
    void rightedgeoncursor1Click();
    void CenteronCursor1Click();
    void Phase02Click();
    void mag1Click();
    void InverseYaxisforcurrentchannel1Click();
    void originaldata1Click();
    void differencies1Click();
    void singlechanel1Click();
    void yyconst1Click();
    void Splitchannelbysignal1Click();
    void errorbarsetings1Click();
    void SpinButton1DownClick();
    void SpinButton1UpClick();
    // Reduction menu: the corrections (CorrectionHandlers.cpp).
    void mnBaryClick();       // Barycentric correction
    void z1Click();           // z(m): airmass as a new channel
    void ekstinshin1Click();  // ex1: extinction fit
    // Reduction menu: the AAVSO report (TimingHandlers.cpp).
    void SaveAAVSOreport1Click();
    // The chooser of the extinction catalogue (filter "*.ini"); tests
    // replace it. Unset: the open dialog. nullopt = Cancel.
    std::function<std::optional<std::string>()> chooseCatalogueFile;
    // Reduction menu: the comparison star (ReductionHandlers.cpp).
    void weightdetermination1Click();
    void s1Click();  // Light curve
    void RedSetCompClick();
    void corClick();  // Correct for comparison
    void run1Click();
    void Run3Click();
    void SimultClick();
    void Run2Click();
    // The summary overlays and their saves (SummaryHandlers.cpp).
    void Mean1Click();  // Mean(histogram)
    void savehistogram1Click();
    void lineinterval1Click();
    void savelin1Click();

    // Period menu.
    void Computeephemeris1Click();  // the window "Prediction of Extrema" (PredictionHandlers.cpp)
    void period1Click();     // periodogram (PeriodHandlers.cpp)
    void geometric1Click();  // geometric mean
    // Period menu (PhaseHandlers.cpp).
    void fasecur1Click();  // Phase Curve (F)
    void Lightelements1Click();
    void specificationperiod1Click();  // period correction
    void periodCorrectionCompute(const PeriodCorrectionParams& p);
    void periodCorrectionApply();
    // Period menu: peaks, significance, prewhitening, spectral window, PDM,
    // AoV and the spectrum view (FrequencyHandlers.cpp).
    void peaks1Click();
    void fap1Click();
    void prewhitening1Click();
    void spectralwindow1Click();
    void pdm1Click();
    void aov1Click();
    void spectrumview1Click();  // the spectrum view shown or hidden
    void modelcurve1Click();    // the prewhitening model over its channel
    void showSpectrumView();    // the last spectrum, shown
    void spectrumPicked(Extended frequency);
    SpectrumView* spectrumView() { return spectrumView_; }

    // Color menu.
    void Addnewcolor1Click();  // Add new channel (FileHandlers.cpp: a reader)
    // Color menu (ColourHandlers.cpp).
    void Interpolation1Click();    // Interpolation (replace original)
    void Interpolation251Click();  // Interpolation 2->5
    void Interpolation2Click();    // Add colors as channels
    void Interpolation3Click();    // Replace channels 2.. with colors
    void colourCommand(const std::function<Effects()>& command);

    // Help menu (HelpHandlers.cpp).
    void showGeneralInfo();
    void showRules();

    // A key: its menu item, or the command of the editing key table and the
    // recomputation and redraw it asks for. True when either knew the key.
    bool pressKey(const KeyPress& k);
    void applyEffects(const Effects& e);
    LinearTransformDialog* linearDialog() { return linearDialog_; }
    SplitDialog* splitDialog() { return splitDialog_; }
    LineListDialog* lineListDialog() { return form38_; }
    PolynomialWindow* polynomialWindow() { return form23_; }
    CoefficientsWindow* coefficientsWindow() { return form29_; }
    PeriodogramWindow* periodogramWindow() { return form24_; }
    RunNameDialog* runNameDialog() { return form27_; }
    ComparisonStarDialog* comparisonStarDialog() { return form16_; }

    // The plot area changed size.
    void plotResized(int w, int h);
    // Applies the state to the controls: caption, enabled states, selector,
    // status labels, picture.
    void syncFromState();
    // The rules text with the keys of the tables.
    static QString rulesText();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void createDialogs();
    void buildActions();
    void buildSpinButton();
    void runStateCommand(StateCommand command);
    void buildPanels();
    void activated();
    void firstActivation();
    void openCommandLineFile();
    void afterLoadRedraw();
    void redraw();
    void viewCommand(bool (*op)(State&), bool drawAnyway = false);
    // Runs a command: an exception becomes a message box naming the reason;
    // then memo lines and the state reach the controls.
    void runGuarded(const std::function<void()>& f);
    void quit();
    bool saveScreenPictureAsBmp();
    QImage pictureWithCaptions() const;

    State& s_;
    KeyTable keys_;
    LinearTransformDialog* linearDialog_ = nullptr;
    SplitDialog* splitDialog_ = nullptr;
    SigmaDialog* sigmaDialog_ = nullptr;
    PlotCanvas canvas_;
    WindowReporter reporter_;
    std::string commandLineFile_;
    bool commandLineDone_ = false;
    bool activatedOnce_ = false;
    bool quitting_ = false;

    std::map<std::string, QAction*> actions_;
    std::vector<QToolButton*> toolButtons_;
    QFrame* panel1_ = nullptr;
    QFrame* panel2_ = nullptr;
    QSpinBox* spin_ = nullptr;
    PlotWidget* image1_ = nullptr;
    DragLabel* label5_ = nullptr;
    DragLabel* label6_ = nullptr;
    DragLabel* label7_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label4_ = nullptr;
    QLabel* label8_ = nullptr;

    // The dialogs, made once by createDialogs() in the order of their
    // numbers and kept for the whole run.
    ReportDialog* form5_ = nullptr;
    InfoWindow* form7_ = nullptr;
    InfoWindow* form8_ = nullptr;
    SavePlotDialog* form9_ = nullptr;
    ExitDialog* form20_ = nullptr;
    PolynomialWindow* form23_ = nullptr;
    CoefficientsWindow* form29_ = nullptr;
    GenerateRandomDialog* form30_ = nullptr;
    MarkerDialog* form36_ = nullptr;
    LineListDialog* form38_ = nullptr;
    // Dialogs of the View menu's summary overlays.
    RunningMeanDialog* form18_ = nullptr;
    IntervalsDialog* form22_ = nullptr;
    // Dialogs of the Extrema menu.
    ExtremaWindow* form11_ = nullptr;

    // Dialogs of the Reduction menu.
    AirmassWindow* form19_ = nullptr;
    BaryWindow* tbary_ = nullptr;
    AavsoWindow* aavso_ = nullptr;  // "Save AAVSO report"
    ComparisonStarDialog* form16_ = nullptr;
    ComparisonDialogRunner comparisonDialog();
    void syncReductionMenu();

    // Dialogs of the Period menu.
    PredictionWindow* form34_ = nullptr;
    RunNameDialog* form27_ = nullptr;  // run name of "&Nightly mean"

    // Dialogs of the Period menu.
    PeriodogramWindow* form24_ = nullptr;
    LightElementsWindow* form17_ = nullptr;
    PeriodCorrectionWindow* form26_ = nullptr;
    // The frequency analyses' dialogs and the spectrum view.
    FrequencyDialog* peaksForm_ = nullptr;
    FrequencyDialog* fapForm_ = nullptr;
    FrequencyDialog* prewhitenForm_ = nullptr;
    FrequencyDialog* windowForm_ = nullptr;
    FrequencyDialog* pdmForm_ = nullptr;
    FrequencyDialog* aovForm_ = nullptr;
    SpectrumView* spectrumView_ = nullptr;
    void createFrequencyWindows();
    void syncFrequencyActions();
    void frequencyCommand(FrequencyDialog* d, const std::function<Effects(const FieldMap&)>& run);

    // Dialogs of the pictures and their appearance.
    CaptionsDialog* form4_ = nullptr;
    SymbolDialog* form12_ = nullptr;
    ImageWindow* form13_ = nullptr;
    TextWindow* form14_ = nullptr;
    DataWindow* form15_ = nullptr;
    PictureSizeDialog* form28_ = nullptr;
    AllInOneDialog* form31_ = nullptr;
    PhaseColourDialog* form32_ = nullptr;
    void createPictureDialogs(int number);
    void printPlot();
    void addFigure(bool fromButton);
};

}  // namespace zyt
