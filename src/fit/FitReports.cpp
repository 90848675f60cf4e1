/*
 * Formats the current least-squares fit into the coefficient report and writes the two
 * approximation tables. koefInfoText lists coefficients with sigmas, the extremum times of each
 * harmonic and the fit statistics, all read from slot 1 of s.fitResult. writeApproximation
 * evaluates the fit of each fitted channel on a regular time grid, and writeOriginalApproximation
 * evaluates it at each data row. Each entry point first refreshes nParams from the model, and each
 * file goes through SafeFile and is committed at the end.
 */
#include "fit/FitReports.h"

#include <algorithm>
#include <cmath>

#include "fit/LeastSquares.h"
#include "fit/TimeStandard.h"
#include "io/Format.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string F(Extended x, int w, int d) {
    return fmtF(x, w, d);
}
std::string I(long long v) {
    return fmtI(v);
}

struct PeriodTerm {
    Extended omega;
    int degree;
};

// One harmonic line: the extremum times, amplitude and their errors of
// s*sin(j*w*(t-T_mean)) + c*cos(j*w*(t-T_mean)); k is the sine's index.
std::string harmonicLine(const FitResult& r, Extended tMean, Extended omega, int j, int k) {
    const Extended s = r.fitCoef[std::size_t(k)][1];
    const Extended c = r.fitCoef[std::size_t(k + 1)][1];
    const FitResult::Mat& a = r.normMat[1];
    const Extended a11 = a[std::size_t(k)][std::size_t(k)];
    const Extended a12 = a[std::size_t(k)][std::size_t(k + 1)];
    const Extended a22 = a[std::size_t(k + 1)][std::size_t(k + 1)];
    const Extended s0 = r.fitSigma0;
    // s sin x + c cos x equals amp cos(x - atan2(s, c)), so the maximum lies at phase psi =
    // atan2(s, c) / 2pi in cycles. Solving j omega (t - T_mean) = 2pi psi gives tMax.
    Extended psi = std::atan2(s, c) / kTwoPi;
    if (psi < -0.5L) psi += 1;
    if (psi > 0.5L) psi -= 1;
    const Extended tMax = kTwoPi * psi / omega / j + tMean;
    // The minimum lies half a cycle from the maximum, shifted toward zero to stay within
    // -0.5..0.5. For example, psi 0.3 becomes -0.2 and psi -0.1 becomes 0.4.
    if (psi > 0)
        psi -= 0.5L;
    else
        psi += 0.5L;
    const Extended tMin = kTwoPi * psi / omega / j + tMean;
    const Extended amp = std::sqrt(s * s + c * c);
    // First-order propagation through the inverse normal matrix: the phase error is scaled by
    // 1/amp^2 and turned into time by dividing by j omega. The amplitude error below uses the
    // gradient (s, c)/amp.
    const Extended sT =
        s0 * std::sqrt(c * c * a11 - 2 * s * c * a12 + s * s * a22) / (amp * amp) / omega / j;
    const Extended sA = s0 * std::sqrt(s * s * a11 + 2 * s * c * a12 + c * c * a22) / amp;
    return "T_Maxm=" + F(tMax, 11, 5) + "  T_minm=" + F(tMin, 11, 5) + " +- " + F(sT, 7, 5) +
           "  Ampl=" + F(amp, 7, 5) + " +- " + F(sA, 7, 5) + " rr/rs=" + F(amp / sA, 4, 2) +
           " Period=" + F(kTwoPi / omega, 15, 10) + " j=" + I(j);
}

}  // namespace

