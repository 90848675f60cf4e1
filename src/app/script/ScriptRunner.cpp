/*
 * Runs scripts without a window: splitScript cuts the text into commands tagged with their line
 * numbers, and run looks each first word up among the commands that every subsystem's register
 * function added in the constructor. The rest of the words are sorted into positional words and
 * name=value pairs for ScriptArgs, whose accessors throw ScriptError on missing or malformed
 * values. Any exception from a command ends the run with an error line and exit code 1; an unknown
 * command ends it with 2. ScriptReporter turns message and memo calls into one-line output and
 * writes progress to the error stream.
 */
#include "app/script/ScriptRunner.h"

#include "core/Errors.h"
#include "io/NumberParse.h"

namespace zyt {

// Returns dflt only when the name is absent. "x=" yields an empty value, not dflt.
std::string ScriptArgs::get(const std::string& n, const std::string& dflt) const {
    auto it = named.find(n);
    return it == named.end() ? dflt : it->second;
}

// Parses only when the name is given. For example, n=3.5 throws "n=3.5 is not a whole number",
// while a missing n returns dflt unparsed.
long ScriptArgs::getInt(const std::string& n, long dflt) const {
    if (!has(n)) return dflt;
    auto v = parseInteger(get(n));
    if (!v) throw ScriptError(n + "=" + get(n) + " is not a whole number");
    return *v;
}

Extended ScriptArgs::getReal(const std::string& n, Extended dflt) const {
    if (!has(n)) return dflt;
    auto v = parseNumber(get(n));
    if (!v) throw ScriptError(n + "=" + get(n) + " is not a number");
    return *v;
}

// Accepts 1/on/yes and 0/off/no. Anything else, including the empty value of "flag=", throws.
bool ScriptArgs::getFlag(const std::string& n, bool dflt) const {
    if (!has(n)) return dflt;
    const std::string v = get(n);
    if (v == "1" || v == "on" || v == "yes") return true;
    if (v == "0" || v == "off" || v == "no") return false;
    throw ScriptError(n + "=" + v + " is not 0 or 1");
}

// Throws "missing what" when fewer than i+1 positional words were given, so callers can name the
// missing word.
const std::string& ScriptArgs::word(std::size_t i, const char* what) const {
    if (i >= words.size()) throw ScriptError(std::string("missing ") + what);
    return words[i];
}

bool ScriptArgs::onOff() const {
    const std::string& w = word(0, "on or off");
    if (w == "on" || w == "1") return true;
    if (w == "off" || w == "0") return false;
    throw ScriptError("expected on or off, not " + w);
}

// A line feed becomes a literal backslash-n and a carriage return is dropped, so each call prints
// exactly one output line. For example, "a\r\nb" prints as a\nb.
void ScriptReporter::printLine(const char* prefix, std::string_view text) {
    out_ << prefix;
    for (char c : text) {
        if (c == '\n')
            out_ << "\\n";
        else if (c != '\r')
            out_ << c;
    }
    out_ << '\n';
}

void ScriptReporter::message(std::string_view text) {
    printLine("message: ", text);
}

void ScriptReporter::memo(std::string_view line) {
    printLine("memo: ", line);
}

void ScriptReporter::beginProgress(std::string_view what, long long total) {
    what_ = std::string(what);
    total_ = total;
    // Resets the last shown percent so that the first progress call of this run always prints.
    lastShown_ = -1;
}

void ScriptReporter::progress(long long done) {
    // Nothing is shown when progress is off or when no positive total was set, which also avoids
    // dividing by zero.
    if (!showProgress || total_ <= 0) return;
    // Integer percent: with total 200, done 3 gives 1. Only a change of percent is printed, so at
    // most 101 writes occur, each overwriting the terminal line through '\r'.
    const long long percent = done * 100 / total_;
    if (percent == lastShown_) return;
    lastShown_ = percent;
    err_ << '\r' << what_ << ": " << done << " of " << total_ << " (" << percent << "%)"
         << std::flush;
}

void ScriptReporter::endProgress() {
    // Ends the overwritten line only if something was printed, so a quiet run writes nothing to
    // the error stream.
    if (showProgress && lastShown_ >= 0) err_ << '\n' << std::flush;
    lastShown_ = -1;
    total_ = 0;
}

std::vector<std::pair<int, std::vector<std::string>>> splitScript(const std::string& script) {
    std::vector<std::pair<int, std::vector<std::string>>> cmds;
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false, comment = false;
    // line counts newlines as they are read; cmdLine is the line where the current command's first
    // word began.
    int line = 1, cmdLine = 1;
    auto endWord = [&] {
        // Pushes whenever a word was started, so a quoted empty "" becomes an empty word.
        if (inWord) words.push_back(word);
        word.clear();
        inWord = false;
    };
    auto endCmd = [&] {
        endWord();
        if (!words.empty()) cmds.emplace_back(cmdLine, words);
        words.clear();
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (comment) {
            // A comment runs to the end of the line and also ends the command there, so "open a #
            // b" is one command with the word a.
            if (c == '\n') {
                comment = false;
                endCmd();
                ++line;
            }
            continue;
        }
        if (quoted) {
            if (c == '\\' && i + 1 < script.size() &&
                (script[i + 1] == '"' || script[i + 1] == '\\')) {
                word.push_back(script[++i]);
            } else if (c == '"') {
                quoted = false;
            } else {
                // A line feed inside quotes stays in the word but still counts toward the line
                // numbers of later commands.
                if (c == '\n') ++line;
                word.push_back(c);
            }
            continue;
        }
        if (c == '"') {
            // The line is recorded at the first character of a command's first word, so blank or
            // comment lines before it do not shift the reported line.
            if (!inWord && words.empty()) cmdLine = line;
            quoted = true;
            inWord = true;
        } else if (c == '#') {
            // '#' starts a comment even in the middle of an unquoted word: "a#b" leaves the word
            // a.
            comment = true;
        } else if (c == '\n' || c == ';') {
            // Newline and ';' both end a command; endCmd drops commands with no words, so ";;" and
            // blank lines give nothing.
            endCmd();
            if (c == '\n') ++line;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            endWord();
        } else {
            if (!inWord && words.empty()) cmdLine = line;
            word.push_back(c);
            inWord = true;
        }
    }
    // Ends the last command when the text has no final newline. An unclosed quote runs to the end
    // of the text and keeps its word.
    endCmd();
    return cmds;
}

ScriptRunner::ScriptRunner(State& state, std::ostream& out, std::ostream& err)
    : state_(state), out_(out), err_(err), reporter_(out, err) {
    registerTableCommands(*this);
    registerEditCommands(*this);
    registerViewEffects(*this);
    registerFitCommands(*this);
    registerPlotCommands(*this);
    registerCorrectionCommands(*this);
    registerPictureCommands(*this);
    registerPeriodogramCommands(*this);
    registerNightlyCommands(*this);
    registerReductionCommands(*this);
    registerPhaseCommands(*this);
    registerExtremaCommands(*this);
    registerSummaryCommands(*this);
    registerColourCommands(*this);
    registerFrequencyCommands(*this);
    registerTimingCommands(*this);
}

bool ScriptRunner::runMenuItem(const std::string& designerName) {
    auto en = state_.view.enabled.find(designerName);
    // An item missing from the enabled table counts as enabled; only an explicit false returns
    // false.
    if (en != state_.view.enabled.end() && !en->second) return false;
    auto it = menuItems_.find(designerName);
    if (it == menuItems_.end())
        throw ScriptError("the key is the shortcut of the menu item " + designerName +
                          ", which asks in a window dialog: use its command instead");
    // The bound command runs with no arguments, as the key gives none.
    commands_.at(it->second)(*this, ScriptArgs{});
    return true;
}

void ScriptRunner::printInfo() {
    for (auto& p : info_) p(*this);
}

int ScriptRunner::run(const std::string& script) {
    for (auto& [line, words] : splitScript(script)) {
        // words is never empty, because splitScript drops empty commands.
        auto it = commands_.find(words[0]);
        if (it == commands_.end()) {
            // The output is flushed first, so the error line follows the output already written
            // when both streams go to one terminal.
            out_.flush();
            err_ << "error: line " << line << ": unknown command " << words[0] << '\n';
            return 2;
        }
        ScriptArgs args;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            const std::size_t eq = w.find('=');
            // A word splits at its first '=': "a=b=c" sets a to "b=c", while "=x" stays
            // positional. Quotes do not stop the split, so a quoted "t=x y" is still named, and a
            // repeated name keeps its last value.
            if (eq != std::string::npos && eq > 0)
                args.named[w.substr(0, eq)] = w.substr(eq + 1);
            else
                args.words.push_back(w);
        }
        // Any std::exception from a command ends the run with 1. Commands that ran before it keep
        // their effect, and the rest of the script is skipped.
        try {
            it->second(*this, args);
        } catch (const std::exception& e) {
            out_.flush();
            err_ << "error: line " << line << ": " << e.what() << '\n';
            return 1;
        }
    }
    out_.flush();
    return 0;
}

}  // namespace zyt
