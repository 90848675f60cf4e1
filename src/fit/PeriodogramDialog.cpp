/*
 * This is the periodogram dialog's logic, kept in the shared State. The five edit texts live in
 * s_.fields under "TForm24." names and fall back to their defaults when absent. The check boxes
 * map onto the fit model and the pgRun flags. activate() loads the list of nights and snapshots
 * the parameters and fields for cancel() to put back. dPhi() validates the fields, stores them in
 * s_.pg, computes the time span and D_phi, and decides okEnabled.
 */
#include "fit/PeriodogramDialog.h"

#include <cmath>
#include <optional>

#include "fit/LeastSquares.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

std::string key(const std::string& edit) {
    return "TForm24." + edit;
}

constexpr const char* kEdits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};

// Both ',' and '.' are replaced by sep, so a number typed with either separator converts.
std::string withSeparator(std::string text, char sep) {
    for (char& c : text)
        if (c == ',' || c == '.') c = sep;
    return text;
}

}  // namespace

// Any name other than Edit1 to Edit4, Edit5 included, gets "1000".
std::string PeriodogramDialog::defaultText(const std::string& edit) {
    if (edit == "Edit1") return "0.1";
    if (edit == "Edit2") return "1";
    if (edit == "Edit3") return "0";
    if (edit == "Edit4") return "1";
    return "1000";
}

std::string PeriodogramDialog::field(const std::string& edit) const {
    auto it = s_.fields.find(key(edit));
    return it == s_.fields.end() ? defaultText(edit) : it->second;
}

void PeriodogramDialog::setField(const std::string& edit, const std::string& text) {
    s_.fields[key(edit)] = text;
}

// Any box number other than 1, 2 or 3 means the Lafler-Kinman-Kholopov box.
bool PeriodogramDialog::checked(int box) const {
    switch (box) {
        case 1:
            return s_.pgRun.batchMode;
        case 2:
            return s_.fit.fitUseSigma;
        case 3:
            return s_.fit.fitAllChannels;
        default:
            return s_.pgRun.lkkBox;
    }
}

void PeriodogramDialog::setChecked(int box, bool on) {
    switch (box) {
        case 1:
            s_.pgRun.batchMode = on;
            break;
        case 2:
            // A change to "used sigma" is ignored while that box is disabled.
            if (enabled(2)) s_.fit.fitUseSigma = on;
            break;
        case 3:
            s_.fit.fitAllChannels = on;
            break;
        default:
            s_.pgRun.lkkBox = on;
            break;
    }
}

void PeriodogramDialog::clickLkk(Reporter& rep) {
    s_.pgRun.lkkBox = !s_.pgRun.lkkBox;
    rep.message(s_.pgRun.lkkBox ? "true" : "false");
}

void PeriodogramDialog::activate() {
    s_.pgRun.sigmaBoxEnabled = s_.menu.evenchanneliserror1;
    if (!s_.menu.evenchanneliserror1) s_.fit.fitUseSigma = false;
    // The list of nights is replaced only when "table.obs" exists; otherwise the previous list
    // stays.
    if (fileExists("table.obs")) {
        std::vector<std::string> lines;
        LineReader in("table.obs");
        std::string_view line;
        while (in.next(line)) lines.emplace_back(line);
        s_.pgRun.memo = std::move(lines);
    }
    s_.pgRun.shownParams = s_.pg;
    for (std::size_t i = 0; i < 5; ++i) s_.pgRun.shownFields[i] = field(kEdits[i]);
}

void PeriodogramDialog::cancel() {
    // The table name is kept because the command sets it, not the dialog fields.
    const std::string table = s_.pg.pgTableName;
    s_.pg = s_.pgRun.shownParams;
    s_.pg.pgTableName = table;
    for (std::size_t i = 0; i < 5; ++i) setField(kEdits[i], s_.pgRun.shownFields[i]);
}

