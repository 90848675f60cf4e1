#include "edit/PhaseCurveCommands.h"

#include "fit/LeastSquares.h"
#include "fit/Phase.h"
#include "io/Settings.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

enum class Via { Menu, Key };

void setWindow(State& s, Extended left, Extended right) {
    s.view.xLeft = left;
    s.view.xRight = right;
    s.view.xSpan = right - left;
}

void runFit(State& s, Reporter& rep) {
    const std::string why = polynomStatusText(polynom(s));
    if (!why.empty()) rep.status(why);
}

Effects switchOn(State& s, Reporter& rep, Via via) {
    const std::string refused = foldIntoPhases(s);
    if (!refused.empty()) {
        s.menu.fasecur1 = false;
        rep.message(refused);
        return kNothing;
    }
    // The settings keep the light elements and the user's own model, not
    // the phase model that stands in for it while the phase curve is shown.
    saveini(s);
    usePhaseModel(s);
    s.fitResult.fitOn = true;
    if (via == Via::Menu) {
        // On the doubled table, before the sort. The window -0.5..1.5 that
        // follows shows every row, so a fit of the visible rows takes all.
        s.view.viewFirst = 1;
        s.view.viewLast = s.table.nRows;
        runFit(s, rep);
    }
    sortRowsWithCompanions(s);
    computeRanges(s, &rep);
    if (via == Via::Menu)
        setWindow(s, -0.5L, 1.5L);
    else
        setWindow(s, 0, 1);
    computeVisibleWindow(s);
    if (via == Via::Key) runFit(s, rep);  // fitOn was just set
    return kPictureOnly;
}

Effects switchOff(State& s, Reporter& rep) {
    unfoldPhases(s);
    restoreSavedModel(s);
    sortRowsWithCompanions(s);
    computeRanges(s, &rep);
    setWindow(s, s.table.obs(1, kTimeCol), s.table.obs(s.table.nRows, kTimeCol));
    computeVisibleWindow(s);  // the rows a fit of the visible rows takes
    if (s.fitResult.fitOn) runFit(s, rep);
    return kPictureOnly;
}

}  // namespace

Effects phaseCurveMenu(State& s, Reporter& rep, const LightElementsDialogRunner& showDialog) {
    if (!haveData(s)) return kNothing;
    s.menu.fasecur1 = !s.menu.fasecur1;
    if (!s.menu.fasecur1) return switchOff(s, rep);
    LightElementsDialog dlg(s);
    if (!showDialog(dlg)) {
        s.menu.fasecur1 = false;
        return kNothing;
    }
    return switchOn(s, rep, Via::Menu);
}

Effects phaseCurveKey(State& s, Reporter& rep) {
    if (s.table.dataFileName.empty() || !(s.le.lePeriod > 0) || s.table.nRows < 1) return kNothing;
    s.menu.fasecur1 = !s.menu.fasecur1;
    return s.menu.fasecur1 ? switchOn(s, rep, Via::Key) : switchOff(s, rep);
}

bool lightElementsCommand(State& s, const LightElementsDialogRunner& showDialog) {
    LightElementsDialog dlg(s);
    if (!showDialog(dlg)) return false;
    saveini(s);
    return true;
}

}  // namespace zyt
