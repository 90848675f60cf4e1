/*
 * Reduces tables whose channels pair a magnitude with its error against an artificial comparison
 * star. reduceErrorPairs first zeroes the reduction arrays. It then sums each star's offset from
 * the main comparison in parallel chunks. starLines turns these sums into D_k, writes the report
 * and stores D_k, the weight sum and the scatter in s.red. rowStar then uses D_k to build each
 * row's artificial star. formatReducedRows writes the reduced rows. Only after the file commits
 * does rewriteRows compact the table in place. On cancellation s.red is restored and the table is
 * left as it was.
 */
#include "reduction/ErrorPairs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Parallel.h"
#include "io/Format.h"
#include "io/ParallelLines.h"
#include "io/TextFile.h"
#include "plot/ViewModel.h"
#include "reduction/ArtificialStar.h"
#include "reduction/ReductionCommon.h"
#include "reduction/ResultNames.h"
#include "reduction/RowSums.h"

namespace zyt {
namespace {

// Each star occupies two channels, so at most half as many stars as channels.
constexpr int kMaxStars = kMaxChannels / 2;
// The observed scatter is scaled by this (not 1000000) in the report.
constexpr Extended kScatterFactor = 1000001;

using StarArray = std::array<Extended, kMaxStars + 1>;

// Star k reads its magnitude from channel 2k-1 and its error from channel 2k.
struct Pairs {
    const Table& t;
    int K;  // stars
    int c;  // main comparison star
    std::array<bool, kMaxStars + 1> comparison{};

