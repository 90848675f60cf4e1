// Batch commands of the light elements, the phase curve and the period
// correction. The dialogs' fields are given as name=value and Ok is pressed;
// a refused dialog is the command's error.
#include "app/script/ScriptRunner.h"
#include "edit/PhaseCurveCommands.h"
#include "fit/PeriodCorrection.h"
#include "io/Format.h"

namespace zyt {
namespace {

// period=, epoch=, q= into the light-elements dialog's fields.
void fillElements(LightElementsDialog& d, const ScriptArgs& a) {
    // Fields left out keep what the dialog already shows. Edit1, Edit2 and Edit3 take period,
    // epoch and Q, which is the order pressOk quotes them in when the dialog refuses.
    if (a.has("period")) d.setField("Edit1", a.get("period"));
    if (a.has("epoch")) d.setField("Edit2", a.get("epoch"));
    if (a.has("q")) d.setField("Edit3", a.get("q"));
}

// Rejects any name=value argument whose name is not in known, so a misspelt field fails the
// command before a dialog is touched. Positional words are not checked here.
void checkNames(const ScriptArgs& a, std::initializer_list<const char*> known, const char* cmd) {
    for (const auto& [name, value] : a.named) {
        bool ok = false;
        for (const char* k : known) ok = ok || name == k;
        if (!ok) throw ScriptError(std::string(cmd) + " has no field " + name);
    }
}

// Builds the answer that the dialog code calls with the open dialog: it types the given fields and
// presses Ok. A refusal throws with all three field texts, so the error shows both the prefilled
// and the typed values. The lambda refers to a, so it may run only while the command that made it
// is running.
LightElementsDialogRunner pressOk(const ScriptArgs& a) {
    return [&a](LightElementsDialog& d) {
        fillElements(d, a);
        if (!d.ok())
            throw ScriptError("Light elements dialog refused: period \"" + d.field("Edit1") +
                              "\", epoch \"" + d.field("Edit2") + "\", Q \"" + d.field("Edit3") +
                              "\" (numbers, P not 0)");
        return true;
    };
}

void phaseInfo(ScriptRunner& x) {
    const State& s = x.state();
    const PhaseCurveState& p = s.phase;
    x.infoLine("fasecur1", std::to_string(int(s.menu.fasecur1)));
    x.infoLine("savedPolyDeg", std::to_string(p.savedPolyDeg));
    x.infoLine("savedTrigDeg1", std::to_string(p.savedTrigDeg1));
    x.infoLine("savedTrigDeg2", std::to_string(p.savedTrigDeg2));
    x.infoLine("savedTrigDeg3", std::to_string(p.savedTrigDeg3));
    x.infoLine("savedOmega1", fmtG21(p.savedOmega1));
    x.infoLine("TForm26.Edit1", p.form26Edit1);
    x.infoLine("TForm26.Edit2", p.form26Edit2);
    x.infoLine("TForm26.Edit3", p.form26Edit3);
    x.infoLine("correctedPeriod", fmtG21(p.correctedPeriod));
    x.infoLine("correctedPeriodSigma", fmtG21(p.correctedPeriodSigma));
}

}  // namespace

void registerPhaseCommands(ScriptRunner& r) {
    r.addCommand("light-elements", [](ScriptRunner& x, const ScriptArgs& a) {
        // With no arguments this still runs the dialog and presses Ok on whatever it was prefilled
        // with.
        checkNames(a, {"period", "epoch", "q"}, "light-elements");
        lightElementsCommand(x.state(), pressOk(a));
    });
    // The menu item to the state asked for; switching on shows the
    // light-elements dialog (its fields as given, then Ok).
    r.addCommand("phase", [](ScriptRunner& x, const ScriptArgs& a) {
        checkNames(a, {"period", "epoch", "q"}, "phase");
        const std::string& w = a.word(0, "on or off");
        if (w != "on" && w != "off") throw ScriptError("expected on or off, not " + w);
        State& s = x.state();
        // If the menu item is already in the asked state, nothing happens: no dialog and no
        // effects. The names have still been checked, so "phase on foo=1" fails even then.
        if ((w == "on") == s.menu.fasecur1) return;
        // The switch goes through the same menu handler as a click. Its effects are passed to
        // every handler registered with addEffectHandler, so they can recompute or redraw.
        x.applyEffects(phaseCurveMenu(s, x.reporter(), pressOk(a)));
    });
    r.addCommand("period-correction", [](ScriptRunner& x, const ScriptArgs& a) {
        checkNames(a, {"period", "degree", "trig", "apply"}, "period-correction");
        State& s = x.state();
        if (!s.table.fileList) throw ScriptError("no data file is open");
        PeriodCorrectionDialog d(s);
        // The dialog is prefilled first, so an argument types over a field and a field left out
        // keeps its prefilled text. Fields 1, 2 and 3 are period, degree and trig.
        d.prefill();
        if (a.has("period")) d.field(1) = a.get("period");
        if (a.has("degree")) d.field(2) = a.get("degree");
        if (a.has("trig")) d.field(3) = a.get("trig");
        // An empty result means the dialog refused its fields. The error then quotes the three
        // fields with the ranges it names.
        const auto p = d.ok();
        if (!p)
            throw ScriptError("period correction dialog refused: period \"" + d.field(1) +
                              "\" (> 0), degree \"" + d.field(2) + "\" (>= 0), trig \"" +
                              d.field(3) + "\" (> 0)");
        // apply= takes 1/on/yes or 0/off/no and is off when left out.
        correctPeriod(s, x.reporter(), *p, a.getFlag("apply", false));
    });
    r.addInfo(phaseInfo);
}

}  // namespace zyt