std::string koefInfoText(State& s) {
    const FitModel& M = s.fit;
    FitResult& R = s.fitResult;
    R.nParams = fitParamCount(M);
    const int p = M.polyDeg;
    const Extended tMean = R.chanTMean[1];
    auto C = [&](int k) { return R.fitCoef[std::size_t(k)][1]; };
    auto SC = [&](int k) { return R.fitCoefSigma[std::size_t(k)][1]; };

    std::string t;
    auto line = [&](const std::string& text) { t += text + kCrLf; };
    line("      C           sigma C           function              C/(sigma C) " +
         timeStandardNote(s.timing.standard));
    int lines = 0;
    // Polynomial coefficients occupy indices 1..p+1. The constant C1 gets 16 blanks in place of
    // the "(t-T_mean)^n" text, so the columns stay aligned.
    for (int k = 1; k <= p + 1; ++k, ++lines) {
        std::string l = F(C(k), 20, 17) + " (+/-" + F(SC(k), 20, 17) + ")";
        l += k == 1 ? std::string(16, ' ') : " * (t-T_mean)^" + I(k - 1) + " ";
        line(l + " " + F(C(k) / SC(k), 23, 3));
    }
    const PeriodTerm periods[3] = {
        {M.fitOmega1, M.trigDeg1}, {M.fitOmega2, M.trigDeg2}, {M.fitOmega3, M.trigDeg3}};
    // Trigonometric coefficients follow the polynomial from index p+2. Each harmonic takes a sine
    // and a cosine slot, or a single cosine slot in symmetric mode.
    int k = p + 2;
    for (int pi = 0; pi < 3; ++pi) {
        const Extended omega = periods[pi].omega;
        for (int j = 1; j <= periods[pi].degree; ++j) {
            const std::string arg = F(Extended(j) * omega, 11, 9) + "*(t-T_mean) )";
            if (M.fitSymmetric) {
                // One cosine parameter per harmonic in symmetric mode.
                std::string l = F(C(k), 12, 9) + " (+/-" + F(SC(k), 11, 9) + ") * cos(";
                // In symmetric mode the first period's argument is written as a phase multiple,
                // and the other periods use omega times (t-T_mean).
                l += pi == 0 ? I(j) + "*2*pi*Phase )" : arg;
                line(l + F(C(k) / SC(k), 10, 3));
                ++k;
                ++lines;
                continue;
            }
            const int sigDecimals = pi == 0 ? 6 : 9;
            std::string sn = F(C(k), 12, 9) + " (+/-" + F(SC(k), 11, sigDecimals) + ") * sin(" +
                             arg + F(C(k) / SC(k), 10, 3);
            if (pi == 0) {
                // Only the first period gets this extra column: sigma_0 times the square root of
                // the sine's diagonal normal-matrix entry.
                const Extended akk = R.normMat[1][std::size_t(k)][std::size_t(k)];
                sn += F(R.fitSigma0 * std::sqrt(akk), 11, 6);
            }
            line(sn);
            line(F(C(k + 1), 12, 9) + " (+/-" + F(SC(k + 1), 11, sigDecimals) + ") * cos(" + arg +
                 F(C(k + 1) / SC(k + 1), 10, 3));
            k += 2;
            lines += 2;
        }
    }
    line("  T_mean  =" + F(tMean, 10, 5));
    if (!M.fitSymmetric) {
        // kk steps through the same sine indices as k did above, two per harmonic, so each
        // harmonic line reads its own sine/cosine pair.
        int kk = p + 2;
        for (int pi = 0; pi < 3; ++pi)
            for (int j = 1; j <= periods[pi].degree; ++j, kk += 2)
                line(harmonicLine(R, tMean, periods[pi].omega, j, kk));
    }
    line("number of data points  nse=" + I(R.fitNHalf) + "   ns=" + I(s.table.nRows) +
         "   ns2=" + I(R.fitNUsed));
    // In symmetric mode the number of printed coefficient lines equals the parameter count,
    // because each printed line is one parameter.
    const int j1 = M.fitSymmetric ? lines : fitParamCountFull(M);
    line("number of parameters j1=" + I(j1));
    line("unit weight error   sigma_0=" + F(R.fitSigma0, 10, 9));
    line("r.m.s. deviations of data from the fit  sigma_0w=" + F(R.fitSigma0w, 10, 9));
    line("r.m.s. accuracy  sigma_0weight=" + F(R.fitSigmaW, 10, 9));
    line("weighted r.m.s. accuracy of the fit at arguments of signal  sigma[x_c]=" +
         F(R.fitSigmaXc, 10, 9));
    if (M.fitUseSigma)
        line("Chi^2[" + I(R.fitNHalf - j1) + "]=" + F(R.fitSumSq, 10, 9));
    else
        line("Sum(O-C)^2=" + F(R.fitSumSq, 10, 9));
    return t;
}

