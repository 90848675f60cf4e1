/*
 * Computes a least-squares periodogram over a frequency grid and writes it as a table file with a
 * one-line header file. runPeriodogram fits each channel's trend through polynom, subtracts it in
 * prepareSeries, and has the kernel fill PgFit sums for blocks of frequencies in parallel. The
 * calling thread then turns each sum into theta = 1 - S/S0, writes the rows in grid order and
 * tracks the five highest local maxima per channel. For batch runs it also accumulates weighted
 * theta sums, which combinedLine turns into mean, spread and extremes.
 */
#include "fit/Periodogram.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Errors.h"
#include "core/Parallel.h"
#include "core/ProgressSpan.h"
#include "fit/LeastSquares.h"
#include "fit/PeriodogramKernel.h"
#include "fit/PeriodogramSeries.h"
#include "io/DataReader.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "io/TextFile.h"

namespace zyt {

std::string withoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "data/run.v1/x" is returned whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string firstWord(const std::string& line) {
    // With no space, npos makes substr return the whole line.
    return line.substr(0, line.find(' '));
}

std::string periodogramTableName(const std::string& base, int trend, int trig) {
    // Example: base "star", trend 2 and trig 1 give "starp2t1.dat"; the header name differs only
    // in ending with ".p".
    return base + "p" + std::to_string(trend) + "t" + std::to_string(trig) + ".dat";
}

std::string periodogramHeaderName(const std::string& base, int trend, int trig) {
    return base + "p" + std::to_string(trend) + "t" + std::to_string(trig) + ".p";
}

void PgBatchSums::reset(long long rows) {
    sumW.assign(std::size_t(rows), 0.0L);
    sumW2.assign(std::size_t(rows), 0.0L);
    // min starts at 1 and max at 0, so any theta in 0..1 from the first run replaces both.
    minTheta.assign(std::size_t(rows), 1.0L);
    maxTheta.assign(std::size_t(rows), 0.0L);
    weight = 0;
}

int frequencyDecimals(Extended step) {
    step = std::fabs(step);
    if (!(step > 0) || !std::isfinite(step)) return 6;
    // Two decimals beyond the step's first significant digit. Example: step 0.0003 has
    // floor(log10) = -4 and gets 6 decimals; step 5 gets 2.
    const int d = std::max(0, -int(std::floor(std::log10(step)))) + 2;
    return std::min(d, 18);
}

std::string combinedLine(Extended frequency, int decimals, const PgBatchSums& sums, long long row) {
    const std::size_t r = std::size_t(row);
    const Extended W = sums.weight;
    const Extended mean = sums.sumW[r] / W;
    // v = E[theta^2] - mean^2 can round below zero, so only a positive v yields a sigma.
    const Extended v = sums.sumW2[r] / W - mean * mean;
    const Extended sigma = v > 0 ? std::sqrt(v) : 0;
    std::string line;
    // The columns are frequency, sigma, mean - sigma, mean + sigma, min, max and mean, and the
    // line ends in CRLF.
    appendF(line, frequency, decimals + 2, decimals);
    appendF(line, sigma, 9, 6);
    appendF(line, mean - sigma, 10, 6);
    appendF(line, mean + sigma, 9, 6);
    appendF(line, sums.minTheta[r], 9, 6);
    appendF(line, sums.maxTheta[r], 9, 6);
    appendF(line, mean, 9, 6);
    line += "\r\n";
    return line;
}

namespace {

// The rows the engine uses for channel ch and their weights.
struct UsedRows {
    int first = 1, last = 0;
    bool useSigma = false;
    const Table& t;
    int ch;
    // sigma of row r, 0 when the row is left out by its error.
    Extended sigma(int r) const {
        const ErrorTable& e = t.errRows;
        // Rows or channels beyond the error table read as 0, which `used` rejects when errors are
        // in use.
        if (r > e.rows || ch > e.cols) return 0;
        const Extended v = e.at(r, ch);
        return v > 0 ? v : 0;
    }
    // As in the fit: a value, time or error that is not finite counts as absent.
    bool used(int r) const {
        return t.present(r, ch) != 0 && std::isfinite(t.obs(r, ch)) &&
               std::isfinite(t.obs(r, kTimeCol)) &&
               (!useSigma || (sigma(r) > 0 && std::isfinite(sigma(r))));
    }
    int count() const {
        int n = 0;
        for (int r = first; r <= last; ++r) n += used(r) ? 1 : 0;
        return n;
    }
};

UsedRows usedRows(const State& s, int ch) {
    // Errors weight the points only when the model asks for it and an error table exists.
    UsedRows u{1, s.table.nRows, s.fit.fitUseSigma && !s.table.errRows.empty(), s.table, ch};
    if (s.fit.fitVisibleOnly) {
        // With visible-only fitting the rows are the view's, clipped to 1..nRows.
        u.first = std::max(s.view.viewFirst, 1);
        u.last = std::min(s.view.viewLast, s.table.nRows);
    }
    return u;
}

// Channel ch's points after its trend fit, in the basis of the kernel.
PgSeries prepareSeries(const State& s, int ch, int trigDeg) {
    const FitResult& R = s.fitResult;
    const UsedRows rows = usedRows(s, ch);
    // Times are centred on the channel's mean time from the trend fit.
    const Extended tMean = R.chanTMean[std::size_t(ch)];
    const int np = s.fit.polyDeg + 1;
    PgPoints p;
    for (int r = rows.first; r <= rows.last; ++r) {
        if (!rows.used(r)) continue;
        const Extended t = s.table.obs(r, kTimeCol);
        const Extended d = t - tMean;
        // The trend as the engine evaluates it: sum of C_k * dt^(k-1).
        Extended f = 0, x = 1;
        // Example: np 3 gives f = C1 + C2 d + C3 d^2, with fitCoef indexed from 1.
        for (int k = 1; k <= np; ++k) {
            f += R.fitCoef[std::size_t(k)][std::size_t(ch)] * x;
            x *= d;
        }
        Extended wr = 1;
        if (rows.useSigma) {
            const Extended sg = rows.sigma(r);
            // The weight is 1/sigma^2; `used` has already required sigma > 0.
            wr = 1 / (sg * sg);
        }
        p.dt.push_back(d);
        p.y.push_back(s.table.obs(r, ch) - f);
        p.w.push_back(wr);
        // The symmetric model gets the absolute time here, the other model the centred time.
        p.u.push_back(s.fit.fitSymmetric ? t : d);
    }
    return makePgSeries(p, np, trigDeg, s.fit.fitSymmetric, !rows.useSigma);
}

// The highest local maxima of theta over the grid, in grid order.
class PeakTracker {
  public:
    void add(Extended f, Extended theta) {
        // The previous point is a local maximum when the new value does not exceed it and it rose
        // above its own predecessor; the first point needs only the first test.
        if (count_ >= 1 && theta_[1] >= theta && (count_ == 1 || theta_[1] > theta_[0]))
            keep({f_[1], theta_[1]});
        f_[0] = f_[1];
        theta_[0] = theta_[1];
        f_[1] = f;
        theta_[1] = theta;
        ++count_;
    }
    std::vector<PgPeak> finish() {
        // The last point has no right neighbour: it counts if it rose above the point before it,
        // or if it is the only point.
        if (count_ == 1 || (count_ > 1 && theta_[1] > theta_[0])) keep({f_[1], theta_[1]});
        return top_;
    }

