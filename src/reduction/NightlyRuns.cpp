/*
 * nightlyMean walks the rows of one channel in order and starts a new run wherever neighbouring
 * present times differ by more than kRunGap. A Run gathers its lines and sums, and its own file is
 * opened when the run starts. closeRun writes and commits that file, then adds one line for the
 * run to each summary text held in NightlyFiles. The four summary files are written only after the
 * last run and committed together. channelMean stands apart and writes per-channel statistics in
 * one pass over all channels.
 */
#include "reduction/NightlyRuns.h"

#include <cmath>
#include <memory>

#include "core/Errors.h"
#include "fit/Periodogram.h"
#include "io/Format.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

// Appends a right-aligned field; a value wider than its field still gets a
// blank before it.
void put(std::string& line, const std::string& text) {
    // A right-aligned field that fits starts with a blank and needs none; a full-width one such as
    // "12345" after "abc" gives "abc 12345".
    if (!line.empty() && line.back() != ' ' && !text.empty() && text.front() != ' ') line += ' ';
    line += text;
}

// Neighbours farther apart than this belong to different runs.
constexpr Extended kRunGap = 0.5L;

// One run being collected.
struct Run {
    std::string base;
    // Held by pointer so it can be opened at the start of a run and released in closeRun before
    // the Run is reset to Run{}.
    std::unique_ptr<SafeFile> file;
    std::string lines;
    long n = 0;
    Extended first = 0, last = 0, minY = 0, maxY = 0;
    Extended sumT = 0, sumY = 0, sumY2 = 0;
};

struct NightlyFiles {
    SafeFile dir, tabObs, tabDat, table;
    NightlyFiles(int channel, const std::string& runName)
        : dir("dir.3" + std::to_string(channel)),
          tabObs("tab_" + runName + ".obs"),
          tabDat("tab_" + runName + ".dat"),
          table("table.obs") {}
    std::string dirText, obsText, datText, tableText;
};

// Closes a run whose minimal gap is `gap` (days); returns duration + gap.
Extended closeRun(Run& run, Extended gap, NightlyFiles& out) {
    run.file->write(run.lines);
    run.file->commit();
    run.file.reset();
    const Extended n = Extended(run.n);
    const Extended meanT = run.sumT / n;
    const Extended mean = run.sumY / n;
    // sumY2/n - mean² is the variance with n in the denominator. So err = sqrt(v/(n-1)) is the
    // error of the mean and sd = err·sqrt(n) is the sample standard deviation. For the values 1
    // and 3: mean 2, v = 1, err = 1, sd = sqrt 2.
    Extended v = run.sumY2 / n - mean * mean;
    if (v < 0) v = 0;  // equal values can leave a rounding below zero
    // A run of one point gets 0 for both the error and the deviation.
    const Extended err = run.n > 1 ? std::sqrt(v / (n - 1)) : 0;
    const Extended sd = err * std::sqrt(n);
    const Extended duration = run.last - run.first;
    // The gap in days becomes whole seconds, e.g. 0.01 days gives 864.
    const Extended seconds = std::nearbyint(gap * 86400);  // halves to even
    // A value beyond the range of long long is written as 0 instead of overflowing the cast.
    const long long gapSec = seconds < 9e18L ? (long long)seconds : 0;

    std::string obs = run.base;
    put(obs, fmtI(run.n, 5));
    put(obs, fmtF(run.first, 12, 5));
    put(obs, fmtF(run.last, 12, 5));
    // This extra blank makes the separation before the duration at least two characters.
    obs += ' ';
    put(obs, fmtF(duration, 8, 5));
    for (Extended x : {run.minY, run.maxY, mean, err, sd}) put(obs, fmtF(x, 7, 3));
    put(obs, fmtI(gapSec, 5));
    out.obsText += obs + "\r\n";

    std::string dat = fmtF(meanT, 12, 5);
    put(dat, fmtF(mean, 8, 4));
    put(dat, fmtF(err, 8, 4));
    out.datText += dat + "\r\n";

    out.tableText += run.base + " " + fmtF(duration, 7, 5) + "\r\n";
    // The caller adds this to the total it reports, so the total covers the runs together with
    // their minimal gaps.
    return duration + gap;
}

}  // namespace

std::string defaultRunName(int channel) {
    if (channel == 1) return "V";
    if (channel == 2) return "R";
    if (channel == 5) return "VR";
    return "_" + std::to_string(channel);
}

