// Batch commands of the extrema: the window "Choose best local fit" (its
// fields as name=value before the command runs) and "search extremum".
#include "app/script/ScriptRunner.h"
#include "fit/Extrema.h"
#include "fit/ExtremumSearch.h"
#include "io/Format.h"

namespace zyt {
namespace {

// epoch=, period=, write=, phases= into the window's fields.
void fillWindow(ScriptRunner& x, const ScriptArgs& a,
                std::initializer_list<const char*> more = {}) {
    // Every named argument must be one of the four window fields or a name given in more. An
    // unknown name throws before anything is written, so the window's fields stay as they were.
    for (const auto& [name, value] : a.named) {
        bool ok = name == "epoch" || name == "period" || name == "write" || name == "phases";
        for (const char* k : more) ok = ok || name == k;
        if (!ok) throw ScriptError("no field " + name + " in the extrema window");
    }
    ExtremaState& e = x.state().extrema;
    // epoch= goes to edit2 and period= goes to edit1. Fields whose arguments are absent keep their
    // current values.
    e.edit2 = a.get("epoch", e.edit2);
    e.edit1 = a.get("period", e.edit1);
    e.checkBox1 = a.getFlag("write", e.checkBox1);
    e.checkBox2 = a.getFlag("phases", e.checkBox2);
}

// Prints the last extremum with its sigmas, the interval position, and each field and box of the
// extrema window, with the method shown by its caption.
void extremaInfo(ScriptRunner& x) {
    const ExtremaState& e = x.state().extrema;
    x.infoLine("extremumTime", fmtG21(e.extremumTime));
    x.infoLine("extremumTimeSigma", fmtG21(e.extremumTimeSigma));
    x.infoLine("extremumValue", fmtG21(e.extremumValue));
    x.infoLine("extremumValueSigma", fmtG21(e.extremumValueSigma));
    x.infoLine("extremumFound", std::to_string(int(e.extremumFound)));
    x.infoLine("extremumDegree", std::to_string(e.extremumDegree));
    x.infoLine("extIntervalIndex", std::to_string(e.extIntervalIndex));
    x.infoLine("extIntervalMax", std::to_string(e.extIntervalMax));
    x.infoLine("extremaLinesOn", std::to_string(int(e.extremaLinesOn)));
    x.infoLine("TForm11.Visible", std::to_string(int(e.windowShown)));
    x.infoLine("TForm11.SpinEdit1", std::to_string(e.spinEdit1));
    x.infoLine("TForm11.Method", localFitMethod(e.method).caption);
    x.infoLine("TForm11.Edit1", e.edit1);
    x.infoLine("TForm11.Edit2", e.edit2);
    x.infoLine("TForm11.CheckBox1", std::to_string(int(e.checkBox1)));
    x.infoLine("TForm11.CheckBox2", std::to_string(int(e.checkBox2)));
}

}  // namespace

void registerExtremaCommands(ScriptRunner& r) {
    r.addCommand("extrema",
                 [](ScriptRunner& x, const ScriptArgs&) { openExtrema(x.state(), x.reporter()); });
    r.addCommand("extrema-step", [](ScriptRunner& x, const ScriptArgs& a) {
        const std::string& w = a.word(0, "next or prev");
        // Only next or prev is accepted, and they step the interval by +1 or -1.
        if (w != "next" && w != "prev") throw ScriptError("expected next or prev, not " + w);
        fillWindow(x, a);
        x.applyEffects(extremaStep(x.state(), x.reporter(), w == "next" ? 1 : -1));
    });
    r.addCommand("extrema-order", [](ScriptRunner& x, const ScriptArgs& a) {
        // fixed= is accepted only by this command. The other extrema commands reject it as an
        // unknown field.
        fillWindow(x, a, {"fixed"});
        ExtremaState& e = x.state().extrema;
        if (a.has("fixed")) {
            // fixed=N is clamped to -1000..1000, so fixed=5000 stores 1000. fixed= wins over the
            // words best or kvw when both are given.
            e.spinEdit1 = int(std::clamp<long>(a.getInt("fixed", e.spinEdit1), -1000, 1000));
            e.method = LocalFitMethod::FixedOrder;
        } else if (!a.words.empty() && a.words[0] == "best") {
            e.method = LocalFitMethod::BestAccuracy;
        } else if (!a.words.empty() && a.words[0] == "kvw") {
            e.method = LocalFitMethod::KweeVanWoerden;
        } else {
            throw ScriptError("extrema-order needs fixed=N, best or kvw");
        }
        x.applyEffects(extremaMethodChanged(x.state(), x.reporter()));
    });
    r.addCommand("extrema-all", [](ScriptRunner& x, const ScriptArgs& a) {
        fillWindow(x, a);
        x.applyEffects(extremaForAll(x.state(), x.reporter()));
    });
    // extrema-ok ignores its arguments and applies no effects.
    r.addCommand("extrema-ok", [](ScriptRunner& x, const ScriptArgs&) { extremaOk(x.state()); });
    r.addCommand("save-ephemeris", [](ScriptRunner& x, const ScriptArgs& a) {
        fillWindow(x, a);
        saveEphemeris(x.state());
    });
    r.addCommand("search-extremum", [](ScriptRunner& x, const ScriptArgs&) {
        // With no file list, the search fails with a script error before searchExtremum is called.
        if (!x.state().table.fileList) throw ScriptError("no data file is open");
        searchExtremum(x.state(), x.reporter());
    });
    r.addInfo(extremaInfo);
}

}  // namespace zyt
