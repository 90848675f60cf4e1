// Batch commands of the Period menu: "periodogram" (its dialog's fields and
// boxes, the grid check, then OK) and "geometric mean".
#include "app/script/ScriptRunner.h"
#include "fit/GeometricMean.h"
#include "fit/Periodogram.h"
#include "fit/PeriodogramDialog.h"
#include "io/Format.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Pairs a script argument name with the periodogram dialog's edit field name.
struct FieldArg {
    const char* arg;
    const char* edit;
};
// pmin, pmax, trend, trig and n fill Edit1 to Edit5 in that order.
constexpr FieldArg kFields[] = {
    {"pmin", "Edit1"}, {"pmax", "Edit2"}, {"trend", "Edit3"}, {"trig", "Edit4"}, {"n", "Edit5"}};
struct BoxArg {
    const char* arg;
    int box;
};
// batch, sigma and all set check boxes 1, 2 and 3.
constexpr BoxArg kBoxes[] = {{"batch", 1}, {"sigma", 2}, {"all", 3}};

void needData(const State& s) {
    if (!s.table.fileList) throw ScriptError("no data file is open");
}

void periodogramCommandLine(ScriptRunner& x, const ScriptArgs& a) {
    // The names are checked before the data check, so a misspelt field is reported even when no
    // file is open.
    for (const auto& [name, value] : a.named) {
        bool known = false;
        for (const FieldArg& f : kFields) known = known || name == f.arg;
        for (const BoxArg& b : kBoxes) known = known || name == b.arg;
        if (!known) throw ScriptError("periodogram has no field " + name);
    }
    State& s = x.state();
    needData(s);
    PeriodogramDialog d(s);
    d.activate();
    for (const FieldArg& f : kFields)
        if (a.has(f.arg)) d.setField(f.edit, a.get(f.arg));
    for (const BoxArg& b : kBoxes) {
        if (!a.has(b.arg)) continue;
        // A box can always be turned off. Turning a box on throws when the dialog has that box
        // disabled.
        const bool on = a.getFlag(b.arg, false);
        if (on && !d.enabled(b.box))
            throw ScriptError("used sigma needs the value/error layout (errors on)");
        d.setChecked(b.box, on);
    }
    // dPhi runs the grid check and returns its reason text. When it leaves OK disabled, that text
    // becomes the script error.
    const std::string why = d.dPhi(x.reporter());
    if (!d.okEnabled()) throw ScriptError(why);
    // afterLoad runs and the ranges and picture are redrawn only when periodogramCommand returns
    // true.
    if (periodogramCommand(s, x.reporter())) {
        afterLoad(s);
        x.applyEffects(kRangesAndPicture);
    }
}

// Prints the stored periodogram parameters, the results of the last run, and the dialog's boxes,
// labels and OK state.
void periodogramInfo(ScriptRunner& x) {
    const State& s = x.state();
    const PeriodogramParams& g = s.pg;
    const PeriodogramState& w = s.pgRun;
    auto g21 = [](Extended v) { return fmtG21(v); };
    x.infoLine("pgMinPeriod", g21(g.pgMinPeriod));
    x.infoLine("pgMaxPeriod", g21(g.pgMaxPeriod));
    x.infoLine("pgTrendDeg", std::to_string(g.pgTrendDeg));
    x.infoLine("pgTrigDeg", std::to_string(g.pgTrigDeg));
    x.infoLine("pgNFreq", std::to_string(g.pgNFreq));
    x.infoLine("pgTableName", g.pgTableName);
    x.infoLine("pgHeaderName", w.pgHeaderName);
    x.infoLine("pgS0[1]", g21(w.pgS0[1]));
    x.infoLine("pgTheta", g21(w.pgTheta));
    x.infoLine("pgOmegaMax", g21(w.pgOmegaMax));
    x.infoLine("pgDOmega", g21(w.pgDOmega));
    x.infoLine("pgTFirst", g21(w.pgTFirst));
    x.infoLine("pgTLast", g21(w.pgTLast));
    x.infoLine("pgNIndep", g21(w.pgNIndep));
    x.infoLine("TForm24.CheckBox1", std::to_string(w.batchMode));
    x.infoLine("TForm24.CheckBox4", std::to_string(w.lkkBox));
    x.infoLine("TForm24.Label6", w.label6);
    x.infoLine("TForm24.Label7", w.label7);
    x.infoLine("TForm24.Label8", w.label8);
    x.infoLine("TForm24.Button1.Enabled", std::to_string(w.okEnabled));
}

}  // namespace

void registerPeriodogramCommands(ScriptRunner& r) {
    r.addCommand("periodogram", periodogramCommandLine);
    r.addCommand("geometric-mean", [](ScriptRunner& x, const ScriptArgs&) {
        State& s = x.state();
        needData(s);
        // geometricMean returns an empty text on success. Any other text is shown as a message and
        // then thrown, which stops the command before the spin values change.
        const std::string why = geometricMean(s);
        if (!why.empty()) {
            x.reporter().message(why);
            throw ScriptError(why);
        }
        // After success, the spin maximum follows the last channel and the spin value moves to
        // nChan before the ranges and picture are redrawn.
        setSpinMax(s, s.table.lastChan);
        setSpinValue(s, s.table.nChan);
        x.applyEffects(kRangesAndPicture);
    });
    r.addInfo(periodogramInfo);
}

}  // namespace zyt