    Extended x(int r, int k) const { return t.obs(r, 2 * k - 1); }
    Extended sigma(int r, int k) const { return t.obs(r, 2 * k); }
    bool hasValue(int r, int k) const { return t.present(r, 2 * k - 1) != 0; }
    bool hasBoth(int r, int k) const { return hasValue(r, k) && t.present(r, 2 * k) != 0; }
    // A value that takes part: magnitude and error present, error positive.
    bool usable(int r, int k) const { return hasBoth(r, k) && sigma(r, k) > 0; }
};

// First-pass sums of one star against the main comparison.
struct StarSums {
    // Per star: sum of weights g, weighted sum of differences d, and weighted sum of d squared.
    // Index 0 is unused.
    StarArray sw{}, sd{}, sdd{};
    std::array<long long, kMaxStars + 1> n{};
    // Merges per-chunk partial sums; chunk order changes only rounding.
    StarSums& operator+=(const StarSums& o) {
        for (int k = 0; k <= kMaxStars; ++k) {
            sw[std::size_t(k)] += o.sw[std::size_t(k)];
            sd[std::size_t(k)] += o.sd[std::size_t(k)];
            sdd[std::size_t(k)] += o.sdd[std::size_t(k)];
            n[std::size_t(k)] += o.n[std::size_t(k)];
        }
        return *this;
    }
};

void addFirstPassRows(const Pairs& p, bool simult, StarSums& acc, long long b, long long e) {
    for (long long i = b; i < e; ++i) {
        // Chunk indexes start at 0, table rows at 1.
        const int r = int(i) + 1;
        // Rows are skipped if any comparison star lacks a cell. This uses hasBoth, not usable, so
        // a present non-positive error does not skip the row.
        if (simult) {
            bool skip = false;
            for (int k = 1; k <= p.K && !skip; ++k)
                skip = p.comparison[std::size_t(k)] && !p.hasBoth(r, k);
            if (skip) continue;
        }
        // Without a usable main star no difference can be formed, so the row adds nothing.
        if (!p.usable(r, p.c)) continue;
        const Extended sc = p.sigma(r, p.c);
        for (int k = 1; k <= p.K; ++k) {
            if (!p.usable(r, k)) continue;
            const Extended sk = p.sigma(r, k);
            // For example, sc = 0.01 and sk = 0.02 give g = 1/(0.0001 + 0.0004) = 2000. For k = c,
            // d is 0, so D_c comes out 0.
            const Extended g = 1 / (sc * sc + sk * sk);
            const Extended d = p.x(r, k) - p.x(r, p.c);
            const std::size_t s = std::size_t(k);
            acc.sw[s] += g;
            acc.sd[s] += g * d;
            acc.sdd[s] += g * d * d;
            acc.n[s] += 1;
        }
    }
}

// The artificial star of one row: m* and S (S = 0: no comparison star).
struct RowStar {
    Extended m = 0;
    Extended S = 0;
};

// Example: two comparison stars, each with sigma 0.01 (g = 10000), and offsets x_k - xc - D_k of
// 0.02 and 0.04. Then T/S = 0.03 and m = xc + 0.03.
RowStar rowStar(const Pairs& p, const StarArray& D, int r) {
    // m* = x_c + delta; a missing x_c cancels from m*, so 0 stands in for it.
    const Extended xc = p.hasValue(r, p.c) ? p.x(r, p.c) : 0;
    Extended S = 0, T = 0;
    for (int k = 1; k <= p.K; ++k) {
        if (!p.comparison[std::size_t(k)] || !p.usable(r, k)) continue;
        const Extended sk = p.sigma(r, k);
        const Extended g = 1 / (sk * sk);
        S += g;
        T += g * (p.x(r, k) - xc - D[std::size_t(k)]);
    }
    RowStar out;
    out.S = S;
    // S = 0 marks a row with no usable comparison star; later passes drop it.
    out.m = S > 0 ? xc + T / S : 0;
    return out;
}

std::string headerText(const State& s, const std::string& fileName, int K) {
    const Table& t = s.table;
    std::string h = fileName + kCrLf;
    h += std::string(s.comp.simult ? kSimultaneousText : kAllDataText) + kCrLf;
    h += "number of stars=" + fmtI(K) + "  number of channels=" + fmtI(shownChannels(t)) + kCrLf;
    h += "number of times=" + fmtI(t.nRows) + kCrLf;
    h += "Main comparison =" + fmtI(s.red.compChan) +
         "  adopted magnitude=" + fmtE23(s.red.compMag) + kCrLf;
    h += std::string(" i x_mean    sigO[x_m] sigC[x_m]  sig_O[x]  sig_C[x] xm[i]-xm[m]  n type") +
         kCrLf;
    return h;
}

// The star lines of the report; D_k, SW_k and V_k are left in the arrays.
std::string starLines(State& s, const Pairs& p, const StarSums& sums, StarArray& D) {
    std::string text;
    for (int k = 1; k <= p.K; ++k) {
        const std::size_t i = std::size_t(k);
        const Extended sw = sums.sw[i];
        const long long nk = sums.n[i];
        // The factor is 1/sqrt(n-1), e.g. n = 5 gives 0.5. With one point or none it is 0, so the
        // scaled columns print 0.
        const Extended f = nk > 1 ? 1 / std::sqrt(Extended(nk - 1)) : 0;
        D[i] = sw > 0 ? sums.sd[i] / sw : 0;
        // V is the weighted variance of d about D_k, scaled by kScatterFactor and f squared. A
        // negative value from rounding is clipped to 0.
        Extended V = sw > 0 ? (sums.sdd[i] / sw - D[i] * D[i]) * kScatterFactor * f * f : 0;
        if (V < 0) V = 0;
        const Extended C = sw > 0 ? 1 / sw : 0;
        text += fmtI(k, 2);
        // The mean magnitude column is the offset from the main star plus the adopted magnitude.
        appendF(text, D[i] + s.red.compMag, 10, 6);
        appendF(text, std::sqrt(V) * f, 10, 6);
        appendF(text, std::sqrt(C) * f, 10, 6);
        appendF(text, std::sqrt(V), 10, 6);
        appendF(text, std::sqrt(C), 10, 6);
        appendF(text, D[i], 10, 6);
        text += ' ';
        text += fmtI(nk, 4);
        text += fmtI(p.comparison[i] ? 1 : 0, 2);
        text += kCrLf;
        // For each star, the odd channel of compWeight receives D_k, the even one the weight sum,
        // and starSigma's even channel receives V.
        s.red.compWeight[std::size_t(2 * k - 1)] = D[i];
        s.red.compWeight[std::size_t(2 * k)] = sw;
        s.red.starSigma[std::size_t(2 * k)] = V;
    }
    return text;
}

void formatReducedRows(const State& s, const Pairs& p, const std::vector<RowStar>& stars,
                       long long b, long long e, std::string& text) {
    const Extended compMag = s.red.compMag;
    for (long long i = b; i < e; ++i) {
        const int r = int(i) + 1;
        const RowStar& a = stars[std::size_t(r)];
        // The same S test as rewriteRows, so the file lists exactly the rows kept in the table.
        if (!(a.S > 0)) continue;
        LineFormatter line(text);
        line.F(p.t.obs(r, kTimeCol), 11, 5);
        line.ch(' ');
        for (int k = 1; k <= p.K; ++k) {
            const bool here = p.hasBoth(r, k);
            const Extended sk = p.sigma(r, k);
            // A star lacking either cell in this row prints zeros for both columns.
            line.F(here ? p.x(r, k) - a.m + compMag : 0, 10, 6);
            line.ch(' ');
            line.F(here ? std::sqrt(sk * sk + 1 / a.S) : 0, 10, 6);
            line.ch(' ');
        }
        line.F(a.m, 10, 6);
        line.ch(' ');
        line.F(1 / std::sqrt(a.S), 10, 6);
        line.ch(' ');
        line.F(a.S, 10, 6);
        line.crlf();
    }
}

// The kept rows move up into rows 1..u, in one pass; each takes its time,
// spare cell, the reduced pairs, the appended pair, and the channels after
// them as they were.
int rewriteRows(State& s, const Pairs& p, const std::vector<RowStar>& stars, bool append) {
    Table& t = s.table;
    const Extended compMag = s.red.compMag;
    const int K = p.K;
    // Channels past the reduced pairs, and past the appended pair, are copied unchanged. For
    // example, K = 3 with append reduces 1..6, fills 7 and 8, and copies from 9.
    const int firstMoved = append ? 2 * K + 3 : 2 * K + 1;
    const int lastMoved = std::min(t.lastChan, kMaxChannels);
    int u = 0;
    // Row u is never after row r. Each row is read before a later write can reach it, and the
    // copied columns start after every column written for row u.
    for (int r = 1; r <= t.nRows; ++r) {
        const RowStar& a = stars[std::size_t(r)];
        if (!(a.S > 0)) continue;
        ++u;
        t.obs(u, kSpareCol) = t.obs(r, kSpareCol);
        t.present(u, kSpareCol) = t.present(r, kSpareCol);
        t.obs(u, kTimeCol) = t.obs(r, kTimeCol);
        t.present(u, kTimeCol) = t.present(r, kTimeCol);
        for (int k = 1; k <= K; ++k) {
            const bool here = p.hasBoth(r, k);
            const Extended sk = p.sigma(r, k);
            // y and e are computed for every star but stored only when both cells are present.
            const Extended y = p.x(r, k) - a.m + compMag;
            const Extended e = std::sqrt(sk * sk + 1 / a.S);
            t.obs(u, 2 * k - 1) = here ? y : 0;
            t.obs(u, 2 * k) = here ? e : 0;
            t.present(u, 2 * k - 1) = t.present(u, 2 * k) = here ? 1 : 0;
        }
        if (append) {
            t.obs(u, 2 * K + 1) = a.m;
            t.obs(u, 2 * K + 2) = 1 / std::sqrt(a.S);
            t.present(u, 2 * K + 1) = t.present(u, 2 * K + 2) = 1;
        }
        for (int c = firstMoved; c <= lastMoved; ++c) {
            t.obs(u, c) = t.obs(r, c);
            t.present(u, c) = t.present(r, c);
        }
    }
    return u;
}

}  // namespace

Effects reduceErrorPairs(State& s, Reporter& rep) {
    Table& t = s.table;
    const int N = shownChannels(t);
    // K = N/2; with an odd N the last channel belongs to no pair.
    Pairs p{t, N / 2, s.red.compChan, {}};
    // Here compChan is a star number, not a channel number.
    if (p.c < 1 || p.c > p.K) {
        rep.message("Main comparison star " + std::to_string(p.c) + " is not one of the stars 1.." +
                    std::to_string(p.K) + " (channel pairs value, error)");
        return kNothing;
    }
    bool any = false;
    for (int k = 1; k <= p.K; ++k) {
        // A star is a comparison star only when both of its channels have chanUnmarked equal to 1.
        p.comparison[std::size_t(k)] =
            t.chanUnmarked[std::size_t(2 * k - 1)] == 1 && t.chanUnmarked[std::size_t(2 * k)] == 1;
        any = any || p.comparison[std::size_t(k)];
    }
    if (!any) {
        rep.message(kNoComparisonPairsText);
        return kNothing;
    }

    // A negative nRows counts as no rows.
    const long long n = std::max(t.nRows, 0);
    ProgressScope scope(rep, "Run m*(x,+-): rows", n);
    // This copy restores the weights if the run does not finish.
    const ReductionState before = s.red;
    // The arrays are cleared for channels 1..N before starLines fills them.
    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        s.red.compWeight[c] = s.red.starSigma[c] = s.red.meanCompErrByStar[c] = s.red.chanMean[c] =
            0;
    }