  private:
    void keep(PgPeak p) {
        // Each peak is inserted before the first lower theta, so the list stays in descending
        // theta and ties keep their earlier arrival first; a sixth entry is dropped.
        auto at = std::find_if(top_.begin(), top_.end(),
                               [&](const PgPeak& q) { return p.theta > q.theta; });
        top_.insert(at, p);
        if (top_.size() > 5) top_.pop_back();
    }
    Extended f_[2] = {}, theta_[2] = {};
    long long count_ = 0;
    std::vector<PgPeak> top_;
};

// Restores the fit model on the way out, whatever happens.
struct ModelGuard {
    State& s;
    FitModel saved;
    explicit ModelGuard(State& st) : s(st), saved(st.fit) {}
    // Only the model is restored; fitResult keeps whatever the last polynom call left.
    ~ModelGuard() { s.fit = saved; }
};

void trendFit(State& s, int lastCh, int fullParams) {
    const int trendParams = s.fit.polyDeg + 1;
    for (int ch = 1; ch <= lastCh; ++ch) {
        const int n = usedRows(s, ch).count();
        // Every channel needs more usable points than the full model has parameters; this is
        // checked before any fit.
        if (n <= fullParams)
            throw PgUnfitChannel("Channel " + std::to_string(ch) + " has " + std::to_string(n) +
                                 " usable points; a periodogram with " +
                                 std::to_string(fullParams) + " parameters needs more");
        // The -1 must be set before polynom runs, since only a channel it fits gets a real sum of
        // squares.
        s.fitResult.chanSumSq[std::size_t(ch)] = -1;  // stays negative when rejected
    }
    s.fitResult.fitOn = true;
    polynom(s);
    for (int ch = 1; ch <= lastCh; ++ch)
        if (s.fitResult.chanSumSq[std::size_t(ch)] < 0)
            throw PgUnfitChannel("Channel " + std::to_string(ch) + ": the trend of degree " +
                                 std::to_string(trendParams - 1) +
                                 " cannot be fitted (its parameters are dependent)");
}

// Times of the first and last rows with a non-zero channel-1 value; the time
// of row 1 for both when there is none.
void nonZeroSpan(const Table& t, Extended& first, Extended& last) {
    first = last = t.nRows > 0 ? t.obs(1, kTimeCol) : 0;
    int a = 1;
    while (a <= t.nRows && t.obs(a, 1) == 0) ++a;
    // With no non-zero value both times stay at row 1's time. Otherwise the backward scan stops at
    // row a at the latest.
    if (a > t.nRows) return;
    int b = t.nRows;
    while (t.obs(b, 1) == 0) --b;
    first = t.obs(a, kTimeCol);
    last = t.obs(b, kTimeCol);
}

std::string headerLine(const State& s, int nUsed) {
    const PeriodogramParams& g = s.pg;
    const PeriodogramState& w = s.pgRun;
    return fmtE23(g.pgMinPeriod) + " " + fmtE23(g.pgMaxPeriod) + " " + fmtI(g.pgTrendDeg) + " " +
           fmtI(g.pgTrigDeg) + " " + fmtI(g.pgNFreq) + " " + fmtE23(w.pgS0[1]) + " " + fmtI(nUsed) +
           " " + fmtE23(w.pgTFirst) + " " + fmtE23(w.pgTLast) + " " + fmtE23(w.pgNIndep) + "\r\n";
}

}  // namespace

PgRunResult runPeriodogram(State& s, Reporter& rep, long long progressBase, PgBatchSums* batch) {
    const PeriodogramParams g = s.pg;
    PeriodogramState& w = s.pgRun;
    ModelGuard guard(s);
    FitModel& M = s.fit;
    const int lastCh = M.fitAllChannels ? std::min(s.table.nChan, kMaxFitSlots) : 1;
    const int K = g.pgTrigDeg;

    // The trend alone.
    M.polyDeg = g.pgTrendDeg;
    M.trigDeg1 = M.trigDeg2 = M.trigDeg3 = 0;
    // The symmetric model has K terms; the other has K sine and K cosine terms.
    const int fullParams = M.fitSymmetric ? g.pgTrendDeg + 1 + K : g.pgTrendDeg + 1 + 2 * K;
    trendFit(s, lastCh, fullParams);
    for (int ch = 1; ch <= lastCh; ++ch)
        w.pgS0[std::size_t(ch)] = s.fitResult.chanSumSq[std::size_t(ch)];
    const int nUsed = s.fitResult.fitNUsed;

    // The grid, from the longest period to the shortest.
    const long long N = g.pgNFreq;
    const Extended omegaMin = kTwoPi / g.pgMaxPeriod;
    w.pgOmegaMax = kTwoPi / g.pgMinPeriod;
    // N steps give N + 1 grid points from omegaMin to omegaMax. Example: periods 10 .. 1 with N =
    // 9 give frequencies 0.1, 0.2, .. 1.
    w.pgDOmega = (w.pgOmegaMax - omegaMin) / Extended(N);
    const Extended dOmega = w.pgDOmega;

    // Span and independent frequencies.
    nonZeroSpan(s.table, w.pgTFirst, w.pgTLast);
    // Example: span 100, 11 used points and periods 1 .. 10 give 100 * 11/10 * 0.9 = 99.
    w.pgNIndep = nUsed < 2 ? 1
                           : (w.pgTLast - w.pgTFirst) * Extended(nUsed) / Extended(nUsed - 1) *
                                 (1 / g.pgMinPeriod - 1 / g.pgMaxPeriod);

    std::vector<PgSeries> series;
    for (int ch = 1; ch <= lastCh; ++ch) {
        series.push_back(prepareSeries(s, ch, K));
        setFrequencyStep(series.back(), dOmega);
    }

    // The header and the table, both renamed into place at the end.
    SafeFile header(w.pgHeaderName);
    SafeFile table(g.pgTableName);
    header.write(headerLine(s, nUsed));

    const long long nFreq = N + 1;
    // per is the number of frequencies per task, 16..256; block is the largest multiple of per up
    // to 16384, but at least per. Example: 100001 frequencies and 8 workers give per 256 and block
    // 16384.
    const long long per = std::clamp<long long>(nFreq / (8LL * workerCount()), 16, 256);
    const long long block = std::max(per, 16384 / per * per);
    const auto nCh = std::size_t(lastCh);
    // Each channel has one reusable buffer of block fits; each task writes only its own slice of
    // it.
    std::vector<std::vector<PgFit>> fits(nCh, std::vector<PgFit>(std::size_t(block)));
    std::vector<Extended> lastS(nCh);
    // Starting from S0 makes a rejected first frequency give theta 0.
    for (int c = 0; c < lastCh; ++c) lastS[std::size_t(c)] = w.pgS0[std::size_t(c + 1)];
    std::vector<PeakTracker> peaks(nCh);
    std::string buf;
    Extended theta = 0;
    for (long long f0 = 0; f0 < nFreq; f0 += block) {
        const long long f1 = std::min(nFreq, f0 + block);
        const long long chunks = (f1 - f0 + per - 1) / per;
        const long long tasks = chunks * lastCh;
        ProgressSpan span(rep, progressBase + f0, f1 - f0, tasks);
        ProgressScope scope(span, "", tasks);
        const bool done = parallelChunks(
            tasks, 1,
            [&](long long b, long long e) {
                for (long long t = b; t < e; ++t) {
                    // Task t covers channel t / chunks and chunk t % chunks of this block.
                    const std::size_t ch = std::size_t(t / chunks);
                    const long long i0 = f0 + (t % chunks) * per;
                    const long long i1 = std::min(f1, i0 + per);
                    periodogramSums(series[ch], omegaMin, dOmega, i0, i1,
                                    fits[ch].data() + (i0 - f0));
                }
            },
            &scope);
        // A Cancel pressed while the last chunks ran counts as well.
        if (!done || rep.cancelled()) throw PeriodogramCancelled();
        // Rows are formatted here only after the whole block is done, so the table stays in grid
        // order.
        for (long long i = f0; i < f1; ++i) {
            const Extended freq = (omegaMin + Extended(i) * dOmega) / kTwoPi;
            buf += fmtE23(freq);
            for (int c = 0; c < lastCh; ++c) {
                const PgFit& fit = fits[std::size_t(c)][std::size_t(i - f0)];
                // A rejected fit leaves the previous S: theta repeats.
                if (!fit.rejected) lastS[std::size_t(c)] = fit.S;
                const Extended s0 = w.pgS0[std::size_t(c + 1)];
                theta = s0 > 0 ? 1 - lastS[std::size_t(c)] / s0 : 0;
                peaks[std::size_t(c)].add(freq, theta);
                buf += ' ';
                buf += fmtE23(theta);
            }
            buf += "\r\n";
            // theta here holds the value of the last channel in the loop above, weighted by
            // channel 1's S0.
            if (batch) {
                const std::size_t r = std::size_t(i);
                const Extended wt = w.pgS0[1];
                batch->sumW[r] += wt * theta;
                batch->sumW2[r] += wt * theta * theta;
                batch->minTheta[r] = std::min(batch->minTheta[r], theta);
                batch->maxTheta[r] = std::max(batch->maxTheta[r], theta);
            }
            table.flushIfLarge(buf);
        }
    }
    table.write(buf);
    // Both files are committed only after every block; a cancel throws before this point.
    commitAll({&header, &table});
    // Each run adds its weight once; this total is the divisor combinedLine uses.
    if (batch) batch->weight += w.pgS0[1];
    w.pgTheta = theta;

    // The engine's own fit at the last frequency leaves the results a
    // run fit by fit would leave; then the model returns and the fit is off.
    M.trigDeg1 = K;
    // N steps from omegaMin reach omegaMax, the last grid frequency.
    M.fitOmega1 = omegaMin + Extended(N) * dOmega;
    polynom(s);
    s.fitResult.fitOn = false;

    PgRunResult out;
    out.channels = lastCh;
    out.tableName = g.pgTableName;
    // One peak list per channel, with channel 1 first.
    for (auto& p : peaks) out.peaks.push_back(p.finish());
    return out;
}

}  // namespace zyt
