// The "periodogram" command after its dialog: one run on the table, or a
// run per night of the batch list combined into "period.dat".
#include <memory>

#include "fit/Periodogram.h"
#include "io/DataReader.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

// The period is 1 / frequency, with "-" when the frequency is zero so that nothing is divided by
// zero. For example, frequency 0.25 is shown with period=4.
std::string peakText(const PgPeak& p) {
    return "frequency=" + fmtGeneral(p.frequency, 10) +
           "  period=" + (p.frequency != 0 ? fmtGeneral(1 / p.frequency, 10) : std::string("-")) +
           "  theta=" + fmtF(p.theta, 0, 6);
}

// The highest peaks as memo lines, the best one on the status line.
void reportPeaks(Reporter& rep, const PgRunResult& r, long long nFreq) {
    // r.peaks is indexed by channel and must hold at least r.channels lists. The status line is
    // set only when channel 1 has at least one peak.
    rep.memo("Periodogram " + r.tableName + ": " + std::to_string(nFreq) + " test frequencies");
    for (int c = 0; c < r.channels; ++c) {
        rep.memo("channel " + std::to_string(c + 1) + ", highest peaks:");
        for (const PgPeak& p : r.peaks[std::size_t(c)]) rep.memo("  " + peakText(p));
    }
    if (!r.peaks.empty() && !r.peaks[0].empty())
        rep.status("Periodogram written to " + r.tableName +
                   "; highest peak: " + peakText(r.peaks[0][0]));
}

// One night's rows: time and channel-1 value of every line (the rest of a
// line is ignored, a blank line skipped); every value is present.
void readNight(State& n, const std::string& file) {
    Table& t = n.table;
    // The same State is reused for every night, so flags and the row count are cleared first;
    // without this, rows of the previous night would survive.
    t.clearAllFlags();
    t.nRows = 0;
    LineReader in(file);
    std::string_view line;
    int r = 0;
    std::string text;
    while (in.next(line)) {
        text.assign(line);
        // Commas become points so that either decimal separator parses. As a result, a comma can
        // never separate the two numbers.
        for (char& c : text)
            if (c == ',') c = '.';
        std::size_t p = text.find_first_not_of(" \t");
        if (p == std::string::npos) continue;
        Extended v[2];
        // Each line gives two numbers in order, the time and then the value, with blanks and tabs
        // skipped before each. Anything after the second number is ignored.
        for (int k = 0; k < 2; ++k) {
            while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
            const std::size_t len = longestNumberPrefix(text.data() + p, text.size() - p, '.');
            // A zero-length numeric prefix means the field is missing or not a number, and the
            // error names the file and line.
            if (len == 0)
                throw IoError("File \"" + file + "\", line " + std::to_string(in.lineNumber()) +
                              ": expected a time and a value");
            v[k] = convertNumber(text.data() + p, len, '.');
            p += len;
        }
        // Rows are 1-based: r is checked against kRowCapacity before it is incremented, so stored
        // rows run from 1 to kRowCapacity.
        if (r == kRowCapacity)
            throw IoError("File \"" + file + "\" has more than " + std::to_string(kRowCapacity) +
                          " lines");
        ++r;
        t.obs(r, kTimeCol) = v[0];
        t.obs(r, 1) = v[1];
        t.present(r, 1) = 1;
        t.noteRowUsed(r);
    }
    t.nRows = r;
    t.nChan = t.lastChan = 1;
    t.dataFileName = file;
    t.fileList = std::vector<std::string>{file};
}

// Only these working values are copied. The list of nights, the boxes and the labels are never
// carried over or restored. This function both brings a night's results into the main State and
// restores the snapshot in periodogramCommand.
void copyWorkingValues(PeriodogramState& to, const PeriodogramState& from) {
    to.pgS0 = from.pgS0;
    to.pgOmegaMax = from.pgOmegaMax;
    to.pgDOmega = from.pgDOmega;
    to.pgTheta = from.pgTheta;
    to.pgTFirst = from.pgTFirst;
    to.pgTLast = from.pgTLast;
    to.pgNIndep = from.pgNIndep;
    to.pgHeaderName = from.pgHeaderName;
}

// The nights of the batch list: the first word of every line that has one.
std::vector<std::string> nightBases(const std::vector<std::string>& memo) {
    std::vector<std::string> bases;
    for (const std::string& line : memo) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        bases.push_back(firstWord(line));
    }
    return bases;
}

