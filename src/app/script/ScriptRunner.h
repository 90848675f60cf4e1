#pragma once
// The batch runner: executes the program's commands from a script without a
// window. Commands are separated by newlines or ';', '#' starts a comment,
// arguments are words or name=value, and "double quotes" keep blanks, ';'
// and '#' inside a word (\" and \\ inside them stand for " and \).
//
// A message box of the program becomes a line "message: TEXT" on the output
// (line feeds written as \n). A failing command prints
// "error: line N: WHY" to the error stream and ends the run with 1; an
// unknown command ends it with 2.
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Effects.h"
#include "core/Reporter.h"
#include "core/State.h"
#include "edit/KeyTable.h"

namespace zyt {

struct ScriptArgs {
    std::vector<std::string> words;            // positional, in order
    std::map<std::string, std::string> named;  // name=value
    bool has(const std::string& n) const { return named.count(n) != 0; }
    std::string get(const std::string& n, const std::string& dflt = "") const;
    long getInt(const std::string& n, long dflt) const;
    Extended getReal(const std::string& n, Extended dflt) const;
    bool getFlag(const std::string& n, bool dflt) const;
    const std::string& word(std::size_t i, const char* what) const;
    // The first word as "on"/"1" (true) or "off"/"0" (false).
    bool onOff() const;
};

// A command failed: the text is the reason.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptRunner;
using ScriptCommand = std::function<void(ScriptRunner&, const ScriptArgs&)>;
using InfoProvider = std::function<void(ScriptRunner&)>;
using EffectHandler = std::function<void(ScriptRunner&, const Effects&)>;

// Messages and memo lines go to the output; progress goes to the error
// stream only when that is a terminal (a clean run writes nothing there).
class ScriptReporter : public Reporter {
  public:
    ScriptReporter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void message(std::string_view text) override;
    void memo(std::string_view line) override;
    void status(std::string_view text) override { lastStatus = std::string(text); }
    void beginProgress(std::string_view what, long long total) override;
    void progress(long long done) override;
    void endProgress() override;
    std::string lastStatus;
    // Set when the error stream is a terminal.
    bool showProgress = false;

  private:
    void printLine(const char* prefix, std::string_view text);
    std::ostream& out_;
    std::ostream& err_;
    std::string what_;
    long long total_ = 0;
    long long lastShown_ = -1;
};

class ScriptRunner {
  public:
    ScriptRunner(State& state, std::ostream& out, std::ostream& err);

    // Runs a whole script; returns the exit code (0, 1 or 2).
    int run(const std::string& script);

    void addCommand(const std::string& name, ScriptCommand cmd) {
        commands_[name] = std::move(cmd);
    }
    void addInfo(InfoProvider p) { info_.push_back(std::move(p)); }
    // The command that does the work of a menu item, for the keys that are
    // its shortcut (edit/MenuShortcuts.h).
    void bindMenuItem(const std::string& designerName, const std::string& command) {
        menuItems_[designerName] = command;
    }
    // Runs a menu item for its shortcut key: false when the item is disabled
    // (the key goes on to the hot-key table). An item whose work needs a
    // window dialog is an error that names the command to use instead.
    bool runMenuItem(const std::string& designerName);
    // Subsystems that recompute or redraw after a command register here.
    void addEffectHandler(EffectHandler h) { effects_.push_back(std::move(h)); }
    void applyEffects(const Effects& e) {
        for (auto& h : effects_) h(*this, e);
    }

    State& state() { return state_; }
    // The hot keys; other subsystems bind theirs here.
    KeyTable& keys() { return keys_; }
    Reporter& reporter() { return reporter_; }
    ScriptReporter& scriptReporter() { return reporter_; }
    std::ostream& out() { return out_; }
    // One "name=value" line of info.
    void infoLine(const std::string& name, const std::string& value) {
        out_ << name << '=' << value << '\n';
    }
    void printInfo();

  private:
    State& state_;
    std::ostream& out_;
    std::ostream& err_;
    ScriptReporter reporter_;
    std::map<std::string, ScriptCommand> commands_;
    std::vector<InfoProvider> info_;
    std::map<std::string, std::string> menuItems_;
    std::vector<EffectHandler> effects_;
    KeyTable keys_;
};

// Splits one script into commands: (line number, words).
std::vector<std::pair<int, std::vector<std::string>>> splitScript(const std::string& script);

// The commands of each subsystem.
void registerTableCommands(ScriptRunner& r);
void registerEditCommands(ScriptRunner& r);
void registerViewEffects(ScriptRunner& r);
void ensureDrawn(ScriptRunner& r);
void registerFitCommands(ScriptRunner& r);
// The view, the drawing and the window's file commands (PlotCommands.cpp).
void registerPlotCommands(ScriptRunner& r);
// The barycentric correction, name resolver, airmass, extinction and the
// prediction of extrema (CorrectionCommands.cpp).
void registerCorrectionCommands(ScriptRunner& r);
// The all-in-one view, appearance, picture export and plt file
// (PictureCommands.cpp).
void registerPictureCommands(ScriptRunner& r);
// The Period menu: periodogram, geometric mean (PeriodogramCommands.cpp).
void registerPeriodogramCommands(ScriptRunner& r);
// Nightly runs, channel means, "jd=trunc(T0-0.5)" (NightlyCommands.cpp).
void registerNightlyCommands(ScriptRunner& r);
// The comparison-star reductions (ReductionCommands.cpp).
void registerReductionCommands(ScriptRunner& r);
// The light elements, the phase curve and the period correction.
void registerPhaseCommands(ScriptRunner& r);
// The extrema window and the extremum search.
void registerExtremaCommands(ScriptRunner& r);
// The running means, the interval lines and their saves (SummaryCommands.cpp).
void registerSummaryCommands(ScriptRunner& r);
// The Color menu (ColourCommands.cpp).
void registerColourCommands(ScriptRunner& r);
// Peaks, significance, prewhitening, spectral window, PDM and AoV
// (FrequencyCommands.cpp).
void registerFrequencyCommands(ScriptRunner& r);
// "HH:MM:SS" (or "+DD:MM:SS") into three dialog fields; a missing part is "0".
void sexagesimalArg(const std::string& text, std::string* out);
// The time standards, the Kwee-van Woerden extrema and the AAVSO report
// (TimingCommands.cpp).
void registerTimingCommands(ScriptRunner& r);

// The state a fresh program has after its window first became active.
void initialiseState(State& s);

}  // namespace zyt
