/*
 * Builds an AAVSO Extended Format report from one channel of the table. aavsoParams turns the
 * dialog's kept fields into AavsoParams and fills unset choices from the reduction state.
 * writeAavsoReport first runs validate and checks every time, then joins aavsoHeader with one
 * aavsoLine per row, commits the file, and stores the choices back through keepAavsoParams and the
 * keyed settings beside the data. prepareAavsoDialog reads those settings into the fields before
 * the dialog shows. The kTextFields table drives each text field through reading, checking,
 * copying and saving.
 */
#include "reduction/AavsoReport.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "io/Format.h"
#include "io/KeyedSettings.h"
#include "io/TextFile.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Times above this are taken as full Julian dates; smaller ones are taken as reduced and get it
// added back.
constexpr Extended kFullJdFloor = 2400000;
constexpr Extended kFirstJd = 2415020.5L;  // 1900-01-01: a smaller date is no observation
constexpr Extended kLastJd = 2816787.5L;   // 3000-01-01

// A text field of the report: its name in messages, the key it is kept
// under beside the data, where it lives in the dialog's fields, whether it
// may be empty and its longest length (0: no limit).
struct TextField {
    const char* label;
    const char* key;
    // Member pointers let one loop copy each text field between AavsoFields and AavsoParams, in
    // either direction.
    std::string AavsoFields::*field;
    std::string AavsoParams::*param;
    bool required;
    std::size_t maxLength;
};
// clang-format off
const TextField kTextFields[] = {
    {"observer code", "aavso.obscode", &AavsoFields::obscode, &AavsoParams::obscode, true, 0},
    {"star name", "aavso.star", &AavsoFields::star, &AavsoParams::star, true, 30},
    {"filter", "aavso.filter", &AavsoFields::filter, &AavsoParams::filter, true, 0},
    {"chart", "aavso.chart", &AavsoFields::chart, &AavsoParams::chart, true, 20},
    {"comparison star name", "aavso.comp", &AavsoFields::comp, &AavsoParams::comp, false, 20},
    {"check star name", "aavso.check", &AavsoFields::check, &AavsoParams::check, false, 20},
    {"notes", "aavso.notes", &AavsoFields::notes, &AavsoParams::notes, false, 100},
};
// clang-format on

std::string programName() {
    // Trailing spaces are trimmed so that the #SOFTWARE header value ends at the name.
    std::string name = kProgramTitle;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::string textFieldProblem(const TextField& f, const std::string& value) {
    const std::string what = std::string("The ") + f.label;
    // Checks run in order and the first failure is the message, so an empty required field is
    // reported before any other problem.
    if (f.required && value.empty()) return what + " must be given.";
    if (value.find(',') != std::string::npos)
        return what + " must not hold a comma: the fields of the report are separated by commas.";
    // Any byte below a space (tab, CR, LF and the other control codes) is refused; the unsigned
    // cast lets bytes of 128 and above pass.
    for (char c : value)
        if (static_cast<unsigned char>(c) < ' ')
            return what + " must not hold a line break or a control character.";
    // maxLength 0 means no limit. For example, a 31-character star name against its limit of 30
    // gives "The star name has 31 characters; the report allows 30."
    if (f.maxLength > 0 && value.size() > f.maxLength)
        return what + " has " + std::to_string(value.size()) + " characters; the report allows " +
               std::to_string(f.maxLength) + ".";
    return "";
}

std::string channelProblem(const char* label, int ch, int nChan, bool optional) {
    // Channel 0 is accepted only for optional channels. With nChan 5, channel 0 for the reported
    // channel, or channel 6 anywhere, gives a message.
    if ((optional && ch == 0) || (ch >= 1 && ch <= nChan)) return "";
    return std::string("The ") + label + " must be a channel from 1 to " + std::to_string(nChan) +
           (optional ? " (or 0 for none)." : ".");
}

// A present, finite value of channel c in row r.
bool cellValue(const Table& t, int r, int c, Extended& v) {
    // A channel below 1 means none and returns false without touching v. A present but NaN or
    // infinite cell also counts as missing, though v is overwritten then.
    if (c < 1 || !t.present(r, c)) return false;
    v = t.obs(r, c);
    return std::isfinite(v);
}

std::string fixedOrNa(bool have, Extended v, int decimals) {
    return have ? fmtF(v, 0, decimals) : "na";
}

std::string orNa(const std::string& s) {
    return s.empty() ? "na" : s;
}

Extended fullJd(Extended t) {
    // For example, 59000.25 becomes 2459000.25, while 2459000.25 passes unchanged; exactly 2400000
    // is treated as reduced.
    return t > kFullJdFloor ? t : t + kFullJdFloor;
}

}  // namespace

