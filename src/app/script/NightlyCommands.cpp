// Batch commands of the nightly runs: "&Nightly mean" (the run name as the
// dialog would take it), "Channel Mean" and the check item
// "jd=trunc(T0-0.5)".
#include "app/script/ScriptRunner.h"
#include "reduction/NightlyRuns.h"

namespace zyt {

void registerNightlyCommands(ScriptRunner& r) {
    r.addCommand("nightly", [](ScriptRunner& x, const ScriptArgs& a) {
        State& s = x.state();
        if (!s.table.fileList) throw ScriptError("no data file is open");
        const int c = s.table.curChan >= 1 ? s.table.curChan : 1;
        nightlyMean(s, x.reporter(), a.get("name", defaultRunName(c)));
    });
    r.addCommand("channel-mean", [](ScriptRunner& x, const ScriptArgs&) {
        State& s = x.state();
        if (!s.table.fileList) throw ScriptError("no data file is open");
        x.reporter().status("Channel means written to " + channelMean(s));
    });
    r.addCommand("jd05", [](ScriptRunner& x, const ScriptArgs& a) {
        const std::string& w = a.word(0, "on or off");
        if (w != "on" && w != "off" && w != "1" && w != "0")
            throw ScriptError("expected on or off, not " + w);
        x.state().nightly.jd05 = w == "on" || w == "1";
    });
    r.addInfo([](ScriptRunner& x) { x.infoLine("jd05", std::to_string(x.state().nightly.jd05)); });
}

}  // namespace zyt
