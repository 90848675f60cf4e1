// Batch commands of timing and data exchange: the precise time standards of
// the time column.
#include "app/script/ScriptRunner.h"
#include "reduction/BarycentricCorrection.h"
#include "reduction/TimeStandardCommand.h"

namespace zyt {
namespace {

TimeStandard standardArg(const ScriptArgs& a, const char* name) {
    const std::string text = a.get(name);
    const std::optional<TimeStandard> st = parseTimeStandard(text);
    if (!st)
        throw ScriptError(std::string(name) + "=" + text + " is none of jd_utc, hjd_utc, bjd_tdb");
    return *st;
}

BaryMode modeFor(TimeStandard to) {
    switch (to) {
        case TimeStandard::BjdTdb:
            return BaryMode::ToBjdTdb;
        case TimeStandard::HjdUtc:
            return BaryMode::ToHjdUtc;
        default:
            return BaryMode::ToJdUtc;
    }
}

// The barycentric dialog in a precise mode: its coordinate fields (kept
// between uses), OK, then the conversion.
void timeStandardCommand(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    if (!a.has("to")) throw ScriptError("missing to=bjd_tdb|hjd|jd");
    const TimeStandard to = standardArg(a, "to");
    prepareBaryDialog(s);
    TimeStandard from = s.timing.standard;
    if (a.has("from"))
        from = standardArg(a, "from");
    else if (from == TimeStandard::Unknown)
        throw ScriptError(
            "the time standard of the table is not known: give from=jd_utc|hjd_utc|bjd_tdb");
    BaryDialog d(s);
    BaryFields& f = d.fields();
    if (a.has("ra")) sexagesimalArg(a.get("ra"), &f.edit[1]);
    if (a.has("dec")) sexagesimalArg(a.get("dec"), &f.edit[4]);
    const BaryDialog::OkResult ok = d.ok();
    x.reporter().message(ok.message);
    if (!ok.accepted) return;
    s.timing.baryMode = modeFor(to);
    s.timing.baryInput = from;
    x.applyEffects(baryDialogCommand(s, x.reporter()));
}

void timingInfo(ScriptRunner& r) {
    const State& s = r.state();
    r.infoLine("timeStandard", timeStandardName(s.timing.standard));
    r.infoLine("Tbary.ComboBox1", kBaryModeItems[int(s.timing.baryMode)]);
    r.infoLine("Tbary.ComboBox2", kInputStandardItems[inputStandardIndex(s.timing.baryInput)]);
}

}  // namespace

void registerTimingCommands(ScriptRunner& r) {
    r.addCommand("time-standard", timeStandardCommand);
    r.addInfo(timingInfo);
}

}  // namespace zyt