std::string AavsoParams::validate(const State& s) const {
    const Table& t = s.table;
    // Checks run in order and only the first failing one's text is returned, so one problem is
    // shown at a time.
    if (!t.fileList || t.nRows < 1 || t.nChan < 1) return "Open a data file first.";
    if (t.viewModeName != kViewOriginal || s.menu.fasecur1)
        return "The report takes the original data: switch the view back to them first.";
    if (date == TimeStandard::Unknown)
        return "Choose what the times of the table are: JD, HJD or BJD.";
    // An unknown table standard lets any chosen DATE stand; a known one must match it.
    if (s.timing.standard != TimeStandard::Unknown && s.timing.standard != date)
        return std::string("The times of the table are ") + timeStandardName(s.timing.standard) +
               "; the report's DATE must say so.";
    for (const TextField& f : kTextFields)
        if (std::string why = textFieldProblem(f, this->*f.param); !why.empty()) return why;
    // front() has a character here, because the loop above already refused an empty star name,
    // which is required.
    if (star.front() == '#') return "The star name must not begin with '#', which marks a comment.";
    if (!ensemble && comp.empty())
        return "Name the comparison star, or mark the comparison as an ensemble.";
    const std::pair<const char*, std::pair<int, bool>> channels[] = {
        {"channel reported", {channel, false}},
        {"error channel", {errorChannel, true}},
        {"comparison star's channel", {compChannel, true}},
        {"check star's channel", {checkChannel, true}},
        {"airmass channel", {airmassChannel, true}}};
    for (const auto& [label, c] : channels)
        if (std::string why = channelProblem(label, c.first, t.nChan, c.second); !why.empty())
            return why;
    // Zero means none, so duplicates are sought only among nonzero channels. The test against
    // channel needs no such guard, since channel is at least 1 after the checks above.
    const int others[] = {errorChannel, compChannel, checkChannel, airmassChannel};
    for (int i = 0; i < 4; ++i) {
        if (others[i] == channel)
            return "The error, comparison, check star and airmass channels must differ from the "
                   "channel reported.";
        for (int k = i + 1; k < 4; ++k)
            if (others[i] != 0 && others[i] == others[k])
                return "The error, comparison, check star and airmass channels must differ from "
                       "each other.";
    }
    if (!check.empty() && checkChannel == 0) return "Give the check star's channel, or no name.";
    return "";
}

int defaultCompChannel(const State& s, const AavsoParams& p) {
    const int c = s.red.compChan;
    // compChan is offered only when it is a valid channel not already used for another role. For
    // example, compChan 3 with checkChannel 3 gives 0.
    const bool free = c >= 1 && c <= s.table.nChan && c != p.channel && c != p.errorChannel &&
                      c != p.checkChannel && c != p.airmassChannel;
    return free ? c : 0;
}

AavsoParams aavsoParams(const State& s) {
    const AavsoFields& f = s.aavso;
    AavsoParams p;
    for (const TextField& tf : kTextFields) p.*tf.param = f.*tf.field;
    // A stored 0 falls back to the table's current channel, and to at least 1.
    p.channel = f.channel > 0 ? f.channel : std::max(1, s.table.curChan);
    p.errorChannel = f.errorChannel;
    p.checkChannel = f.checkChannel;
    p.airmassChannel = f.airmassChannel;
    // A stored -1 means unset, so the reduction's comparison channel is taken if it is free.
    // Channel and the other channels must be filled first, since defaultCompChannel compares
    // against them.
    p.compChannel = f.compChannel < 0 ? defaultCompChannel(s, p) : f.compChannel;
    // With mtype -1, STD follows from a nonzero comparison magnitude and DIF from a zero one.
    p.standard = f.mtype >= 0 ? f.mtype == 0 : s.red.compMag != 0;
    int weighted = 0;
    // Counts channels with a positive comparison weight. With unset ensemble, weights 0, 0.6, 0.4
    // give 2 and so ENSEMBLE.
    for (int ch = 1; ch <= s.table.nChan; ++ch) weighted += s.red.compWeight[std::size_t(ch)] > 0;
    p.ensemble = f.ensemble >= 0 ? f.ensemble == 1 : weighted > 1;
    p.date = s.timing.standard;
    return p;
}

void keepAavsoParams(State& s, const AavsoParams& p) {
    AavsoFields& f = s.aavso;
    // Every choice is written back as an explicit value. Later calls to aavsoParams therefore no
    // longer derive channel, mtype, ensemble or compChannel from the state.
    for (const TextField& tf : kTextFields) f.*tf.field = p.*tf.param;
    f.channel = p.channel;
    f.errorChannel = p.errorChannel;
    f.checkChannel = p.checkChannel;
    f.airmassChannel = p.airmassChannel;
    f.compChannel = p.compChannel;
    f.mtype = p.standard ? 0 : 1;
    f.ensemble = p.ensemble ? 1 : 0;
}

void prepareAavsoDialog(State& s) {
    // Without a settings path there is nowhere to read from. Only text fields are stored; absent
    // keys leave their field as it was.
    if (s.table.settingsPath.empty()) return;
    KeyedSettings keys;
    try {
        keys = readKeyedSettings(keyedSettingsPathBeside(s.table.settingsPath));
    } catch (const IoError&) {
        return;  // the fields stay as they are
    }
    for (const TextField& tf : kTextFields) {
        const auto it = keys.find(tf.key);
        if (it != keys.end()) s.aavso.*tf.field = it->second;
    }
}