void writeKoefInfo(State& s, const std::string& fileName) {
    const std::string text = koefInfoText(s);
    SafeFile out(fileName);
    out.write(text);
    out.commit();
}

ApproxGrid approximationGrid(const State& s) {
    const Table& t = s.table;
    ApproxGrid g;
    // The default grid has 3*nRows steps and therefore 3*nRows + 1 points, from the first row's
    // time to the last. For example, 100 rows at times 0..30 give 301 points at step 0.1.
    g.n = 3 * t.nRows;
    if (t.nRows >= 1) {
        g.tStart = t.obs(1, kTimeCol);
        g.step = g.n > 0 ? (t.obs(t.nRows, kTimeCol) - g.tStart) / g.n : 0;
    }
    // The phase views replace the time grid. phase02 gives 201 points over 0..2 at step 0.01. The
    // approximation-05151 option or the phase curve gives 401 points over -0.5..1.5 at step 0.005,
    // and it wins when both apply.
    if (s.view.phase02) g = {200, 0, 0.01L};
    if (s.fit.saveapproximation05151 || s.menu.fasecur1) g = {400, -0.5L, 0.005L};
    return g;
}

namespace {

int channelsOfFit(const State& s) {
    return s.fit.fitAllChannels ? std::min(s.table.nChan, kMaxFitSlots) : 1;
}

// v, v+s, v-s, v+2s, v-2s in F(14,7).
void appendBand(std::string& out, Extended v, Extended sg) {
    appendF(out, v, 14, 7);
    appendF(out, v + sg, 14, 7);
    appendF(out, v - sg, 14, 7);
    appendF(out, v + 2 * sg, 14, 7);
    appendF(out, v - 2 * sg, 14, 7);
}

}  // namespace

void writeApproximation(State& s, const std::string& fileName) {
    s.fitResult.nParams = fitParamCount(s.fit);
    const ApproxGrid g = approximationGrid(s);
    const int chans = channelsOfFit(s);
    SafeFile out(fileName);
    std::string buf;
    Extended X[kMaxFitParams + 1];
    // The loop bound is inclusive, so the grid's last time is written too.
    for (int i = 0; i <= g.n; ++i) {
        const Extended t = g.tStart + i * g.step;
        for (int ch = 1; ch <= chans; ++ch) {
            const Extended v = fittedValue(s, ch, t, X);
            const Extended sg = fitAccuracyFromBasis(s.fitResult, ch, X);
            // The time is written once per line, before channel 1. Each channel then adds five
            // band columns and its sigma.
            if (ch == 1) appendF(buf, t, 14, 5);
            appendBand(buf, v, sg);
            appendF(buf, sg, 14, 7);
        }
        buf += kCrLf;
        out.flushIfLarge(buf);
    }
    out.write(buf);
    out.commit();
}

void writeOriginalApproximation(State& s, const std::string& fileName) {
    s.fitResult.nParams = fitParamCount(s.fit);
    const Table& tb = s.table;
    const int chans = channelsOfFit(s);
    SafeFile out(fileName);
    std::string buf;
    Extended X[kMaxFitParams + 1];
    for (int r = 1; r <= tb.nRows; ++r) {
        const Extended t = tb.obs(r, kTimeCol);
        // A row without a channel-1 value still gets an empty line, so the file keeps one line per
        // data row.
        if (tb.present(r, 1)) {
            for (int ch = 1; ch <= chans; ++ch) {
                const Extended v = fittedValue(s, ch, t, X);
                const Extended sg = fitAccuracyFromBasis(s.fitResult, ch, X);
                if (ch == 1) appendF(buf, t, 14, 5);
                appendF(buf, tb.obs(r, ch), 14, 7);
                appendBand(buf, v, sg);
            }
        }
        buf += kCrLf;
        out.flushIfLarge(buf);
    }
    out.write(buf);
    out.commit();
}

}  // namespace zyt
