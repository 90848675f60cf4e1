#include "reduction/ArtificialStar.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "core/CompleteRows.h"
#include "io/Format.h"
#include "io/ParallelLines.h"
#include "io/TextFile.h"
#include "reduction/ReductionCommon.h"
#include "reduction/ResultNames.h"
#include "reduction/RowSums.h"

namespace zyt {
namespace {

constexpr int kWeightRounds = 41;
// A work row keeps two scratch values after the channels.
constexpr int kMaxWeightChannels = kMaxChannels - 1;

using ChannelArray = std::array<Extended, kMaxChannels + 1>;

bool isComparison(const Table& t, int ch) {
    return t.chanUnmarked[std::size_t(ch)] == 1;
}

// Sums over the complete rows, accumulated per chunk and added in chunk
// order, so that the totals do not depend on how the threads ran.
struct MeanSums {
    ChannelArray x{};
    MeanSums& operator+=(const MeanSums& o) {
        for (std::size_t c = 0; c < x.size(); ++c) x[c] += o.x[c];
        return *this;
    }
};

// The sums of products of u = (b_1, ..., b_N, a_r), where a is a value
// centred on its channel's mean, r = compChan and b_j = a_j - a_r. What all
// stars of a frame share (transparency, airmass) cancels in the b before
// anything is squared, so the scatter of each star comes out of these sums
// without the loss of digits that sums of a(i,j) a(i,k) would suffer.
struct GramSums {
    int dim = 0;  // N + 1
    Extended k[kMaxChannels + 1][kMaxChannels + 1]{};
    ChannelArray sumB{};  // sum of b_j, index j
    GramSums& operator+=(const GramSums& o) {
        dim = std::max(dim, o.dim);
        for (int p = 0; p < dim; ++p)
            for (int q = p; q < dim; ++q) k[p][q] += o.k[p][q];
        for (std::size_t c = 0; c < sumB.size(); ++c) sumB[c] += o.sumB[c];
        return *this;
    }
    // x^T K x, with K symmetric from its upper triangle. A result below the
    // rounding noise of its terms is 0: an exactly zero scatter stays zero.
    Extended form(const Extended* x) const {
        Extended sum = 0, scale = 0;
        for (int p = 0; p < dim; ++p) {
            if (x[p] == 0) continue;
            scale += std::fabs(x[p]) * std::sqrt(std::max(k[p][p], Extended(0)));
            for (int q = 0; q < dim; ++q) {
                const Extended kpq = p <= q ? k[p][q] : k[q][p];
                sum += x[p] * x[q] * kpq;
            }
        }
        return sum <= 64 * LDBL_EPSILON * scale * scale ? 0 : sum;
    }
};

// Sum of x[i] y[i], i < n, in Extended with four running sums.
Extended dot(const double* x, const double* y, int n) {
    Extended s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += Extended(x[i]) * y[i];
        s1 += Extended(x[i + 1]) * y[i + 1];
        s2 += Extended(x[i + 2]) * y[i + 2];
        s3 += Extended(x[i + 3]) * y[i + 3];
    }
    for (; i < n; ++i) s0 += Extended(x[i]) * y[i];
    return (s0 + s1) + (s2 + s3);
}

// Adds complete rows [b, e) to the sums, a block of rows at a time: the
// block's u go into columns (a u is a difference of two magnitudes of one
// frame, kept to 16 digits), whose products are then summed in Extended.
void addGramRows(const Table& t, const std::vector<int>& rows, const ChannelArray& mean, int N,
                 int comp, GramSums& acc, long long b, long long e) {
    constexpr int kBlock = 256;
    double u[kMaxChannels + 1][kBlock];
    Extended ar[kBlock];
    acc.dim = N + 1;
    const Extended* colR = t.cells.column(comp);
    const Extended meanR = mean[std::size_t(comp)];
    for (long long i0 = b; i0 < e; i0 += kBlock) {
        const int len = int(std::min<long long>(kBlock, e - i0));
        const int* rowAt = rows.data() + i0;
        for (int i = 0; i < len; ++i) {
            ar[i] = colR[rowAt[i]] - meanR;
            u[N][i] = double(ar[i]);
        }
        for (int ch = 1; ch <= N; ++ch) {
            const Extended* col = t.cells.column(ch);
            const Extended m = mean[std::size_t(ch)];
            Extended sum = 0;
            for (int i = 0; i < len; ++i) {
                const Extended d = (col[rowAt[i]] - m) - ar[i];
                sum += d;
                u[ch - 1][i] = double(d);
            }
            acc.sumB[std::size_t(ch)] += sum;
        }
        for (int p = 0; p <= N; ++p)
            for (int q = p; q <= N; ++q) acc.k[p][q] += dot(u[p], u[q], len);
    }
}

// What the weight determination found before it is stored.
struct WeightWork {
    int n = 0;  // complete rows
    int nComp = 0;
    ChannelArray mean{};
    ChannelArray weight{};        // compWeight after the rounds, normalised
    ChannelArray lastW{};         // w(ch) of the last round: the m(i) of "_lc"
    bool lastNormalised = false;  // the last round's w sum to 1
    ChannelArray sigma{};
    ChannelArray errByStar{};
    Extended meanCompSigma = 0;
    GramSums gram;
};

// Step 7: the rounds of the iteration on the sums of the complete rows.
void iterateWeights(const Table& t, int N, WeightWork& w) {
    const Extended n = w.n;
    ChannelArray cw{};
    for (int ch = 1; ch <= N; ++ch) cw[std::size_t(ch)] = isComparison(t, ch) ? 1 : 0;
    Extended x[kMaxChannels + 1];
    ChannelArray S{};
    for (int round = 1; round <= kWeightRounds; ++round) {
        Extended W = 0;
        for (int ch = 1; ch <= N; ++ch)
            if (isComparison(t, ch)) W += cw[std::size_t(ch)];
        const bool normalised = W > 0;
        ChannelArray wr{};
        Extended sumW = 0;
        for (int ch = 1; ch <= N; ++ch) {
            wr[std::size_t(ch)] = normalised ? cw[std::size_t(ch)] / W : 1;
            sumW += wr[std::size_t(ch)];
        }
        // S(ch) = sum (a_ch - m)^2 with a_ch - m = b_ch - sum w_j b_j +
        // (1 - sum w) a_r; the last term is zero when the weights sum to 1.
        for (int ch = 1; ch <= N; ++ch) {
            for (int j = 1; j <= N; ++j) x[j - 1] = (j == ch ? 1 : 0) - wr[std::size_t(j)];
            x[N] = normalised ? 0 : 1 - sumW;
            S[std::size_t(ch)] = w.gram.form(x);
        }
        Extended V = 0;
        if (normalised) {
            // With weights summing to 1, sum_i v(i) = sum_ch w(ch) S(ch).
            for (int ch = 1; ch <= N; ++ch) V += wr[std::size_t(ch)] * S[std::size_t(ch)];
        } else {
            // v(i) = sum a_j^2 - m^2 with a_j = b_j + a_r, m = sum w_j a_j.
            for (int j = 1; j <= N; ++j) {
                std::fill(x, x + N + 1, Extended(0));
                x[j - 1] = 1;
                x[N] = 1;
                V += wr[std::size_t(j)] * w.gram.form(x);
            }
            for (int j = 1; j <= N; ++j) x[j - 1] = wr[std::size_t(j)];
            x[N] = sumW;
            V -= w.gram.form(x);
        }
        if (V < 0) V = 0;

        ChannelArray next{};
        for (int ch = 1; ch <= N; ++ch) {
            const std::size_t c = std::size_t(ch);
            const Extended wc = wr[c];
            const Extended perRow = S[c] / n;
            w.errByStar[c] =
                wc > 0 && wc < 1 ? std::sqrt(perRow / (1 / wc - 1)) : std::sqrt(perRow);
            w.sigma[c] = wc < 1 ? std::sqrt(perRow / (1 - wc)) : 0;
            next[c] = isComparison(t, ch) && w.sigma[c] > 0 ? 1 / (w.sigma[c] * w.sigma[c]) : 0;
        }
        w.meanCompSigma =
            w.nComp >= 2 ? std::sqrt(V / n) / std::sqrt(Extended(w.nComp - 1)) : Extended(0);
        cw = next;
        w.lastW = wr;
        w.lastNormalised = normalised;
    }
    w.weight = cw;
}

// One line of "_lc" per complete row: each channel minus the artificial
// star on the comparison star's scale, m(i), and the artificial star's
// error in that row. That error is the row's own scatter of the comparison
// stars turned into the error of their weighted mean,
//     e(i) = sqrt(v(i) / (nCompStars - 1)),   v(i) = sum w (a - m)^2,
// whose square averaged over the rows is meanCompSigma^2 (0 with fewer
// than two comparison stars).
void formatLcRows(const Table& t, const std::vector<int>& rows, const WeightWork& w, int N,
                  int comp, Extended compMag, long long begin, long long end, std::string& text) {
    const Extended shift = compMag - w.mean[std::size_t(comp)];
    Extended a[kMaxChannels + 1];
    for (long long i = begin; i < end; ++i) {
        const int r = rows[std::size_t(i)];
        Extended m = 0;
        for (int ch = 1; ch <= N; ++ch) {
            a[ch] = t.obs(r, ch) - w.mean[std::size_t(ch)];
            m += w.lastW[std::size_t(ch)] * a[ch];
        }
        Extended v = 0;
        if (w.lastNormalised) {
            for (int ch = 1; ch <= N; ++ch)
                v += w.lastW[std::size_t(ch)] * (a[ch] - m) * (a[ch] - m);
        } else {
            for (int ch = 1; ch <= N; ++ch) v += a[ch] * a[ch];
            v -= m * m;
        }
        const Extended err = w.nComp >= 2 && v > 0 ? std::sqrt(v / Extended(w.nComp - 1)) : 0;
        LineFormatter line(text);
        line.F(t.obs(r, kTimeCol), 11, 5);
        for (int ch = 1; ch <= N; ++ch) line.F(a[ch] - m + w.mean[std::size_t(ch)] + shift, 8, 4);
        line.F(m, 8, 4);
        line.F(err, 8, 4);
        line.crlf();
    }
}

// "_stat": per channel the differences to the comparison star over the
// complete rows: mean on the comparison star's scale, scatter, its error.
std::string statText(const WeightWork& w, int N, int comp, Extended compMag) {
    std::string text;
    const Extended n = w.n;
    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        const Extended dMean = w.gram.sumB[c] / n;
        const Extended sumSq = w.gram.k[ch - 1][ch - 1];
        Extended var = w.n > 1 ? (sumSq - n * dMean * dMean) / (n - 1) : 0;
        if (var < 0) var = 0;
        const Extended sd = std::sqrt(var);
        text += fmtI(ch);
        text += ' ';
        appendF(text, dMean + w.mean[c] - w.mean[std::size_t(comp)] + compMag, 11, 5);
        appendF(text, sd, 11, 5);
        appendF(text, sd / std::sqrt(n), 11, 5);
        text += kCrLf;
    }
    return text;
}

}  // namespace

