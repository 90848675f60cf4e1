// Batch commands of the summary overlays: the running means and the
// interval line fits with their dialogs and saves.
#include "app/script/ScriptRunner.h"
#include "reduction/Summaries.h"

namespace zyt {
namespace {

// Returns false when no bare word is given and true when the first bare word is "off" or "0". Any
// other first word is an error, because the dialog's fields come only as named arguments.
bool offWord(const ScriptArgs& a) {
    if (a.words.empty()) return false;
    if (a.words[0] == "off" || a.words[0] == "0") return true;
    throw ScriptError("expected off or the dialog's fields, not " + a.words[0]);
}

// The dialog's Ok with the fields given (the shown texts where none is);
// a refusal is the command's error.
void runningMean(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    const bool off = offWord(a);
    for (const auto& [name, value] : a.named)
        if (name != "n" && name != "gap") throw ScriptError("running-mean has no field " + name);
    // Like the menu item, which first switches an overlay that is on off.
    if (s.summaries.runMeanOn) x.applyEffects(meanHistogramCommand(s, {}));
    if (off) return;
    // The callback answers for the dialog's Ok. It writes n and gap into the stored field texts
    // through references, so given values stay in those fields even when the dialog then refuses
    // them.
    x.applyEffects(meanHistogramCommand(s, [&]() -> std::optional<RunningMeanParams> {
        std::string& points = s.fields["TForm18.Edit1"];
        std::string& interval = s.fields["TForm18.Edit2"];
        // An absent argument falls back to the text already in the field, so a bare "running-mean"
        // reuses the last values.
        points = a.get("n", points);
        interval = a.get("gap", interval);
        std::string why;
        // The texts are parsed with the table's decimal separator; an empty result is a refusal,
        // and `why` gives the reason.
        const auto p = acceptRunningMean(points, interval, s.table.decimalSep, &why);
        if (!p) throw ScriptError("Running mean dialog refused: " + why);
        return p;
    }));
}

void lineIntervals(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    const bool off = offWord(a);
    for (const auto& [name, value] : a.named)
        if (name != "n") throw ScriptError("line-intervals has no field " + name);
    // As with the running means, an overlay that is on is switched off before the off word or a
    // new fit is handled.
    if (s.summaries.lineFitsOn) x.applyEffects(lineIntervalCommand(s, {}));
    if (off) return;
    x.applyEffects(lineIntervalCommand(s, [&]() -> std::optional<int> {
        // Without n, the field's current text is used; the chosen text is stored back before it is
        // checked.
        const std::string text = a.get("n", intervalsFieldText(s));
        setIntervalsFieldText(s, text);
        std::string why;
        const auto n = acceptIntervals(text, &why);
        if (!n) throw ScriptError("Change number of intervals refused: " + why);
        return n;
    }));
}

// Guards the save commands so they are refused while the matching overlay is off.
void needOn(bool on, const char* what) {
    if (!on) throw ScriptError(std::string(what) + " are off: nothing to save");
}

}  // namespace

void registerSummaryCommands(ScriptRunner& r) {
    r.addCommand("running-mean", runningMean);
    r.addCommand("line-intervals", lineIntervals);
    r.addCommand("save-histogram", [](ScriptRunner& x, const ScriptArgs& a) {
        needOn(x.state().summaries.runMeanOn, "the running means");
        saveHistogramCommand(x.state(), a.word(0, "file name"));
    });
    r.addCommand("save-line", [](ScriptRunner& x, const ScriptArgs& a) {
        needOn(x.state().summaries.lineFitsOn, "the interval lines");
        saveLineCommand(x.state(), a.word(0, "file name"));
    });
    r.addInfo([](ScriptRunner& x) {
        const SummaryOverlays& o = x.state().summaries;
        x.infoLine("runMeanOn", std::to_string(o.runMeanOn));
        x.infoLine("lineFitsOn", std::to_string(o.lineFitsOn));
        x.infoLine("TForm22.Edit1", intervalsFieldText(x.state()));
    });
}

}  // namespace zyt
