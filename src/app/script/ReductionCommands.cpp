// Batch commands of the comparison-star reductions: the weights, the light
// curve, the single-star correction, RUN, Run3 and the three-star check.
// The comparison dialog is answered from the arguments star=, mag= and
// reversed=; an argument left out keeps what the dialog shows.
#include "app/script/ScriptRunner.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "reduction/ArtificialStar.h"
#include "reduction/ErrorPairs.h"
#include "reduction/ThreeStarCheck.h"

namespace zyt {
namespace {

std::string num(long v) {
    return std::to_string(v);
}

// Rejects any name=value argument outside allowed, naming the command and the argument. Positional
// words are not checked.
void checkArgs(const ScriptArgs& a, std::initializer_list<const char*> allowed, const char* cmd) {
    for (const auto& [name, value] : a.named) {
        bool known = false;
        for (const char* n : allowed) known = known || name == n;
        if (!known) throw ScriptError(std::string(cmd) + " has no argument " + name);
    }
}

// Answers the dialog as a person would after it was prepared: the fields
// named in the arguments are typed over, then OK.
ComparisonDialogRunner answerFrom(const ScriptArgs& a) {
    // Captures a copy of the arguments, so the answer stays valid whenever the reduction code
    // calls it. The state it receives is the one the dialog was prepared in.
    return [a](State& s) -> std::optional<Effects> {
        ComparisonAnswer ans;
        // star= defaults to the number shown in SpinEdit1 when that text parses, otherwise to the
        // current comparison channel.
        const auto shown = parseInteger(s.fields["TForm16.SpinEdit1"]);
        ans.star = int(a.getInt("star", shown ? *shown : s.red.compChan));
        // mag= defaults to the dialog's Edit2 text. reversed= defaults to off whatever the combo
        // box shows.
        ans.magnitude = a.get("mag", s.fields["TForm16.Edit2"]);
        ans.reversed = a.getFlag("reversed", false);
        return comparisonDialogOk(s, ans);
    };
}

// Per-channel lines run up to kMaxChannels. A channel beyond nChan is printed only if one of its
// five values is nonzero: with nChan 2, an all-zero channel 3 is skipped, but a channel 3 with a
// weight is printed.
void reductionInfo(ScriptRunner& x) {
    const State& s = x.state();
    const ReductionState& d = s.red;
    // nCompleteRows is among the edit commands' lines.
    x.infoLine("nCompStars", num(s.comp.nCompStars));
    x.infoLine("meanCompSigma", fmtG21(d.meanCompSigma));
    x.infoLine("Simult", num(s.comp.simult));
    x.infoLine("weightdetermination1", num(s.comp.weightsChecked));
    x.infoLine("TForm16.Caption", s.comp.dialogCaption);
    x.infoLine("TForm16.ComboBox1", s.comp.reversed ? kReversedItem : kMagnitudeItem);
    for (int c = 1; c <= kMaxChannels; ++c) {
        const std::size_t i = std::size_t(c);
        const bool any = d.chanMean[i] != 0 || d.compWeight[i] != 0 || d.starSigma[i] != 0 ||
                         d.starMag[i] != 0 || d.meanCompErrByStar[i] != 0;
        if (c > s.table.nChan && !any) continue;
        const std::string at = "[" + num(c) + "]";
        x.infoLine("chanMean" + at, fmtG21(d.chanMean[i]));
        x.infoLine("compWeight" + at, fmtG21(d.compWeight[i]));
        x.infoLine("starSigma" + at, fmtG21(d.starSigma[i]));
        x.infoLine("starMag" + at, fmtG21(d.starMag[i]));
        x.infoLine("meanCompErrByStar" + at, fmtG21(d.meanCompErrByStar[i]));
    }
}

}  // namespace

void registerReductionCommands(ScriptRunner& r) {
    r.addCommand("weights", [](ScriptRunner& x, const ScriptArgs&) {
        // Runs without a file check of its own, unlike light-curve and correct.
        weightDeterminationCommand(x.state(), x.reporter());
    });
    r.addCommand("light-curve", [](ScriptRunner& x, const ScriptArgs&) {
        // Without an open file this does nothing and does not fail.
        if (x.state().table.fileList) x.applyEffects(lightCurveCommand(x.state(), x.reporter()));
    });
    r.addCommand("correct", [](ScriptRunner& x, const ScriptArgs&) {
        if (x.state().table.fileList) x.applyEffects(correctForComparison(x.state(), x.reporter()));
    });
    r.addCommand("set-comparison", [](ScriptRunner& x, const ScriptArgs& a) {
        // The same three arguments answer the comparison dialog in set-comparison, run, run3 and
        // run2.
        checkArgs(a, {"star", "mag", "reversed"}, "set-comparison");
        x.applyEffects(setComparisonCommand(x.state(), answerFrom(a)));
    });
    r.addCommand("run", [](ScriptRunner& x, const ScriptArgs& a) {
        checkArgs(a, {"star", "mag", "reversed"}, "run");
        x.applyEffects(runCommand(x.state(), x.reporter(), answerFrom(a)));
    });
    r.addCommand("run3", [](ScriptRunner& x, const ScriptArgs& a) {
        checkArgs(a, {"star", "mag", "reversed"}, "run3");
        x.applyEffects(run3Command(x.state(), x.reporter(), answerFrom(a)));
    });
    r.addCommand("run2", [](ScriptRunner& x, const ScriptArgs& a) {
        checkArgs(a, {"star", "mag", "reversed"}, "run2");
        x.applyEffects(run2Command(x.state(), x.reporter(), answerFrom(a)));
    });
    r.addCommand("simult",
                 [](ScriptRunner& x, const ScriptArgs& a) { x.state().comp.simult = a.onOff(); });
    r.addInfo(reductionInfo);
}

}  // namespace zyt