WeightStatus determineWeights(State& s, Reporter& rep) {
    Table& t = s.table;
    ReductionState& red = s.red;
    const int N = shownChannels(t);
    if (N > kMaxWeightChannels) {
        rep.message("The weight determination takes at most " + std::to_string(kMaxWeightChannels) +
                    " channels; " + std::to_string(N) + " are shown");
        return WeightStatus::TooManyChannels;
    }
    const std::vector<int> rows = completeRows(t);
    if (rows.empty()) {
        rep.message(kNoCompleteRowsText);
        return WeightStatus::NoCompleteRows;
    }
    if (red.compChan < 1) {
        red.compChan = 2;
        red.compMag = 0;
    }
    const int comp = red.compChan;
    std::string why;
    if (!comparisonIsShown(s, &why)) {
        rep.message(why);
        return WeightStatus::BadComparison;
    }

    const long long n = (long long)rows.size();
    // The progress counts the rows of "_lc" written; the passes before it are
    // short and only look for a cancel.
    ProgressScope scope(rep, "Weight determination: rows", n);
    WeightWork w;
    w.n = int(n);
    // Step 3: the means of the complete rows.
    const MeanSums sums = sumInChunks<MeanSums>(n, [&](MeanSums& acc, long long b, long long e) {
        for (int ch = 1; ch <= N; ++ch) {
            const Extended* col = t.cells.column(ch);
            Extended sum = 0;
            for (long long i = b; i < e; ++i) sum += col[rows[std::size_t(i)]];
            acc.x[std::size_t(ch)] += sum;
        }
    });
    for (int ch = 1; ch <= N; ++ch) w.mean[std::size_t(ch)] = sums.x[std::size_t(ch)] / Extended(n);
    if (scope.step(0)) return WeightStatus::Cancelled;

    // Step 4: the comparison channels.
    for (int ch = 1; ch <= N; ++ch) w.nComp += isComparison(t, ch) ? 1 : 0;
    if (w.nComp == 1) {
        for (int ch = 1; ch <= N; ++ch) {
            const std::size_t c = std::size_t(ch);
            red.chanMean[c] = w.mean[c];
            red.compWeight[c] = isComparison(t, ch) ? 1 : 0;
        }
        red.nCompleteRows = int(n);
        s.comp.nCompStars = 1;
        red.meanCompSigma = 0;
        rep.message(kSingleComparisonText);
        return WeightStatus::SingleComparison;
    }

    // The sums of products of the centred values, relative to the comparison star.
    w.gram = sumInChunks<GramSums>(n, [&](GramSums& acc, long long b, long long e) {
        addGramRows(t, rows, w.mean, N, comp, acc, b, e);
    });
    w.gram.dim = N + 1;
    if (scope.step(0)) return WeightStatus::Cancelled;

    iterateWeights(t, N, w);

    // Step 8: the final weights.
    Extended W = 0;
    for (int ch = 1; ch <= N; ++ch)
        if (isComparison(t, ch)) W += w.weight[std::size_t(ch)];
    if (w.nComp >= 2 && !(W > 0)) {
        rep.message(kNoScatterText);
        return WeightStatus::NoScatter;
    }
    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        w.weight[c] = isComparison(t, ch) && W > 0 ? w.weight[c] / W : 0;
    }

    // Steps 10 and 11: the files, complete before either replaces its namesake.
    const std::string base = resultBase(s);
    SafeFile lc(nameWithSuffix(base, "_lc"));
    SafeFile stat(nameWithSuffix(base, "_stat"));
    const Extended compMag = red.compMag;
    if (!writeLinesInParallel(
            lc, n,
            [&](long long b, long long e, std::string& text) {
                formatLcRows(t, rows, w, N, comp, compMag, b, e, text);
            },
            &scope, 0))
        return WeightStatus::Cancelled;
    stat.write(statText(w, N, comp, compMag));
    commitAll({&lc, &stat});

    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        red.chanMean[c] = w.mean[c];
        red.compWeight[c] = w.weight[c];
        red.starSigma[c] = w.sigma[c];
        red.meanCompErrByStar[c] = w.errByStar[c];
    }
    for (int ch = 1; ch <= N; ++ch)
        red.starMag[std::size_t(ch)] =
            red.chanMean[std::size_t(ch)] - red.chanMean[std::size_t(comp)] + red.compMag;
    red.meanCompSigma = w.meanCompSigma;
    red.nCompleteRows = int(n);
    s.comp.nCompStars = w.nComp;
    return WeightStatus::Done;
}

void reportWeightTable(const State& s, Reporter& rep) {
    const ReductionState& red = s.red;
    const int N = shownChannels(s.table);
    rep.memo("Weights of the artificial comparison star: " + std::to_string(red.nCompleteRows) +
             " complete rows, " + std::to_string(s.comp.nCompStars) + " comparison stars");
    rep.memo(" ch  comp    weight  starSigma    starMag  errByStar");
    for (int ch = 1; ch <= N; ++ch) {
        const std::size_t c = std::size_t(ch);
        std::string line = fmtI(ch, 3);
        line += isComparison(s.table, ch) ? "   yes" : "    no";
        appendF(line, red.compWeight[c], 10, 6);
        appendF(line, red.starSigma[c], 11, 6);
        appendF(line, red.starMag[c], 11, 5);
        appendF(line, red.meanCompErrByStar[c], 11, 6);
        rep.memo(line);
    }
    rep.memo("meanCompSigma=" + fmtF(red.meanCompSigma, 0, 6));
}

void weightDeterminationCommand(State& s, Reporter& rep) {
    if (determineWeights(s, rep) != WeightStatus::Done) return;
    s.comp.weightsChecked = true;
    reportWeightTable(s, rep);
}

}  // namespace zyt
