/*
 * Runs the three-star check on a six-channel table. For each pair of value and error channels,
 * threeStarCheck sums weighted moments over the rows with all six cells present and non-zero. It
 * turns those sums into per-pair statistics and writes a report and a combined light curve through
 * two SafeFiles. run2Command guards it with the channel count, the reduction precondition and the
 * comparison dialog. Per-pair arrays are indexed 1 to 3; element 0 is unused.
 */
#include "reduction/ThreeStarCheck.h"

#include <array>
#include <cmath>

#include "io/Format.h"
#include "io/TextFile.h"
#include "reduction/ArtificialStar.h"
#include "reduction/ReductionCommon.h"
#include "reduction/ResultNames.h"

namespace zyt {
namespace {

// The sums of one pair over the used rows, in double precision.
struct PairSums {
    double w = 0;     // sum 1/sigma^2
    double wd = 0;    // sum d/sigma^2
    double wdd = 0;   // sum d^2/sigma^2
    double sig2 = 0;  // sum sigma^2
};

struct PairStats {
    Extended M = 0, P = 0, C = 0, H = 0;
};

bool sixValues(const Table& t, int r) {
    // Requiring non-zero cells keeps every error non-zero, so each weight 1/sigma^2 in the sums
    // stays finite.
    for (int ch = 1; ch <= 6; ++ch)
        if (!t.present(r, ch) || t.obs(r, ch) == 0) return false;
    return true;
}

Extended signedRoot(Extended x) {
    return x < 0 ? -std::sqrt(-x) : std::sqrt(x);
}

// sqrt(x) as F(10,6), or "undefined" where there is no real root.
std::string rootOrUndefined(Extended x) {
    if (!(x >= 0) || !std::isfinite(x)) return "undefined";
    return fmtF(std::sqrt(x), 10, 6);
}

// The single stars' shares of the pair quantities Q1, Q2, Q3: V, C1, C2.
std::array<Extended, 4> starShares(Extended q1, Extended q2, Extended q3) {
    // The shares solve V + C1 = Q1, V + C2 = Q2, C1 + C2 = Q3. Example: Q1 = 0.5, Q2 = 0.4, Q3 =
    // 0.3 give V 0.3, C1 0.2, C2 0.1.
    return {0, (q1 + q2 - q3) / 2, (q1 - q2 + q3) / 2, (-q1 + q2 + q3) / 2};
}

std::string reportText(const std::string& name, long long n, const std::array<PairStats, 4>& st,
                       Extended compMag) {
    const std::array<Extended, 4> E = starShares(st[1].C, st[2].C, st[3].C);
    const std::array<Extended, 4> F = starShares(st[1].H, st[2].H, st[3].H);
    std::string r = name + kCrLf;
    r += "number of non-zero obs=" + fmtI(n) + kCrLf;
    r += std::string(
             "k difference +-        s(dif,O)  s^2(dif)  s(dif)    s1(dif)   s(star)   s1(star)") +
         kCrLf;
    for (int k = 1; k <= 3; ++k) {
        const PairStats& p = st[std::size_t(k)];
        r += fmtI(k);
        appendF(r, p.M, 10, 6);
        appendF(r, p.P, 10, 6);
        appendF(r, std::sqrt(Extended(n)) * p.P, 10, 6);
        appendF(r, p.C, 10, 6);
        appendF(r, std::sqrt(p.C), 10, 6);
        appendF(r, std::sqrt(p.H), 10, 6);
        appendF(r, signedRoot(E[std::size_t(k)]), 10, 6);
        appendF(r, signedRoot(F[std::size_t(k)]), 10, 6);
        r += kCrLf;
    }
    // For exact mean differences this sum cancels to zero, so its size shows how far the three
    // series disagree.
    r += "(V-C1)-(V-C2)+(C1-C2)=" + fmtF(st[1].M - st[2].M + st[3].M, 10, 6) +
         "   must be close to zero within errors" + kCrLf;
    // G = 1/(1/F2 + 1/F3). With F2 = F3 = 0.02 it is 0.01, half of either share.
    const Extended G = 1 / (1 / F[2] + 1 / F[3]);
    r += "Estimated error for corrected V-C_1=" + rootOrUndefined(G + F[1]) + kCrLf;
    r += "Estimated error for corrected   C_1=" + rootOrUndefined(G) + kCrLf;
    // <Var> adds compMag, the magnitude of C1, to the mean V-C1. <C2> below subtracts the mean
    // C1-C2 from it.
    r += "<Var>=" + fmtF(compMag + st[1].M, 10, 6) + " +- " + fmtF(st[1].P, 8, 6) + kCrLf;
    r += "<C1>=" + fmtF(compMag, 10, 6) + " +-  0    (Default comparison)" + kCrLf;
    r += "<C2>=" + fmtF(compMag - st[3].M, 10, 6) + " +- " + fmtF(st[3].P, 8, 6) +
         "  (check star)" + kCrLf;
    return r;
}

// One line per row with V-C1 or V-C2 (each with its error present).
std::string lightCurveText(const Table& t, Extended M3, Extended compMag) {
    std::string text;
    for (int r = 1; r <= t.nRows; ++r) {
        // Unlike the statistics, the curve takes rows with only one pair present and rows holding
        // zero values.
        const bool one = t.present(r, 1) && t.present(r, 2);
        const bool two = t.present(r, 3) && t.present(r, 4);
        if (!one && !two) continue;
        const Extended x1 = t.obs(r, 1), s1 = t.obs(r, 2);
        // Subtracting the mean C1-C2 turns V-C2 into an estimate of V-C1, so both pairs are
        // averaged on one scale.
        const Extended x2 = t.obs(r, 3) - M3, s2 = t.obs(r, 4);
        Extended mag, err;
        if (one && two) {
            const Extended w1 = 1 / (s1 * s1), w2 = 1 / (s2 * s2);
            const Extended W = w1 + w2;
            mag = (x1 * w1 + x2 * w2) / W + compMag;
            // Example: x1 = 0.50 with s1 = 0.01 and x2 = 0.52 with s2 = 0.02 give weights 10000
            // and 2500. That yields 0.504 before compMag and an error of 1/sqrt(12500) = 0.0089.
            err = 1 / std::sqrt(W);
        } else if (one) {
            mag = x1 + compMag;
            err = s1;
        } else {
            mag = x2 + compMag;
            err = s2;
        }
        // A zero error, given directly or produced through an infinite weight when s is 0, drops
        // the row.
        if (err == 0) continue;
        appendF(text, t.obs(r, kTimeCol), 11, 5);
        text += ' ';
        appendF(text, mag, 8, 5);
        text += ' ';
        appendF(text, err, 8, 5);
        text += kCrLf;
    }
    return text;
}

}  // namespace

bool threeStarCheck(State& s, Reporter& rep) {
    const Table& t = s.table;
    std::array<PairSums, 4> sums{};
    long long n = 0;
    for (int r = 1; r <= t.nRows; ++r) {
        if (!sixValues(t, r)) continue;
        ++n;
        for (int k = 1; k <= 3; ++k) {
            const double d = double(t.obs(r, 2 * k - 1));
            const double sg = double(t.obs(r, 2 * k));
            const double g = 1 / (sg * sg);
            PairSums& p = sums[std::size_t(k)];
            p.w += g;
            p.wd += d * g;
            p.wdd += d * d * g;
            p.sig2 += sg * sg;
        }
    }
    if (n == 0) {
        rep.message(kNoSixValuesText);
        return false;
    }
    std::array<PairStats, 4> st{};
    for (int k = 1; k <= 3; ++k) {
        const PairSums& p = sums[std::size_t(k)];
        PairStats& q = st[std::size_t(k)];
        q.M = p.wd / p.w;
        Extended v = p.wdd / p.w - q.M * q.M;
        if (v < 0) v = 0;  // rounding of an exact zero scatter
        q.C = p.sig2 / double(n);
        // C is the plain mean of sigma^2 and H = n/W its harmonic mean, so H is never above C. The
        // scatter v is scaled by H in P.
        q.H = double(n) / p.w;
        q.P = std::sqrt(v / q.H / 1000000);
    }

    const std::string reportName = nameWithoutExtension(t.dataFileName, "_Run2.txt");
    const std::string curveName = nameWithoutExtension(t.dataFileName, "_.dat");
    SafeFile report(reportName);
    SafeFile curve(curveName);
    report.write(reportText(reportName, n, st, s.red.compMag));
    curve.write(lightCurveText(t, st[3].M, s.red.compMag));
    // Both texts are written before either file is committed.
    commitAll({&report, &curve});
    rep.message("Resulting light curve (t, mag, +-)\nwas wriiten to a separate file \n" +
                curveName);
    return true;
}

Effects run2Command(State& s, Reporter& rep, const ComparisonDialogRunner& dialog) {
    if (s.table.nChan < 6) {
        rep.message(kNeedSixColumnsText);
        return kNothing;
    }
    if (!reductionAllowed(s)) return kNothing;
    const ComparisonAsked asked = askComparison(s, rep, dialog);
    // The dialog's effects are returned whether or not the check found a usable row.
    if (asked.go) threeStarCheck(s, rep);
    return asked.effects;
}

}  // namespace zyt