bool runBatch(State& s, Reporter& rep) {
    const std::vector<std::string> bases = nightBases(s.pgRun.memo);
    // Every night file is checked before the first run, so a missing file stops the batch before
    // any table is written.
    if (bases.empty()) throw IoError("Batch mode: the list of nights is empty");
    for (const std::string& b : bases)
        if (!fileExists(b + ".dat"))
            throw IoError("Batch mode: the night file \"" + b + ".dat\" cannot be opened");

    // The grid includes both ends, so pgNFreq 1000 gives 1001 frequencies. long long keeps the
    // progress totals from overflowing.
    const long long nFreq = s.pg.pgNFreq + 1LL;
    PgBatchSums sums;
    sums.reset(nFreq);
    // Each night runs in its own State, which starts from the caller's fit model and grid.
    // Visible-only fitting is turned off for it.
    auto night = std::make_unique<State>();
    night->fit = s.fit;
    night->fit.fitVisibleOnly = false;  // the window's rows mean nothing in a night
    night->pg = s.pg;
    night->table.decimalSep = s.table.decimalSep;

    // The progress total is nFreq fits per night. Night k passes nFreq * k as its base, so its
    // progress continues after the earlier nights.
    ProgressScope scope(rep, "Periodogram", nFreq * long(bases.size()));
    int used = 0;
    for (std::size_t k = 0; k < bases.size(); ++k) {
        const std::string& b = bases[k];
        readNight(*night, b + ".dat");
        night->pg.pgTableName = periodogramTableName(b, s.pg.pgTrendDeg, s.pg.pgTrigDeg);
        night->pgRun.pgHeaderName = periodogramHeaderName(b, s.pg.pgTrendDeg, s.pg.pgTrigDeg);
        try {
            const PgRunResult r = runPeriodogram(*night, rep, nFreq * long(k), &sums);
            ++used;
            // After each night that fits, s takes that night's table name and working values. At
            // the end, s holds those of the last used night.
            s.pg.pgTableName = night->pg.pgTableName;
            copyWorkingValues(s.pgRun, night->pgRun);
            rep.memo("night " + b + ": " +
                     (r.peaks[0].empty() ? std::string("no peak") : peakText(r.peaks[0][0])));
        } catch (const PgUnfitChannel& e) {
            rep.memo("night " + b + " skipped: " + e.what());
        }
    }
    // The negated comparison also rejects a weight that is not a number. A zero total means every
    // night's trend left no variation.
    if (used == 0 || !(sums.weight > 0))
        throw IoError(
            "Batch mode: no night could be used (too few points, or no variation "
            "left by the trend)");

    // Row r has frequency (omegaMin + r * dOmega) / 2pi, where dOmega comes from the last used
    // night. For example, pgMaxPeriod 1 puts row 0 at frequency 1.
    const Extended omegaMin = kTwoPi / s.pg.pgMaxPeriod;
    const Extended dOmega = s.pgRun.pgDOmega;
    // For a step of 0.0009, -floor(log10(0.0009)) = 4, plus 2, gives 6 decimals.
    const int decimals = frequencyDecimals(dOmega / kTwoPi);
    {
        SafeFile f(kCombinedPeriodogram);
        std::string buf;
        for (long long r = 0; r < nFreq; ++r) {
            buf += combinedLine((omegaMin + Extended(r) * dOmega) / kTwoPi, decimals, sums, r);
            // The buffer is offered to the file after each row, so it need not grow to the whole
            // table.
            f.flushIfLarge(buf);
        }
        f.write(buf);
        f.commit();
    }
    rep.memo("Combined periodogram " + std::string(kCombinedPeriodogram) + ": " +
             std::to_string(used) + " of " + std::to_string(bases.size()) + " nights");
    rep.status("Periodogram of " + std::to_string(used) + " nights written to " +
               kCombinedPeriodogram);
    // fitOn is cleared before the combined file replaces the data.
    s.fitResult.fitOn = false;
    return openWithoutDialog(s, rep, {kCombinedPeriodogram});
}

}  // namespace

bool periodogramCommand(State& s, Reporter& rep) {
    if (!s.table.fileList) return false;
    // The settings are written before the run, so they are kept even when the run fails or is
    // cancelled.
    saveini(s);
    // A cancelled or failed run puts back what it changed.
    const FitModel model = s.fit;
    const auto result = std::make_unique<FitResult>(s.fitResult);
    const PeriodogramState run = s.pgRun;
    const std::string tableName = s.pg.pgTableName;
    auto restore = [&] {
        s.fit = model;
        s.fitResult = *result;
        copyWorkingValues(s.pgRun, run);
        s.pg.pgTableName = tableName;
    };
    try {
        // In batch mode the return value tells whether "period.dat" was opened. A single run never
        // opens new data, so it returns false.
        if (s.pgRun.batchMode) return runBatch(s, rep);
        const std::string base = withoutExtension(s.table.dataFileName);
        s.pg.pgTableName = periodogramTableName(base, s.pg.pgTrendDeg, s.pg.pgTrigDeg);
        s.pgRun.pgHeaderName = periodogramHeaderName(base, s.pg.pgTrendDeg, s.pg.pgTrigDeg);
        const long long nFreq = s.pg.pgNFreq + 1LL;
        ProgressScope scope(rep, "Periodogram", nFreq);
        reportPeaks(rep, runPeriodogram(s, rep), nFreq);
        return false;
    } catch (const PeriodogramCancelled&) {
        restore();
        rep.status("Periodogram cancelled: no table written");
        return false;
    } catch (...) {
        restore();
        throw;
    }
}

}  // namespace zyt
