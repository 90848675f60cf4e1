// Batch commands of the frequency analyses: peaks, fap, prewhiten,
// window-spectrum, pdm, aov, the prewhitening model curve and a marked peak
// of the spectrum as the light elements' period. Arguments are the named
// fields of the analyses (fit/FrequencyFields.h).
#include "app/script/ScriptRunner.h"
#include "fit/FrequencyCommands.h"
#include "io/Format.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// These commands take only name=value arguments. Any plain word fails, and the first one is named
// in the error.
void noWords(const ScriptArgs& a, const char* command) {
    if (!a.words.empty())
        throw ScriptError(std::string(command) + " takes name=value arguments, not " + a.words[0]);
}

// Prints the counts, the model's channel and t0, and the residual sigma. Then each found frequency
// gets lines numbered from 1 with its frequency, amplitude and phase, each with both sigmas, plus
// snr and lock. The false-alarm values, the spectrum's title, sizes, marks and levels follow.
void frequencyInfo(ScriptRunner& x) {
    const FrequencyState& f = x.state().freq;
    auto g = [](Extended v) { return fmtG21(v); };
    x.infoLine("freqFound", std::to_string(f.found.size()));
    x.infoLine("freqChannel", std::to_string(f.modelChannel));
    x.infoLine("freqT0", g(f.model.t0));
    x.infoLine("freqSigma0", g(f.residualSigma));
    x.infoLine("freqTable", f.tableName);
    x.infoLine("freqCurve", std::to_string(int(f.curveOn)));
    for (std::size_t i = 0; i < f.found.size(); ++i) {
        const FoundFrequency& q = f.found[i];
        const std::string k = std::to_string(i + 1);
        x.infoLine("freq" + k, g(q.frequency));
        x.infoLine("freq" + k + "Sigma", g(q.sigmaF));
        x.infoLine("freq" + k + "SigmaWhite", g(q.whiteSigmaF));
        x.infoLine("amp" + k, g(q.amplitude));
        x.infoLine("amp" + k + "Sigma", g(q.sigmaA));
        x.infoLine("amp" + k + "SigmaWhite", g(q.whiteSigmaA));
        x.infoLine("phase" + k, g(q.phase));
        x.infoLine("phase" + k + "Sigma", g(q.sigmaPhase));
        x.infoLine("phase" + k + "SigmaWhite", g(q.whiteSigmaPhase));
        x.infoLine("snr" + k, g(q.snr));
        x.infoLine("lock" + k, q.lock);
    }
    x.infoLine("fapBaluev", g(f.fapBaluev));
    x.infoLine("fapBootstrap", g(f.fapBootstrap));
    const SpectrumData& d = f.spectrum;
    x.infoLine("spectrumTitle", d.title);
    x.infoLine("spectrumPoints", std::to_string(d.frequency.size()));
    x.infoLine("spectrumMarks", std::to_string(d.marks.size()));
    for (std::size_t i = 0; i < d.marks.size(); ++i)
        x.infoLine("spectrumMark" + std::to_string(i + 1), g(d.marks[i].frequency));
    // There is one line per false-alarm level, named after its probability in fmtGeneral form,
    // such as fapLevel0.01.
    for (const FapLevel& l : d.fapLevels) x.infoLine("fapLevel" + fmtGeneral(l.probability), g(l.value));
}

}  // namespace

void registerFrequencyCommands(ScriptRunner& r) {
    r.addCommand("peaks", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "peaks");
        peaksCommand(x.state(), x.reporter(), readPeaksParams(x.state(), a.named));
    });
    r.addCommand("fap", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "fap");
        fapCommand(x.state(), x.reporter(), readFapParams(x.state(), a.named));
    });
    r.addCommand("prewhiten", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "prewhiten");
        State& s = x.state();
        const Effects fx = prewhitenCommand(s, x.reporter(), readPrewhitenParams(s, a.named));
        // When prewhitening changed the ranges, the spin maximum follows the last channel and the
        // spin value moves to nChan. Both happen before the effects are applied.
        if (fx.ranges) {
            setSpinMax(s, s.table.lastChan);
            s.view.spinValue = s.table.nChan;
        }
        x.applyEffects(fx);
    });
    r.addCommand("window-spectrum", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "window-spectrum");
        windowSpectrumCommand(x.state(), x.reporter(), readWindowParams(x.state(), a.named));
    });
    r.addCommand("pdm", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "pdm");
        phaseBinCommand(x.state(), x.reporter(),
                        readPhaseBinParams(x.state(), a.named, BinStatistic::pdm));
    });
    r.addCommand("aov", [](ScriptRunner& x, const ScriptArgs& a) {
        noWords(a, "aov");
        phaseBinCommand(x.state(), x.reporter(),
                        readPhaseBinParams(x.state(), a.named, BinStatistic::aov));
    });
    // The prewhitening model over its channel, as the menu item switches it.
    r.addCommand("model-curve", [](ScriptRunner& x, const ScriptArgs& a) {
        State& s = x.state();
        // Turning the curve on needs at least one found frequency. Turning it off is accepted at
        // any time.
        const bool on = a.onOff();
        if (on && s.freq.found.empty()) throw ScriptError("no prewhitening model yet");
        s.freq.curveOn = on;
        x.applyEffects(kPictureOnly);
    });
    // What a click on a marked peak of the spectrum view does.
    r.addCommand("use-peak", [](ScriptRunner& x, const ScriptArgs& a) {
        State& s = x.state();
        const auto& marks = s.freq.spectrum.marks;
        // i= is 1-based and defaults to 1. With 3 marked peaks, i=3 uses marks[2] and i=4 throws.
        const long i = a.getInt("i", 1);
        if (i < 1 || i > long(marks.size()))
            throw ScriptError("the spectrum has " + std::to_string(marks.size()) +
                              " marked peaks; i=" + std::to_string(i) + " is none of them");
        // usePeakPeriod refuses a frequency that is not positive. On success the light elements'
        // period it set is echoed to the memo.
        if (!usePeakPeriod(s, marks[std::size_t(i - 1)].frequency))
            throw ScriptError("the peak's frequency is not positive");
        x.reporter().memo("period " + fmtGeneral(s.le.lePeriod, 15));
        x.applyEffects(kPictureOnly);
    });
    // Rewritten values make the model stale, as they make the fit's curve.
    r.addEffectHandler([](ScriptRunner& x, const Effects& e) {
        // This handler runs for the effects applied by any command. When an effect switches the
        // fit off, the prewhitening curve is switched off too.
        if (e.fitOff) x.state().freq.curveOn = false;
    });
    r.addInfo(frequencyInfo);
}

}  // namespace zyt
