// Batch commands of timing and data exchange: the precise time standards of
// the time column and the AAVSO report.
#include "app/script/ScriptRunner.h"
#include "reduction/AavsoReport.h"
#include "reduction/BarycentricCorrection.h"
#include "reduction/TimeStandardCommand.h"

namespace zyt {
namespace {

// Reads the named argument and converts it with parseTimeStandard; when no standard results, the
// error names both the argument and its text.
TimeStandard standardArg(const ScriptArgs& a, const char* name) {
    const std::string text = a.get(name);
    const std::optional<TimeStandard> st = parseTimeStandard(text);
    if (!st)
        throw ScriptError(std::string(name) + "=" + text + " is none of jd_utc, hjd_utc, bjd_tdb");
    return *st;
}

// Maps the target standard to the dialog's mode. Every value that is neither BjdTdb nor HjdUtc,
// Unknown included, maps to ToJdUtc.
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
    // The target is required and is checked before the dialog state is prepared.
    if (!a.has("to")) throw ScriptError("missing to=bjd_tdb|hjd|jd");
    const TimeStandard to = standardArg(a, "to");
    prepareBaryDialog(s);
    // The source defaults to the table's recorded standard, read after prepareBaryDialog. An
    // explicit from= overrides it, and an Unknown standard with no from= is an error.
    TimeStandard from = s.timing.standard;
    if (a.has("from"))
        from = standardArg(a, "from");
    else if (from == TimeStandard::Unknown)
        throw ScriptError(
            "the time standard of the table is not known: give from=jd_utc|hjd_utc|bjd_tdb");
    BaryDialog d(s);
    BaryFields& f = d.fields();
    // ra and dec are written into the dialog's edits 1 and 4 only when given; otherwise the kept
    // texts stay.
    if (a.has("ra")) sexagesimalArg(a.get("ra"), &f.edit[1]);
    if (a.has("dec")) sexagesimalArg(a.get("dec"), &f.edit[4]);
    const BaryDialog::OkResult ok = d.ok();
    // The message from Ok is reported whether or not the dialog accepted. Mode, input standard and
    // the conversion follow only on acceptance.
    x.reporter().message(ok.message);
    if (!ok.accepted) return;
    s.timing.baryMode = modeFor(to);
    s.timing.baryInput = from;
    x.applyEffects(baryDialogCommand(s, x.reporter()));
}

// "Save AAVSO report": the dialog's fields (kept between uses, and the
// names beside the data), then the file.
void aavsoCommand(ScriptRunner& x, const ScriptArgs& a) {
    State& s = x.state();
    const std::string file = a.word(0, "report file");
    prepareAavsoDialog(s);
    // The saved dialog values are the starting point; each text argument that is present replaces
    // its field.
    AavsoParams p = aavsoParams(s);
    const std::pair<const char*, std::string*> texts[] = {
        {"obscode", &p.obscode}, {"star", &p.star},   {"filter", &p.filter}, {"chart", &p.chart},
        {"comp", &p.comp},       {"check", &p.check}, {"notes", &p.notes}};
    for (const auto& [arg, field] : texts)
        if (a.has(arg)) *field = a.get(arg);
    const std::pair<const char*, int*> channels[] = {{"channel", &p.channel},
                                                     {"err", &p.errorChannel},
                                                     {"compchan", &p.compChannel},
                                                     {"checkchan", &p.checkChannel},
                                                     {"airmass", &p.airmassChannel}};
    // Each channel argument replaces its field, with the current value as the default when it is
    // absent.
    for (const auto& [arg, field] : channels) *field = int(a.getInt(arg, *field));
    // A default comparison channel is worked out only when compchan is not given and the stored
    // one is negative.
    if (!a.has("compchan") && s.aavso.compChannel < 0) p.compChannel = defaultCompChannel(s, p);
    if (a.has("mtype")) {
        const std::string m = a.get("mtype");
        if (m != "std" && m != "dif") throw ScriptError("mtype=" + m + " is neither std nor dif");
        // "std" sets standard magnitudes; "dif" clears the flag.
        p.standard = m == "std";
    }
    p.ensemble = a.getFlag("ensemble", p.ensemble);
    if (a.has("date")) p.date = standardArg(a, "date");
    const long long n = writeAavsoReport(s, x.reporter(), p, file);
    // A negative count means no report was written, so no memo line is added.
    if (n >= 0) x.reporter().memo(std::to_string(n) + " observations written to " + file);
}

void timingInfo(ScriptRunner& r) {
    const State& s = r.state();
    // Prints the time standard, the two combo-box texts of the barycentric dialog, and the kept
    // AAVSO fields.
    r.infoLine("timeStandard", timeStandardName(s.timing.standard));
    r.infoLine("Tbary.ComboBox1", kBaryModeItems[int(s.timing.baryMode)]);
    r.infoLine("Tbary.ComboBox2", kInputStandardItems[inputStandardIndex(s.timing.baryInput)]);
    const AavsoFields& f = s.aavso;
    r.infoLine("aavso.obscode", f.obscode);
    r.infoLine("aavso.star", f.star);
    r.infoLine("aavso.filter", f.filter);
    r.infoLine("aavso.chart", f.chart);
    r.infoLine("aavso.comp", f.comp);
    r.infoLine("aavso.check", f.check);
}

}  // namespace

void registerTimingCommands(ScriptRunner& r) {
    r.addCommand("time-standard", timeStandardCommand);
    r.addCommand("aavso", aavsoCommand);
    r.addInfo(timingInfo);
}

}  // namespace zyt