std::string runBaseName(Extended t, bool jd05, const std::string& runName) {
    // trunc cuts toward zero: with jd05, t = 2450000.3 becomes 2449999.8 and then 2449999.
    const Extended day = std::trunc(jd05 ? t - 0.5L : t);
    return std::to_string((long long)day) + runName;
}

int nightlyMean(State& s, Reporter& rep, const std::string& runName) {
    if (runName.find('/') != std::string::npos)
        throw IoError("The run name \"" + runName + "\" must not contain '/'");
    const Table& t = s.table;
    // A current channel below 1 falls back to channel 1.
    const int c = t.curChan >= 1 ? t.curChan : 1;
    NightlyFiles out(c, runName);

    // Far from any real time, so the first present point starts a run unless it lies within 0.5 of
    // -10000.
    Extended prev = -10000;
    Extended gap = 1e32L;
    int runs = 0;
    Extended total = 0;
    Run run;
    for (int r = 1; r <= t.nRows; ++r) {
        if (!t.present(r, c)) continue;
        const Extended time = t.obs(r, kTimeCol);
        const Extended y = t.obs(r, c);
        // fabs makes a backward step of more than 0.5 also start a run.
        const bool newRun = std::fabs(time - prev) > kRunGap;
        // The gap to the next run's first point still counts for the run it ends.
        if (time - prev < gap) gap = time - prev;
        prev = time;
        if (newRun && run.n > 0) {
            total += closeRun(run, gap, out);
            gap = 1e32L;
            run = Run{};
        }
        if (newRun) {
            run.base = runBaseName(time, s.nightly.jd05, runName);
            run.file = std::make_unique<SafeFile>(run.base + ".dat");
            out.dirText += run.base + "\r\n";
            ++runs;
            run.first = time;
            run.minY = run.maxY = y;
        }
        std::string line = fmtF(time, 11, 5);
        put(line, fmtF(y, 8, 4));
        run.lines += line + "\r\n";
        run.file->flushIfLarge(run.lines);
        run.minY = std::min(run.minY, y);
        run.maxY = std::max(run.maxY, y);
        run.last = time;
        run.sumT += time;
        run.sumY += y;
        run.sumY2 += y * y;
        ++run.n;
    }
    // A last run of one point has no gap of its own.
    if (run.n > 0) total += closeRun(run, run.n == 1 ? 0 : gap, out);

    out.dir.write(out.dirText);
    out.tabObs.write(out.obsText);
    out.tabDat.write(out.datText);
    out.table.write(out.tableText);
    // All four summary files are committed only after every run file has been committed in
    // closeRun.
    commitAll({&out.dir, &out.tabObs, &out.tabDat, &out.table});
    const char sep = t.decimalSep;
    rep.message("Column " + std::to_string(c) + " is splitted into " + std::to_string(runs) +
                " nightly runs\nTotal duration=" + fmtGeneral(total, 15, sep) +
                " days=" + fmtGeneral(total * 24, 15, sep) + " hours");
    return runs;
}

std::string channelMean(State& s) {
    const Table& t = s.table;
    const std::string name = withoutExtension(t.dataFileName) + "_channel.dat";
    std::string text;
    // Runs over nChan as stored, with no clamp to the shown channels.
    for (int ch = 1; ch <= t.nChan; ++ch) {
        long n = 0;
        double sumT = 0, sumY = 0;
        for (int r = 1; r <= t.nRows; ++r)
            if (t.present(r, ch)) {
                ++n;
                sumT += double(t.obs(r, kTimeCol));
                sumY += double(t.obs(r, ch));
            }
        double meanT = 0, mean = 0, sd = 0, err = 0;
        if (n >= 2) {
            meanT = sumT / double(n);
            mean = sumY / double(n);
            // A second pass sums squared deviations from the finished mean rather than using sums
            // of squares.
            double S = 0;
            for (int r = 1; r <= t.nRows; ++r)
                if (t.present(r, ch)) {
                    const double d = double(t.obs(r, ch)) - mean;
                    S += d * d;
                }
            sd = std::sqrt(S / double(n - 1));
            err = sd / std::sqrt(double(n));
        }
        text += fmtI(ch, 2) + " " + fmtF(mean, 8, 4) + " " + fmtF(err, 7, 4) + " " +
                fmtF(sd, 7, 4) + " " + fmtF(meanT, 11, 5) + " " + fmtI(n) + "\r\n";
    }
    SafeFile f(name);
    f.write(text);
    f.commit();
    return name;
}

void toggleJd05(State& s) {
    // Only flips the flag; runBaseName reads it during the next nightlyMean.
    s.nightly.jd05 = !s.nightly.jd05;
}

}  // namespace zyt