std::string aavsoHeader(const AavsoParams& p) {
    // Lines end in CR LF, as do the data lines the writer appends.
    return "#TYPE=EXTENDED\r\n#OBSCODE=" + p.obscode + "\r\n#SOFTWARE=" + programName() +
           "\r\n#DELIM=,\r\n#DATE=" + timeStandardWord(p.date) + "\r\n#OBSTYPE=CCD\r\n";
}

std::string aavsoLine(const State& s, const AavsoParams& p, int r) {
    const Table& t = s.table;
    Extended mag, err = 0, cmag = 0, kmag = 0, airmass = 0;
    // A row whose reported channel is absent or non-finite gives "", which the writer skips.
    if (!cellValue(t, r, p.channel, mag)) return "";
    bool haveErr = cellValue(t, r, p.errorChannel, err);
    // With no error channel and the packed value/error layout, the error stored with the reported
    // channel is used, but only if row and channel lie within errRows.
    if (p.errorChannel == 0 && s.menu.evenchanneliserror1 && r <= t.errRows.rows &&
        p.channel <= t.errRows.cols) {
        err = t.errRows.at(r, p.channel);
        haveErr = std::isfinite(err);
    }
    // In ensemble mode CMAG is always na, even when a comparison channel is set.
    const bool haveComp = !p.ensemble && cellValue(t, r, p.compChannel, cmag);
    const bool haveCheck = cellValue(t, r, p.checkChannel, kmag);
    // A non-positive airmass (star below the horizon) is written as na.
    const bool haveAirmass = cellValue(t, r, p.airmassChannel, airmass) && airmass > 0;
    std::string line;
    line.reserve(160);
    line += p.star + ',' + fmtF(fullJd(t.obs(r, kTimeCol)), 0, 6) + ',' + fmtF(mag, 0, 4) + ',';
    line += fixedOrNa(haveErr, err, 4) + ',' + p.filter + ",NO," + (p.standard ? "STD," : "DIF,");
    line +=
        (p.ensemble ? std::string("ENSEMBLE") : p.comp) + ',' + fixedOrNa(haveComp, cmag, 4) + ',';
    line += orNa(p.check) + ',' + fixedOrNa(haveCheck, kmag, 4) + ',';
    line += fixedOrNa(haveAirmass, airmass, 4) + ",na," + p.chart + ',' + orNa(p.notes);
    return line;
}

long long writeAavsoReport(State& s, Reporter& rep, const AavsoParams& p,
                           const std::string& fileName) {
    // A refusal returns -1 before any file is created.
    if (const std::string why = p.validate(s); !why.empty()) {
        rep.message(why);
        return -1;
    }
    const Table& t = s.table;
    // Times of all rows with a present channel are checked before the file is opened. A single bad
    // date refuses the whole report.
    for (int r = 1; r <= t.nRows; ++r) {
        const Extended jd = fullJd(t.obs(r, kTimeCol));
        // The negated range test also refuses NaN times; the range includes 1900 and excludes
        // 3000.
        if (t.present(r, p.channel) && !(jd >= kFirstJd && jd < kLastJd)) {
            rep.message(
                "Row " + std::to_string(r) + " has the time " + fmtGeneral(t.obs(r, kTimeCol)) +
                ", which is no Julian date from 1900 to 3000 (full, or reduced by 2400000).");
            return -1;
        }
    }

    // Lines are collected in text and reach fileName only through out, whose commit comes after
    // the last row.
    SafeFile out(fileName);
    std::string text = aavsoHeader(p);
    long long written = 0;
    ProgressScope scope(rep, "AAVSO report", t.nRows);
    for (int r = 1; r <= t.nRows; ++r) {
        const std::string line = aavsoLine(s, p, r);
        if (!line.empty()) {
            text += line;
            text += "\r\n";
            ++written;
        }
        // Every 65536 rows Cancel is polled and the collected text is passed to flushIfLarge.
        if (r % 65536 == 0) {
            if (scope.step(r)) return -1;  // the temporary file goes with `out`
            out.flushIfLarge(text);
        }
    }
    out.write(text);
    out.commit();

    // State changes only after the commit, so a refused or cancelled report leaves the fields and
    // the time standard as they were.
    keepAavsoParams(s, p);
    s.timing.standard = p.date;  // stated by the person when it was not known
    // Only the text fields go to the keyed settings. A failure there is reported but leaves the
    // written report and the returned count standing.
    if (!s.table.settingsPath.empty()) {
        std::vector<KeyedChange> changes;
        for (const TextField& tf : kTextFields) changes.push_back({tf.key, p.*tf.param});
        try {
            updateKeyedSettings(keyedSettingsPathBeside(s.table.settingsPath), changes);
        } catch (const IoError& e) {
            rep.message(
                std::string("The report is written, but its settings could not be kept:\n") +
                e.what());
        }
    }
    rep.status(std::to_string(written) + " observations written to " + fileName);
    return written;
}

}  // namespace zyt