    const bool simult = s.comp.simult;
    const StarSums sums = sumInChunks<StarSums>(n, [&](StarSums& acc, long long b, long long e) {
        addFirstPassRows(p, simult, acc, b, e);
    });
    StarArray D{};
    const std::string fileName = nameWithSuffix(resultBase(s), "_stat2");
    SafeFile out(fileName);
    // starLines must run before the row pass, because it fills D, which rowStar reads.
    out.write(headerText(s, fileName, p.K) + starLines(s, p, sums, D));

    // Indexed by row, 1..n; slot 0 is unused.
    std::vector<RowStar> stars(std::size_t(n) + 1);
    parallelChunks(n, kRowChunk, [&](long long b, long long e) {
        for (long long i = b; i < e; ++i) stars[std::size_t(i) + 1] = rowStar(p, D, int(i) + 1);
    });
    // The run counts as done only when scope.step(0) returns false and every line was written.
    // Otherwise the file is not committed.
    const bool done = !scope.step(0) && writeLinesInParallel(
                                            out, n,
                                            [&](long long b, long long e, std::string& text) {
                                                formatReducedRows(s, p, stars, b, e, text);
                                            },
                                            &scope, 0);
    if (!done) {
        s.red = before;
        return kNothing;
    }
    out.commit();

    // The pair of m* and 1/sqrt(S) is appended only if channels 2K+1 and 2K+2 fit.
    const bool append = 2 * p.K + 2 <= kMaxChannels;
    // The undo values refer to rows that are about to move.
    t.undo.clear();
    t.nRows = rewriteRows(s, p, stars, append);
    // Dropped rows can leave the current row past the new end.
    if (t.curRow > t.nRows) t.curRow = t.nRows;
    if (append) {
        // The appended pair is marked, so a later run does not treat m* as a comparison star.
        t.chanUnmarked[std::size_t(2 * p.K + 1)] = 0;
        t.chanUnmarked[std::size_t(2 * p.K + 2)] = 0;
        t.nChan = 2 * p.K + 2;
        // lastChan keeps any channels copied beyond the new pair.
        t.lastChan = std::max(t.lastChan, t.nChan);
        setSpinMax(s, t.lastChan);
        s.view.spinValue = t.nChan;
    }
    return {true, true, true, true, false};
}

Effects run3Command(State& s, Reporter& rep, const ComparisonDialogRunner& dialog) {
    if (!reductionAllowed(s)) return kNothing;
    const ComparisonAsked asked = askComparison(s, rep, dialog);
    // Unless the dialog allows the run, its effects are returned without reducing.
    if (!asked.go) return asked.effects;
    Effects e = asked.effects;
    e |= reduceErrorPairs(s, rep);
    return e;
}

void toggleSimultaneous(State& s) {
    s.comp.simult = !s.comp.simult;
}

}  // namespace zyt
