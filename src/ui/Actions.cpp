/*
 * Holds the window's command data as three tables: the menu bar's menus, every action, and the
 * keys the window takes first. It also looks rows up by designer name. Each table is a
 * function-local static vector, built on the first call and kept for the life of the program, so
 * the references and row pointers handed out stay valid and never move. A row names what it runs
 * either as a MainWindow member handler or as a free state command taking only the State. The
 * window builds its menus, tool bar and key handling from these rows.
 */
#include "ui/Actions.h"

#include <QStyle>

#include "edit/Transforms.h"
#include "ui/MainWindow.h"

namespace zyt {

// Lists the menus left to right in the order of the Place enum after ToolBar, each with its
// objectName and caption. The '&' marks the mnemonic letter, so Color, whose caption has none, has
// no marked letter.
const std::vector<MenuSpec>& menuTable() {
    // Initialised once, on the first call; C++ makes that initialisation thread-safe, and every
    // later call returns the same vector.
    static const std::vector<MenuSpec> table = {
        {Place::File, "File1", "&File"},
        {Place::Approximation, "Approximation1", "&Approximation"},
        {Place::Extrema, "Extrema1", "&Extrema"},
        {Place::Form, "Form1", "For&m"},
        {Place::Options, "Options1", "&Options"},
        {Place::View, "View1", "&View"},
        {Place::Reduction, "Reduction1", "&Reduction"},
        {Place::Period, "Period1", "&Period"},
        {Place::Color, "Color1", "Color"},
        {Place::Help, "Help1", "&Help"},
    };
    // A const reference, so callers can read the menus but never change them at run time.
    return table;
}

// Rows are positional aggregates in ActionSpec's field order: name, caption, place, icon, enabled,
// checkable, checked, handler, then optionally command and hint. A row with a hint but no state
// command must pass nullptr for command to reach the hint field, as jd05 does. Rows with a nullptr
// handler give a command instead; their lambdas capture nothing, which lets them convert to the
// plain function pointer StateCommand, and they fix the extra arguments. For example, "-1 from
// current point to the end" becomes addOneFromCursor(s, -1, false).
const std::vector<ActionSpec>& actionTable() {
    using M = MainWindow;
    using P = Place;
    // The icon of every menu row: -1 marks a row with no pixmap, while tool bar rows give a QStyle
    // StandardPixmap and use the caption as their hint. Several tool buttons repeat a menu row's
    // handler: SpeedButton1 and N10 both run N10Click, SpeedButton4 and N4 run N4Click, and
    // SpeedButton7 and N7 run N7Click. Changing such a handler therefore changes both controls.
    // Each row still keeps its own start state: SpeedButton9 starts disabled, yet j1, with the
    // same j1Click, starts enabled. Likewise errorbar1 starts checked but disabled.
    constexpr int none = -1;
    // clang-format off
    static const std::vector<ActionSpec> table = {
        // Tool bar Panel1: designer name, hint, place, icon, enabled, -, -, handler.
        // Menu rows: designer name, caption, menu, -, enabled, checkable, checked,
        // handler or state command. Shortcuts: edit/MenuShortcuts.cpp.
        {"SpeedButton1", "Open", P::ToolBar, QStyle::SP_DialogOpenButton, true, false, false, &M::N10Click},
        {"SpeedButton2", "Добавить рисунок", P::ToolBar, QStyle::SP_FileDialogNewFolder, false, false, false, &M::SpeedButton2Click},
        {"SpeedButton4", "Save", P::ToolBar, QStyle::SP_DialogSaveButton, false, false, false, &M::N4Click},
        {"SpeedButton3", "Print Figure", P::ToolBar, QStyle::SP_FileDialogDetailedView, false, false, false, &M::N12Click},
        {"SpeedButton9", "Подписи к осям", P::ToolBar, QStyle::SP_FileDialogInfoView, false, false, false, &M::j1Click},
        {"SpeedButton11", "Color", P::ToolBar, QStyle::SP_DesktopIcon, true, false, false, &M::N22Click},
        {"SpeedButton14", "Общие сведения", P::ToolBar, QStyle::SP_MessageBoxInformation, true, false, false, &M::showGeneralInfo},
        {"SpeedButton8", "Правила пользования", P::ToolBar, QStyle::SP_DialogHelpButton, true, false, false, &M::showRules},
        {"SpeedButton5", "Zoom", P::ToolBar, QStyle::SP_ArrowUp, false, false, false, &M::zoomClick},
        {"SpeedButton6", "Unzoom", P::ToolBar, QStyle::SP_ArrowDown, false, false, false, &M::unzoomClick},
        {"SpeedButton7", "Выход", P::ToolBar, QStyle::SP_DialogCloseButton, true, false, false, &M::N7Click},
        {"SpeedButton16", "Approximation", P::ToolBar, QStyle::SP_FileDialogContentsView, false, false, false, &M::SpeedButton16Click},
        {"SpeedButton10", "Shift view screen left", P::ToolBar, QStyle::SP_ArrowLeft, false, false, false, &M::shiftLeftClick},
        {"SpeedButton12", "Shift view screen right", P::ToolBar, QStyle::SP_ArrowRight, false, false, false, &M::shiftRightClick},

        // File menu (FileHandlers.cpp, ExitHandlers.cpp).
        {"N10", "&Open", P::File, none, true, false, false, &M::N10Click},
        {"reLoad1", "reLoad", P::File, none, true, false, false, &M::reLoad1Click},
        {"AddData1", "Add Data", P::File, none, true, false, false, &M::AddData1Click},
        {"savedate1", "&Save Data As", P::File, none, true, false, false, &M::savedate1Click},
        {"SaveVisibleDataAs1", "Save &Visible Data As", P::File, none, true, false, false, &M::SaveVisibleDataAs1Click},
        {"save1", "Save current channel ", P::File, none, true, false, false, &M::save1Click},
        {"SplitIntoFiles", "Save in separate files", P::File, none, true, false, false, &M::SplitIntoFilesClick},
        {"evenchanneliserror1", "even channel is error", P::File, none, true, true, false, &M::evenchanneliserror1Click},
        {"SaveDataAsSetings1", "Save Data As Setings", P::File, none, true, false, false, &M::SaveDataAsSetings1Click},
        {"saveinifile1", "Save ini File", P::File, none, true, false, false, &M::saveinifile1Click},
        {"openinifile1", "Open ini File", P::File, none, true, false, false, &M::openinifile1Click},
        {"openperiodogram1", "Open periodogram", P::File, none, true, false, false, &M::openperiodogram1Click},
        {"GenerateRandom1", "Generate Random", P::File, none, true, false, false, &M::GenerateRandom1Click},
        // Pictures (PictureHandlers.cpp).
        {"N4", "Save Image As", P::File, none, false, false, false, &M::N4Click},
        {"N12", "&Print", P::File, none, false, false, false, &M::N12Click},
        {"N9", "Add Fig", P::File, none, false, false, false, &M::N9Click},
        {"N16", "Open Image", P::File, none, true, false, false, &M::N16Click},
        {"Savepltfile1", "Save plt file", P::File, none, true, false, false, &M::Savepltfile1Click},
        {"N17", "Open Text", P::File, none, false, false, false, &M::N17Click},
        {"N7", "E&xit", P::File, none, true, false, false, &M::N7Click},

        // Approximation menu (ApproximationHandlers.cpp).
        {"N1", "Polynomial", P::Approximation, none, false, false, false, &M::N1Click},
        {"coefficientsofapolynomial1", "coefficients of a polynomial", P::Approximation, none, true, false, false, &M::coefficientsofapolynomial1Click},
        {"saveapproxymation1", "save approximation", P::Approximation, none, true, false, false, &M::saveapproxymation1Click},
        {"saveorijianl1", "save original data+approximation", P::Approximation, none, true, false, false, &M::saveorijianl1Click},
        {"otbelivanie1", "&De-trending", P::Approximation, none, true, false, false, &M::otbelivanie1Click},
        {"Detrending1", "De-trending (only polynomial trend)", P::Approximation, none, true, false, false, &M::Detrending1Click},
        {"Addcolorsaschanelsuseaproxymations1", "Add colors as chanels use aproxymations", P::Approximation, none, true, false, false, &M::Addcolorsaschanelsuseaproxymations1Click},
        {"saveapproximation05151", "Phase -0.5..1.5", P::Approximation, none, true, true, false, &M::saveapproximation05151Click},
        // Nightly runs (NightlyHandlers.cpp).
        {"Nightlymean1", "&Nightly mean", P::Approximation, none, true, false, false, &M::Nightlymean1Click},
        {"ChannelMean1", "Channel Mean", P::Approximation, none, true, false, false, &M::ChannelMean1Click},
        {"jd05", "jd=trunc(T0-0.5)", P::Approximation, none, true, true, false, &M::jd05Click, nullptr, "Naming the files with runs with changing JD"},

        // Extrema menu (ExtremaHandlers.cpp).
        {"Extrema1", "&Extrema", P::Extrema, none, true, false, false, &M::Extrema1Click},
        {"searchextremum1", "search extremum", P::Extrema, none, true, false, false, &M::searchextremum1Click},

        // Form menu (FormHandlers.cpp).
        {"N25", "Tools", P::Form, none, true, true, true, &M::N25Click},
        {"N26", "Front Panel", P::Form, none, true, true, true, &M::N26Click},
        {"N27", "Down Panel", P::Form, none, true, true, true, &M::N27Click},
        {"N31", "Clean", P::Form, none, true, false, false, &M::N31Click},
        {"N30", "Report on file", P::Form, none, false, false, false, &M::N30Click},
        {"N28", "Initial", P::Form, none, false, false, false, &M::N28Click},
        {"N18", "Data", P::Form, none, false, false, false, &M::N18Click},
        {"N13", "Columns", P::Form, none, false, false, false, &M::unassignedClick},

        // Options menu (PictureHandlers.cpp).
        {"N15", "Symbol", P::Options, none, true, false, false, &M::N15Click},
        {"N22", "Color", P::Options, none, true, false, false, &M::N22Click},
        {"j1", "Captions", P::Options, none, true, false, false, &M::j1Click},
        {"Allinonesetings1", "All in one setings", P::Options, none, true, false, false, &M::Allinonesetings1Click},
        {"phasecolorsetings1", "phase color setings", P::Options, none, true, false, false, &M::phasecolorsetings1Click},
        {"errorbar1", "error bar (else point)", P::Options, none, false, true, true, &M::errorbar1Click},

        // View menu (ViewHandlers.cpp; the transforms run on the state).
        {"leftedgeoncursor1", "left  edge on cursor  ([)", P::View, none, true, false, false, &M::leftedgeoncursor1Click},
        {"rightedgeoncursor1", "right edge on cursor (])", P::View, none, true, false, false, &M::rightedgeoncursor1Click},
        {"CenteronCursor1", "Center on Cursor      (E)", P::View, none, true, false, false, &M::CenteronCursor1Click},
        {"Phase02", "Phase 0..2", P::View, none, true, true, false, &M::Phase02Click},
        {"mag1", "Non-Reverse Y &Axis", P::View, none, true, true, false, &M::mag1Click},
        {"Allinone1", "All in one", P::View, none, true, true, false, &M::Allinone1Click},
        {"channelchannel1", "Channel-Channel", P::View, none, false, false, false, &M::unassignedClick},
        {"InverseYaxisforcurrentchannel1", "Inverse Y-axis for current channel", P::View, none, true, false, false, &M::InverseYaxisforcurrentchannel1Click},
        {"originaldata1", "Original &Data", P::View, none, true, false, false, &M::originaldata1Click},
        {"differencies1", "D&ifferencies", P::View, none, true, false, false, &M::differencies1Click},
        {"singlechanel1", "Single chanel", P::View, none, true, false, false, &M::singlechanel1Click},
        {"removZero1", "Zero is bad point", P::View, none, true, false, false, nullptr, zeroIsBadPoint},
        {"N1fromcurrentpointtothestart2", "+1 from current point to the start", P::View, none, true, false, false, nullptr,
         [](State& s) { return addOneFromCursor(s, +1, true); }},
        {"N1fromcurrentpointtotheend1", "+1 from current point to the end", P::View, none, true, false, false, nullptr,
         [](State& s) { return addOneFromCursor(s, +1, false); }},
        {"N1fromcurrentpointtothestart1", "-1 from current point to the start", P::View, none, true, false, false, nullptr,
         [](State& s) { return addOneFromCursor(s, -1, true); }},
        {"N1fromcurrentpointtotheend2", "-1 from current point to the end", P::View, none, true, false, false, nullptr,
         [](State& s) { return addOneFromCursor(s, -1, false); }},
        {"magintensity1", "mag -> intensity", P::View, none, true, false, false, nullptr, magToIntensity},
        {"intensitymag1", "intensity -> mag", P::View, none, true, false, false, nullptr, intensityToMag},
        {"lgcurrentchannel1", "lg (current channel)", P::View, none, true, false, false, nullptr, [](State& s) { return lgChannels(s, false); }},
        {"lgallchannels1", "lg (all channels)", P::View, none, true, false, false, nullptr, [](State& s) { return lgChannels(s, true); }},
        {"N10currentchannel1", "10^(current channel)", P::View, none, true, false, false, nullptr, [](State& s) { return pow10Channels(s, false); }},
        {"N10allchannels1", "10^(all channels)", P::View, none, true, false, false, nullptr, [](State& s) { return pow10Channels(s, true); }},
        {"day2cyclex1x1", "day2cycle (x=1/x)", P::View, none, true, false, false, nullptr, dayToCycle},
        {"xx1", "x=-x", P::View, none, true, false, false, nullptr, negateTime},
        {"lgt1", "lg t", P::View, none, true, false, false, nullptr, lgTime},
        {"swapxt1", "swap x, t", P::View, none, true, false, false, nullptr, swapTimeAndFirst},
        {"MarkAl1", "Mark All", P::View, none, true, false, false, nullptr, markAll},
        {"MarkAl2", "UnMark All", P::View, none, true, false, false, nullptr, unmarkAll},
        {"invertMark1", "invert Mark All", P::View, none, true, false, false, nullptr, invertMarks},
        {"linesforUnMarkchanel1", "lines for UnMark chanel ", P::View, none, true, true, false, nullptr, toggleLinesForUnmarked},
        {"yyconst1", "y=y+ const", P::View, none, true, false, false, &M::yyconst1Click},
        {"Splitchannelbysignal1", "Split channel by signal", P::View, none, true, false, false, &M::Splitchannelbysignal1Click},
        {"errorbarsetings1", "error bar setings", P::View, none, true, false, false, &M::errorbarsetings1Click},
        // View menu: the summary overlays (SummaryHandlers.cpp).
        {"Mean1", "Mean(histogram)", P::View, none, true, true, false, &M::Mean1Click},
        {"savehistogram1", "save histogram", P::View, none, true, false, false, &M::savehistogram1Click},
        {"lineinterval1", "line interval", P::View, none, true, true, false, &M::lineinterval1Click},
        {"savelin1", "save line", P::View, none, true, false, false, &M::savelin1Click},

        // Reduction menu (the row filters run on the state).
        {"removelineswithzero1", "&Remove lines with zero", P::Reduction, none, true, false, false, nullptr, removeLinesWithZero},
        {"InverseSign1", "&Inverse Sign", P::Reduction, none, true, false, false, nullptr, inverseSign},
        {"leaveonlycompletesets1", "leave only complete sets", P::Reduction, none, true, false, false, nullptr, leaveOnlyCompleteSets},
        {"NSVSt5000051", "NSVS t+50000.5", P::Reduction, none, true, false, false, nullptr, nsvsTime},
        // The corrections (CorrectionHandlers.cpp).
        {"mnBary", "Barycentric correction", P::Reduction, none, true, false, false, &M::mnBaryClick},
        {"z1", "z(m)", P::Reduction, none, true, false, false, &M::z1Click},
        {"ekstinshin1", "ex1", P::Reduction, none, true, false, false, &M::ekstinshin1Click},
        // Reduction menu: the comparison star (ReductionHandlers.cpp).
        {"weightdetermination1", "&Weight Determination", P::Reduction, none, true, true, false, &M::weightdetermination1Click},
        {"s1", "&Light curve", P::Reduction, none, true, false, false, &M::s1Click},
        {"RedSetComp", "&Set comparison", P::Reduction, none, true, false, false, &M::RedSetCompClick},
        {"cor", "&Correct for comparison", P::Reduction, none, true, false, false, &M::corClick},
        {"run1", "&RUN", P::Reduction, none, true, false, false, &M::run1Click},
        {"Run3", "Run    m*(x,+-)", P::Reduction, none, true, false, false, &M::Run3Click},
        {"Simult", "Use All Simultaneous", P::Reduction, none, true, true, true, &M::SimultClick},
        {"Run2", "Run (V-C1,+-,V-C2,+-,c1-C2,+-)", P::Reduction, none, true, false, false, &M::Run2Click, nullptr, "V-C1,+-, V-C2, +-, C2-C1, +-"},
        // The AAVSO report (TimingHandlers.cpp).
        {"SaveAAVSOreport1", "Save AAVSO report", P::Reduction, none, true, false, false, &M::SaveAAVSOreport1Click},

        // Period menu (PeriodHandlers.cpp, PhaseHandlers.cpp, PredictionHandlers.cpp).
        {"period1", "periodogram", P::Period, none, true, false, false, &M::period1Click},
        {"geometric1", "geometric mean", P::Period, none, true, false, false, &M::geometric1Click},
        {"fasecur1", "Phase Curve     (F)", P::Period, none, true, true, false, &M::fasecur1Click},
        {"Lightelements1", "Light elements", P::Period, none, true, false, false, &M::Lightelements1Click},
        {"specificationperiod1", "period correction", P::Period, none, true, false, false, &M::specificationperiod1Click},
        {"Computeephemeris1", "Compute ephemeris", P::Period, none, true, false, false, &M::Computeephemeris1Click},
        // Frequency analyses (FrequencyHandlers.cpp).
        {"peaks1", "peaks", P::Period, none, true, false, false, &M::peaks1Click, nullptr, "The highest periodogram peaks, refined, with amplitude and S/N"},
        {"fap1", "false-alarm probability", P::Period, none, true, false, false, &M::fap1Click, nullptr, "Of the highest peak: Baluev's approximation or bootstrap"},
        {"prewhitening1", "prewhitening", P::Period, none, true, false, false, &M::prewhitening1Click, nullptr, "Frequencies one by one, all refitted together, until S/N < limit"},
        {"spectralwindow1", "spectral window", P::Period, none, true, false, false, &M::spectralwindow1Click, nullptr, "The amplitude spectrum of the sampling: where the aliases lie"},
        {"pdm1", "PDM", P::Period, none, true, false, false, &M::pdm1Click, nullptr, "Phase dispersion minimisation"},
        {"aov1", "AoV", P::Period, none, true, false, false, &M::aov1Click, nullptr, "Analysis of variance periodogram"},
        {"spectrumview1", "spectrum view", P::Period, none, true, true, false, &M::spectrumview1Click, nullptr, "The last spectrum beside the channels; a click on a marked peak sets the period"},
        {"modelcurve1", "prewhitening model", P::Period, none, false, true, false, &M::modelcurve1Click, nullptr, "The multi-frequency model drawn over its channel"},

        // Color menu.
        {"Addnewcolor1", "Add new channel", P::Color, none, true, false, false, &M::Addnewcolor1Click},
        // Color menu (ColourHandlers.cpp).
        {"Interpolation1", "Interpolation (replace original)", P::Color, none, true, false, false, &M::Interpolation1Click, nullptr, "Replace absent point with interpolated ones"},
        {"Interpolation251", "Interpolation 2->5", P::Color, none, true, false, false, &M::Interpolation251Click, nullptr, "Creates 5 channels from 5"},
        {"Interpolation2", "Add colors as channels", P::Color, none, true, false, false, &M::Interpolation2Click, nullptr, "Add colors as new channels"},
        {"Interpolation3", "Replace channels 2.. with colors", P::Color, none, true, false, false, &M::Interpolation3Click, nullptr, "Replace channels 2.. with colors (differences)"},

        // Help menu (HelpHandlers.cpp).
        {"Generalinformation1", "Общие сведения", P::Help, none, true, false, false, &M::showGeneralInfo},
        {"Rules1", "Правила пользования", P::Help, none, true, false, false, &M::showRules},
        {"RulesEng1", "Rules(Eng)", P::Help, none, false, false, false, &M::RulesEng1Click},
    };
    // clang-format on
    return table;
}

// Scans the action table in order and returns a pointer into the static table to the first row
// whose name equals designerName. The comparison is std::string against the row's C string, exact
// and case-sensitive, so "n10" finds nothing and yields nullptr. Menu objectNames such as File1
// live in menuTable, not here, so they are not found either.
const ActionSpec* findAction(const std::string& designerName) {
    // A linear scan on every call; no index is kept, so the cost grows with the table, about a
    // hundred and fifty rows.
    for (const ActionSpec& a : actionTable())
        if (designerName == a.name) return &a;
    // Also the result for an empty name, since every row in the table has a non-empty name.
    return nullptr;
}

// Key rows carry only a window Handler, never a state command. A row pairs a key code with a
// modifier set, and its description is the text shown for it among the rules.
const std::vector<KeySpec>& keyTable() {
    // One row: Esc with no modifier runs exitWithQuestion, which, as its description says, asks
    // whether to save the data before leaving.
    static const std::vector<KeySpec> table = {
        {Qt::Key_Escape, Qt::NoModifier, "Esc: exit from Zyt, asking whether to save the data",
         &MainWindow::exitWithQuestion},
    };
    // Like the other tables, built once and returned by const reference for the program's life.
    return table;
}

}  // namespace zyt
