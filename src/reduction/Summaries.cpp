/*
 * Holds the commands behind the two summary overlays: the dialog field texts kept in
 * State::fields, the checks of what the dialogs return, the on/off toggles, and the texts and
 * saves of channel 1's running-mean groups and interval lines. Each toggle asks for parameters
 * only when switching on, and each save does nothing while its overlay is off.
 */
#include "reduction/Summaries.h"

#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "io/TextFile.h"
#include "reduction/IntervalLines.h"
#include "reduction/RunningMeans.h"

namespace zyt {
namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kMeanPoints = "TForm18.Edit1";
constexpr const char* kMeanInterval = "TForm18.Edit2";
constexpr const char* kIntervals = "TForm22.Edit1";

void writeWhole(const std::string& fileName, const std::string& text) {
    SafeFile f(fileName);
    f.write(text);
    f.commit();
}

}  // namespace

std::optional<RunningMeanParams> acceptRunningMean(const std::string& points, std::string& interval,
                                                   char decimalSep, std::string* whyNot) {
    // The caller's interval text is rewritten in place before any check, so it keeps the local
    // separator even when the values are refused.
    for (char& c : interval)
        if (c == ',' || c == '.') c = decimalSep;
    auto refuse = [&](const char* why) -> std::optional<RunningMeanParams> {
        if (whyNot) *whyNot = why;
        return std::nullopt;
    };
    const auto n = parseInteger(points);
    const auto gap = parseNumber(interval, decimalSep);
    // Both texts are parsed first and the checks run in this order, so when both are wrong only
    // the message about the points is given. A NaN interval fails the test for above 0.
    if (!n) return refuse("the number of points is not a whole number");
    if (!gap) return refuse("the maximal interval is not a number");
    if (*n <= 1) return refuse("the number of points must be above 1");
    if (!(*gap > 0)) return refuse("the maximal interval must be above 0");
    RunningMeanParams p;
    p.n = int(*n);
    p.maxGap = Extended(double(*gap));
    return p;
}

void fillRunningMeanFields(State& s) {
    const char sep = s.table.decimalSep;
    s.fields[kMeanPoints] = fmtGeneral(s.red.runMeanN, 15, sep);
    s.fields[kMeanInterval] = fmtGeneral(s.red.runMeanMaxGap, 15, sep);
}

void setIntervalsFieldText(State& s, const std::string& text) {
    s.fields[kIntervals] = text;
}

std::string intervalsFieldText(const State& s) {
    auto it = s.fields.find(kIntervals);
    return it == s.fields.end() ? "90" : it->second;
}

std::optional<int> acceptIntervals(const std::string& text, std::string* whyNot) {
    const auto n = parseInteger(text);
    if (!n || *n <= 0) {
        if (whyNot) *whyNot = "the number of intervals must be a whole number above 0";
        return std::nullopt;
    }
    return int(*n);
}

Effects meanHistogramCommand(State& s, const RunningMeanAsk& ask) {
    bool& on = s.summaries.runMeanOn;
    // Switching off neither shows the dialog nor writes the settings file. On Cancel the overlay
    // stays off and runMeanN and runMeanMaxGap keep their values.
    if (on) {
        on = false;
    } else {
        fillRunningMeanFields(s);
        if (const auto p = ask()) {
            s.red.runMeanN = p->n;
            s.red.runMeanMaxGap = p->maxGap;
            on = true;
        }
        saveini(s);
    }
    return kPictureOnly;
}

Effects lineIntervalCommand(State& s, const IntervalsAsk& ask) {
    bool& on = s.summaries.lineFitsOn;
    if (on) {
        on = false;
    } else {
        if (const auto n = ask()) {
            s.red.nIntervals = *n;
            on = true;
        }
        saveini(s);
    }
    return kPictureOnly;
}

std::string histogramText(const State& s) {
    std::string out;
    // Only channel 1 is read, and the steps are rebuilt on each call through the overload that
    // takes the table.
    forEachMeanGroup(s.table, 1, s.red.runMeanN, s.red.runMeanMaxGap, [&](const MeanGroup& g) {
        const MeanStats st = meanStats(g);
        // Groups whose statistics are not finite give no line, so the file can hold fewer lines
        // than there are groups.
        if (!st.finite()) return;
        out += fmtE23(g.midTime()) + " " + fmtE23(st.mean) + " " + fmtE23(st.errMean) + " " +
               fmtE23(st.sigma) + " " + fmtE23(g.span()) + kCrLf;
    });
    return out;
}

std::string lineText(const State& s) {
    std::string out;
    forEachIntervalLine(
        s.table, 1, intervalsUsed(s.red.nIntervals), s.menu.fasecur1, [&](const IntervalLine& l) {
            for (Extended v : {l.mid, l.level, l.error, l.atUpper(), l.atLower(), l.slope})
                out += fmtE23(v) + " ";
            out += fmtI(l.n) + kCrLf;
        });
    return out;
}

bool saveHistogramCommand(State& s, const std::string& fileName) {
    if (!s.summaries.runMeanOn) return false;
    writeWhole(fileName, histogramText(s));
    return true;
}

bool saveLineCommand(State& s, const std::string& fileName) {
    if (!s.summaries.lineFitsOn) return false;
    // This changes the kept nIntervals itself, not only the value used for this file, and it does
    // so before the text is made.
    if (s.red.nIntervals == 0) s.red.nIntervals = 90;
    writeWhole(fileName, lineText(s));
    return true;
}

}  // namespace zyt