std::string PeriodogramDialog::dPhi(Reporter& rep) {
    PeriodogramState& v = s_.pgRun;
    // OK is disabled first, so every early return leaves it disabled.
    v.okEnabled = false;
    const char sep = s_.table.decimalSep;
    setField("Edit1", withSeparator(field("Edit1"), sep));
    setField("Edit2", withSeparator(field("Edit2"), sep));

    const std::optional<Extended> pMin = parseNumber(field("Edit1"), sep);
    const std::optional<Extended> pMax = parseNumber(field("Edit2"), sep);
    const std::optional<long> trend = parseInteger(field("Edit3"));
    const std::optional<long> trig = parseInteger(field("Edit4"));
    const std::optional<long> n = parseInteger(field("Edit5"));
    // Refusals that leave the labels as they were.
    if (!pMin) return "Minimal period \"" + field("Edit1") + "\" is not a number";
    if (!pMax) return "Maximal period \"" + field("Edit2") + "\" is not a number";
    if (!trend)
        return "degree of the polynomial trend \"" + field("Edit3") + "\" is not a whole number";
    if (!trig)
        return "degree of the trigonometric polynomial \"" + field("Edit4") +
               "\" is not a whole number";
    if (!n) return "Number of test frequences \"" + field("Edit5") + "\" is not a whole number";
    // The product is zero exactly when either period is zero. Negative periods pass this check.
    if (*pMin * *pMax == 0) return "a period is zero";
    if (*trend < 0) return "the degree of the trend is negative";
    if (*n <= 0) return "the number of test frequencies must be positive";
    // Refusals the red label explains.
    auto refuse = [&](std::string why) {
        v.label7 = why;
        return why;
    };
    if (*trig < 1) return refuse("The trigonometric polynomial needs at least one harmonic");
    // A trend of degree 0 with one harmonic needs 0 + 1 + 2 = 3 parameters.
    if (*trend + 1 + 2 * *trig > kMaxFitParams)
        return refuse("Too many parameters: trend + 1 + 2 * harmonics = " +
                      std::to_string(*trend + 1 + 2 * *trig) + " > " +
                      std::to_string(kMaxFitParams));
    if (v.batchMode && *n > kMaxBatchFrequencies)
        return refuse("Batch mode takes at most " + std::to_string(kMaxBatchFrequencies) +
                      " test frequencies");

    // The parameters are stored only after every check has passed.
    PeriodogramParams& g = s_.pg;
    g.pgTrigDeg = int(*trig);
    g.pgMinPeriod = *pMin;
    g.pgMaxPeriod = *pMax;
    g.pgTrendDeg = int(*trend);
    g.pgNFreq = int(*n);

    Extended dt = 0;
    if (!v.batchMode) {
        const Table& t = s_.table;
        // In a single run, dt is the time of the last row minus that of the first, rows being
        // 1-based. It is 0 with no rows.
        if (t.nRows > 0) dt = t.obs(t.nRows, kTimeCol) - t.obs(1, kTimeCol);
    } else {
        // In batch mode, dt is the largest number after the first blank of any line. Lines without
        // a blank add nothing.
        for (std::size_t i = 0; i < v.memo.size(); ++i) {
            const std::string& line = v.memo[i];
            if (line.empty()) {
                rep.message(std::to_string(i) + " 1");
                continue;
            }
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos) continue;
            const auto d = parseNumber(withSeparator(line.substr(blank + 1), sep), sep);
            if (d && *d > dt) dt = *d;
        }
    }
    v.label8 = "Delta t=" + fmtGeneral(dt, 15, sep);
    // With dt 10, periods 0.1 to 1, one harmonic and 1000 frequencies, D_phi = 10 * (10 - 1) * 1 /
    // 1000 = 0.09, so OK is enabled.
    const Extended d = dt * (1 / *pMin - 1 / *pMax) * Extended(*trig) / Extended(*n);
    const std::string shown = "D_phi=" + fmtGeneral(d, 15, sep) + "  must be <0.1";
    v.label6 = shown;
    // The size of the step counts: a range given the wrong way round gives a
    // negative D_phi that is no less coarse.
    v.label7 = std::fabs(d) <= 0.1L ? "" : kDenseText;
    // OK allows up to 0.1001 while the warning appears above 0.1. For example, D_phi 0.10005 shows
    // the warning and still enables OK.
    v.okEnabled = std::fabs(d) <= 0.1001L;
    if (v.okEnabled) return "";
    return std::string(kDenseText) + " (" + shown + ")";
}

}  // namespace zyt
