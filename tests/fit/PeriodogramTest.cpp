#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <tuple>

#include "core/Errors.h"
#include "fit/FitFixture.h"
#include "fit/LeastSquares.h"
#include "fit/Periodogram.h"
#include "fit/PeriodogramKernel.h"
#include "io/Format.h"
#include "support/ErrorOf.h"
#include "support/InFolder.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// Runs in a fresh working folder, where the tables are written.
using test::InFolder;

using test::errorOf;

std::vector<std::vector<Extended>> numbersOf(const std::string& text) {
    std::vector<std::vector<Extended>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<Extended> row;
        const char* p = line.c_str();
        char* end;
        for (Extended v = std::strtold(p, &end); end != p; v = std::strtold(p, &end)) {
            row.push_back(v);
            p = end;
        }
        rows.push_back(row);
    }
    return rows;
}

void setGrid(State& s, Extended pMin, Extended pMax, int trend, int trig, int n) {
    s.pg.pgMinPeriod = pMin;
    s.pg.pgMaxPeriod = pMax;
    s.pg.pgTrendDeg = trend;
    s.pg.pgTrigDeg = trig;
    s.pg.pgNFreq = n;
    s.pg.pgTableName = periodogramTableName("data", trend, trig);
    s.pgRun.pgHeaderName = periodogramHeaderName("data", trend, trig);
}

// The straightforward periodogram: the engine itself at every frequency.
// theta[i][c] for frequency i and fitted channel c + 1.
std::vector<std::vector<Extended>> referenceThetas(State& s) {
    const FitModel saved = s.fit;
    const PeriodogramParams& g = s.pg;
    const int lastCh = s.fit.fitAllChannels ? s.table.nChan : 1;
    s.fit.polyDeg = g.pgTrendDeg;
    s.fit.trigDeg1 = s.fit.trigDeg2 = s.fit.trigDeg3 = 0;
    s.fitResult.fitOn = true;
    polynom(s);
    std::vector<Extended> s0(std::size_t(lastCh + 1));
    for (int c = 1; c <= lastCh; ++c) s0[std::size_t(c)] = s.fitResult.chanSumSq[std::size_t(c)];
    s.fit.trigDeg1 = g.pgTrigDeg;
    const Extended wMin = kTwoPi / g.pgMaxPeriod;
    const Extended dw = (kTwoPi / g.pgMinPeriod - wMin) / g.pgNFreq;
    std::vector<std::vector<Extended>> theta;
    for (int i = 0; i <= g.pgNFreq; ++i) {
        s.fit.fitOmega1 = wMin + Extended(i) * dw;
        s.fitResult.fitOn = true;
        polynom(s);
        std::vector<Extended> row;
        for (int c = 1; c <= lastCh; ++c)
            row.push_back(1 - s.fitResult.chanSumSq[std::size_t(c)] / s0[std::size_t(c)]);
        theta.push_back(row);
    }
    s.fit = saved;
    s.fitResult.fitOn = false;
    return theta;
}

// Times of a few nights of uneven sampling at full Julian dates, and a
// variable of period P with a harmonic, a slow trend and noise; channel 2
// is another star with a different period, channel 3 noise alone.
std::unique_ptr<State> nightsOfData(int nPoints, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> step(0.002, 0.02);
    std::normal_distribution<double> noise(0, 0.03);
    std::vector<std::vector<Extended>> rows;
    Extended t = 2459001.3L;
    for (int i = 0; i < nPoints; ++i) {
        t += step(rng);
        if (i % 60 == 59) t += 0.7L + step(rng) * 20;  // the day between nights
        const Extended ph = kTwoPi * (t - 2459000) / 0.2731L;
        rows.push_back({t,
                        12 + 0.01L * (t - 2459003) + 0.3L * std::sin(ph) + 0.1L * std::cos(2 * ph) +
                            noise(rng),
                        10 + 0.2L * std::sin(kTwoPi * t / 0.41L) + noise(rng), 11 + noise(rng)});
    }
    return test::tableOf(rows);
}

struct AgreeCase {
    const char* name;
    int trend, trig;
    bool symmetric, sigma, all, roundMean, autoMean, visible;
};

// clang-format off
const AgreeCase kAgreeCases[] = {
    {"mean and one harmonic",          0, 1, false, false, false, false, true,  false},
    {"cubic trend, three harmonics",   3, 3, false, false, false, false, true,  false},
    {"weights from the errors",        1, 2, false, true,  false, false, true,  false},
    {"weighted mean, one harmonic",    0, 1, false, true,  false, false, true,  false},
    {"every channel",                  2, 1, false, false, true,  false, true,  false},
    {"symmetric cosines of the time",  0, 2, true,  false, false, false, true,  false},
    {"origin at zero",                 1, 1, false, false, false, false, false, false},
    {"rounded origin, visible rows",   1, 2, false, false, false, true,  true,  true},
    {"nine harmonics",                 1, 9, false, false, false, false, true,  false},
};
// clang-format on

class Agreement : public InFolder, public ::testing::WithParamInterface<AgreeCase> {};

// Every theta of the table is the engine's own 1 - S/S0 at that frequency,
// whatever the model's options say.
TEST_P(Agreement, ThetaEqualsTheFullFitAtEveryFrequency) {
    const AgreeCase& c = GetParam();
    auto s = nightsOfData(400, 7);
    State& st = *s;
    st.fit.fitSymmetric = c.symmetric;
    st.fit.fitAllChannels = c.all;
    st.fit.fitRoundMean = c.roundMean;
    st.fit.fitAutoMean = c.autoMean;
    st.fit.fitVisibleOnly = c.visible;
    st.view.viewFirst = 37;
    st.view.viewLast = 311;
    if (c.sigma) {
        st.fit.fitUseSigma = true;
        Table& t = st.table;
        t.errRows.resize(t.nRows, 3);
        for (int r = 1; r <= t.nRows; ++r)
            for (int k = 1; k <= 3; ++k) t.errRows.at(r, k) = 0.01 + 0.002 * ((r * 7 + k) % 11);
        t.errRows.at(5, 1) = 0;  // left out
    }
    setGrid(st, 0.1L, 1.5L, c.trend, c.trig, 700);
    const auto want = referenceThetas(st);
    const FitModel before = st.fit;

    CollectingReporter rep;
    const PgRunResult r = runPeriodogram(st, rep);
    const auto got = numbersOf(readFile(st.pg.pgTableName));
    ASSERT_EQ(got.size(), want.size());
    const std::size_t nCh = c.all ? 3 : 1;
    ASSERT_EQ(r.channels, int(nCh));
    double worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), nCh + 1) << i;
        for (std::size_t k = 0; k < nCh; ++k)
            worst = std::max(worst, double(std::fabs(got[i][k + 1] - want[i][k])));
    }
    EXPECT_LT(worst, 1e-9) << c.name;
    // The model is back and the fit is off.
    EXPECT_EQ(st.fit.polyDeg, before.polyDeg);
    EXPECT_EQ(st.fit.trigDeg1, before.trigDeg1);
    EXPECT_EQ(st.fit.fitOmega1, before.fitOmega1);
    EXPECT_FALSE(st.fitResult.fitOn);
}

INSTANTIATE_TEST_SUITE_P(Models, Agreement, ::testing::ValuesIn(kAgreeCases));

// The vector code of every width the processor has gives the same table,
// for the general sums and for the one-pass case (mean, one harmonic).
TEST_F(InFolder, EveryVectorWidthGivesTheSameTheta) {
    auto s = nightsOfData(300, 3);
    s->fit.fitUseSigma = true;
    Table& t = s->table;
    t.errRows.resize(t.nRows, 1);
    for (int r = 1; r <= t.nRows; ++r) t.errRows.at(r, 1) = 0.02 + 0.001 * (r % 7);
    int widths = 0;
    for (const auto& [trend, trig] : {std::pair{1, 2}, {0, 1}}) {
        setGrid(*s, 0.15L, 2, trend, trig, 300);
        const auto want = referenceThetas(*s);
        for (PgWidth w : {PgWidth::sse2, PgWidth::avx2, PgWidth::avx512}) {
            if (!setPeriodogramWidth(w)) continue;
            ++widths;
            CollectingReporter rep;
            runPeriodogram(*s, rep);
            const auto got = numbersOf(readFile(s->pg.pgTableName));
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                ASSERT_NEAR(double(got[i][1]), double(want[i][0]), 1e-9)
                    << int(w) << " " << trig << " " << i;
        }
    }
    setPeriodogramWidth(PgWidth::automatic);
    EXPECT_GE(widths, 2);  // SSE2 is on every x86-64 processor
}

// Ten points of a straight line at uneven times: every number of the header
// is known, and the table has a line per frequency of the form
// frequency, blank, theta, CR LF in the 23-character form.
TEST_F(InFolder, HeaderAndTableLinesHaveTheirLayout) {
    const Extended times[] = {1, 2, 3.5L, 4, 5, 7, 8, 9.5L, 10, 11};
    std::vector<std::vector<Extended>> rows;
    for (int i = 0; i < 10; ++i) rows.push_back({times[i], Extended(i + 1)});
    auto s = test::tableOf(rows);
    setGrid(*s, 0.4L, 2.5L, 0, 1, 4);
    const auto want = referenceThetas(*s);
    CollectingReporter rep;
    runPeriodogram(*s, rep);

    // P_min, P_max, trend, harmonics, N, S0 = sum (i - 5.5)^2 = 82.5, n,
    // first and last time, (11 - 1) * 10/9 * (1/0.4 - 1/2.5) = 23.33...
    EXPECT_EQ(readFile("datap0t1.p"),
              " 4.00000000000000E-0001  2.50000000000000E+0000 0 1 4  8.25000000000000E+0001 10 "
              " 1.00000000000000E+0000  1.10000000000000E+0001  2.33333333333333E+0001\r\n");
    const std::string table = readFile("datap0t1.dat");
    const char* freqs[] = {" 4.00000000000000E-0001", " 9.25000000000000E-0001",
                           " 1.45000000000000E+0000", " 1.97500000000000E+0000",
                           " 2.50000000000000E+0000"};
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t end = table.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = table.substr(at, end - at);
        ASSERT_EQ(line.size(), 47u) << line;
        EXPECT_EQ(line.substr(0, 23), freqs[i]);
        EXPECT_EQ(line[23], ' ');
        const std::string th = line.substr(24);
        EXPECT_TRUE(th[0] == ' ' || th[0] == '-') << th;
        EXPECT_EQ(th[2], '.');
        EXPECT_EQ(th[17], 'E');
        EXPECT_NEAR(std::strtod(th.c_str(), nullptr), double(want[std::size_t(i)][0]), 1e-9);
        at = end + 2;
    }
    EXPECT_EQ(at, table.size());
    EXPECT_EQ(s->pgRun.pgS0[1], 82.5L);
    EXPECT_EQ(s->pgRun.pgTFirst, 1);
    EXPECT_EQ(s->pgRun.pgTLast, 11);
}

// N = 1: two test frequencies, 1/P_max and 1/P_min.
TEST_F(InFolder, OneStepGivesTheTwoEnds) {
    auto s = nightsOfData(100, 5);
    setGrid(*s, 0.25L, 4, 0, 1, 1);
    CollectingReporter rep;
    runPeriodogram(*s, rep);
    const auto got = numbersOf(readFile(s->pg.pgTableName));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(double(got[0][0]), 0.25, 1e-15);
    EXPECT_NEAR(double(got[1][0]), 4, 1e-14);
}

// At one cycle per day the cosine of integer times is the constant: the fit
// is rejected and theta repeats the value before it; as the first frequency
// it is 0 (S stays S0). The engine run frequency by frequency says the same.
TEST_F(InFolder, RejectedFitRepeatsTheta) {
    std::vector<std::vector<Extended>> rows;
    for (int i = 1; i <= 41; ++i) rows.push_back({Extended(i), 5 + 0.1L * ((i * 37) % 11)});
    for (const auto& [pMin, pMax, rejectedAt] : {std::tuple{1.0L, 1.9L, 10}, {0.9L, 1.0L, 0}}) {
        auto s = test::tableOf(rows);
        setGrid(*s, pMin, pMax, 0, 1, 10);
        const auto want = referenceThetas(*s);
        CollectingReporter rep;
        runPeriodogram(*s, rep);
        const auto got = numbersOf(readFile(s->pg.pgTableName));
        ASSERT_EQ(got.size(), 11u);
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(double(got[i][1]), double(want[i][0]), 1e-9) << i;
        if (rejectedAt == 0)
            EXPECT_EQ(got[0][1], 0);
        else
            EXPECT_EQ(got[std::size_t(rejectedAt)][1], got[std::size_t(rejectedAt) - 1][1]);
    }
}

// theta at a few frequencies from the test's own normal equations, built
// and solved apart from the program: trend of degree 1, two harmonics.
TEST_F(InFolder, ThetaAgreesWithAnIndependentSolver) {
    auto s = nightsOfData(250, 9);
    setGrid(*s, 0.2L, 1.2L, 1, 2, 50);
    CollectingReporter rep;
    runPeriodogram(*s, rep);
    const auto got = numbersOf(readFile(s->pg.pgTableName));
    const Table& t = s->table;
    long double tm = 0;
    for (int r = 1; r <= t.nRows; ++r) tm += t.obs(r, 0);
    tm /= t.nRows;
    auto sumSq = [&](long double omega, int harmonics) {
        const std::size_t m = std::size_t(2 + 2 * harmonics);
        std::vector<std::vector<long double>> a(m, std::vector<long double>(m, 0));
        std::vector<long double> b(m, 0);
        auto basis = [&](long double time) {
            const long double d = time - tm;
            std::vector<long double> x{1, d};
            for (int j = 1; j <= harmonics; ++j) {
                x.push_back(std::sin(j * omega * d));
                x.push_back(std::cos(j * omega * d));
            }
            return x;
        };
        for (int r = 1; r <= t.nRows; ++r) {
            const auto x = basis(t.obs(r, 0));
            for (std::size_t i = 0; i < m; ++i) {
                b[i] += x[i] * t.obs(r, 1);
                for (std::size_t j = 0; j < m; ++j) a[i][j] += x[i] * x[j];
            }
        }
        const auto c = test::solve(a, b);
        long double S = 0;
        for (int r = 1; r <= t.nRows; ++r) {
            const auto x = basis(t.obs(r, 0));
            long double f = 0;
            for (std::size_t k = 0; k < m; ++k) f += c[k] * x[k];
            S += (t.obs(r, 1) - f) * (t.obs(r, 1) - f);
        }
        return S;
    };
    const long double s0 = sumSq(1, 0);
    for (int i : {0, 17, 33, 50}) {
        const long double omega = got[std::size_t(i)][0] * 2 * 3.14159265358979323846L;
        EXPECT_NEAR(double(got[std::size_t(i)][1]), double(1 - sumSq(omega, 2) / s0), 1e-9) << i;
    }
}

// Channel 1 all zero: nothing to explain, theta is 0 at every frequency
// (not 0/0), and the header's first and last time are both that of row 1.
TEST_F(InFolder, ChannelWithoutVariationAndWithoutNonZeroValues) {
    std::vector<std::vector<Extended>> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({7 + 0.1L * i, 0, Extended((i * 5) % 7)});
    auto s = test::tableOf(rows);
    s->fit.fitAllChannels = true;
    setGrid(*s, 0.5L, 2, 0, 1, 3);
    CollectingReporter rep;
    runPeriodogram(*s, rep);
    const auto got = numbersOf(readFile(s->pg.pgTableName));
    ASSERT_EQ(got.size(), 4u);
    for (const auto& row : got) {
        EXPECT_EQ(row[1], 0);
        EXPECT_GT(row[2], 0);
    }
    EXPECT_EQ(s->pgRun.pgTFirst, 7);
    EXPECT_EQ(s->pgRun.pgTLast, 7);
    EXPECT_EQ(s->pgRun.pgNIndep, 0);
}

// A channel with fewer points than the model has parameters: the run says
// so and writes nothing.
TEST_F(InFolder, TooFewPointsWriteNothing) {
    auto s = test::tableOf({{1, 2}, {2, 3}, {3, 1}, {4, 5}});
    setGrid(*s, 0.5L, 2, 1, 1, 10);  // 4 parameters for 4 points
    CollectingReporter rep;
    EXPECT_EQ(errorOf([&] { runPeriodogram(*s, rep); }),
              "Channel 1 has 4 usable points; a periodogram with 4 parameters needs more");
    EXPECT_FALSE(test::exists("datap1t1.dat"));
    EXPECT_FALSE(test::exists("datap1t1.p"));
}

// Cancel at the first report of progress: no table under its name, no
// temporary file left, and the fit model, the fit results' flag and the
// name "Open periodogram" opens are as they were.
TEST_F(InFolder, CancelLeavesNoTableAndTheStateAsItWas) {
    auto s = nightsOfData(300, 1);
    s->pg = {0.1L, 1, 0, 1, 2000, "older.dat"};
    s->fit.polyDeg = 2;
    s->fit.trigDeg1 = 3;
    s->fit.fitOmega1 = 5;
    s->fitResult.fitOn = true;
    CollectingReporter rep;
    rep.cancelAt = 0;
    EXPECT_FALSE(periodogramCommand(*s, rep));
    EXPECT_EQ(rep.lastStatus, "Periodogram cancelled: no table written");
    EXPECT_FALSE(test::exists("datap0t1.dat"));
    EXPECT_FALSE(test::exists("datap0t1.p"));
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
    EXPECT_EQ(s->pg.pgTableName, "older.dat");
    EXPECT_EQ(s->fit.polyDeg, 2);
    EXPECT_EQ(s->fit.trigDeg1, 3);
    EXPECT_EQ(s->fit.fitOmega1, 5);
    EXPECT_TRUE(s->fitResult.fitOn);
}

// The whole command: the table named after the data file, the highest
// peak (the star's period 0.2731 d) as a memo line and on the status line.
TEST_F(InFolder, CommandNamesTheTableAndReportsTheHighestPeak) {
    auto s = nightsOfData(500, 4);
    s->table.dataFileName = "star.obs.dat";
    s->pg = {0.1L, 1, 1, 2, 4000, ""};
    CollectingReporter rep;
    EXPECT_FALSE(periodogramCommand(*s, rep));
    EXPECT_EQ(s->pg.pgTableName, "star.obsp1t2.dat");
    EXPECT_EQ(s->pgRun.pgHeaderName, "star.obsp1t2.p");
    EXPECT_TRUE(test::exists("star.obsp1t2.dat"));
    ASSERT_GE(rep.memoLines.size(), 3u);
    EXPECT_EQ(rep.memoLines[0], "Periodogram star.obsp1t2.dat: 4001 test frequencies");
    EXPECT_EQ(rep.memoLines[1], "channel 1, highest peaks:");
    const std::string best = rep.memoLines[2];
    const std::size_t at = best.find("period=");
    ASSERT_NE(at, std::string::npos) << best;
    EXPECT_NEAR(std::strtod(best.c_str() + at + 7, nullptr), 0.2731, 0.0005) << best;
    EXPECT_NE(rep.lastStatus.find("highest peak"), std::string::npos);
    EXPECT_FALSE(s->fitResult.fitOn);
}

// A night of `n` points from `t0`, period 0.13 d of amplitude `amp`.
std::vector<std::vector<Extended>> nightRows(int n, Extended t0, Extended amp, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 0.02);
    std::vector<std::vector<Extended>> rows;
    for (int i = 0; i < n; ++i) {
        const Extended t = t0 + 0.3L * i / n + 0.001L * (i % 3);
        rows.push_back({t, 9 + amp * std::sin(kTwoPi * t / 0.13L) + noise(rng)});
    }
    return rows;
}

std::string nightFile(const std::vector<std::vector<Extended>>& rows) {
    std::string text;
    for (const auto& r : rows) text += fmtF(r[0], 13, 6) + " " + fmtF(r[1], 12, 8) + "\r\n";
    return text;
}

// Three nights, an empty line and a night of one point: period.dat holds,
// per frequency, the S0-weighted mean theta of the nights (1 - sum S / sum
// S0), its spread, minimum and maximum; the night too short for the model
// is skipped and said so; period.dat is then the data.
TEST_F(InFolder, BatchCombinesTheNightsByTheirVariance) {
    const std::vector<std::vector<std::vector<Extended>>> nights = {
        nightRows(80, 53000.6L, 0.3L, 1), nightRows(50, 53001.6L, 0.1L, 2),
        nightRows(120, 53002.7L, 0.2L, 3)};
    const char* names[] = {"n1", "n2", "n3"};
    for (int k = 0; k < 3; ++k)
        dir.write(std::string(names[k]) + ".dat", nightFile(nights[std::size_t(k)]));
    dir.write("n4.dat", "53004.5 9.1\r\n");
    auto s = test::tableOf({{1, 1}, {2, 2}, {3, 2}});
    s->pg = {0.1L, 1, 0, 1, 90, ""};
    s->pgRun.batchMode = true;
    s->pgRun.memo = {"n1 0.3", "n2 0.29", "", "n4 0", "n3 0.3"};
    CollectingReporter rep;
    ASSERT_TRUE(periodogramCommand(*s, rep));

    // Each night by the engine, frequency by frequency.
    std::vector<std::vector<Extended>> theta;
    std::vector<Extended> s0;
    for (const auto& made : nights) {
        const auto rows = numbersOf(nightFile(made));  // the numbers as written
        auto n = test::tableOf(rows);
        n->pg = s->pg;
        const auto t = referenceThetas(*n);
        std::vector<Extended> col;
        for (const auto& row : t) col.push_back(row[0]);
        theta.push_back(col);
        long double mean = 0, S = 0;
        for (const auto& r : rows) mean += r[1];
        mean /= rows.size();
        for (const auto& r : rows) S += (r[1] - mean) * (r[1] - mean);
        s0.push_back(S);
    }
    const auto got = numbersOf(readFile("period.dat"));
    ASSERT_EQ(got.size(), 91u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        long double sw = 0, sw2 = 0, W = 0, lo = 1, hi = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            sw += s0[k] * theta[k][i];
            sw2 += s0[k] * theta[k][i] * theta[k][i];
            W += s0[k];
            lo = std::min(lo, theta[k][i]);
            hi = std::max(hi, theta[k][i]);
        }
        const long double mean = sw / W, sd = std::sqrt(sw2 / W - mean * mean);
        const long double want[] = {1 + 0.1L * i, sd, mean - sd, mean + sd, lo, hi, mean};
        ASSERT_EQ(got[i].size(), 7u) << i;
        for (std::size_t c = 0; c < 7; ++c)
            EXPECT_NEAR(double(got[i][c]), double(want[c]), 6e-7) << i << " " << c;
    }
    // Frequency step 0.1: three decimals in five characters.
    EXPECT_EQ(readFile("period.dat").substr(0, 5), "1.000");
    for (const char* t : {"n1p0t1.dat", "n2p0t1.dat", "n3p0t1.dat", "n1p0t1.p"})
        EXPECT_TRUE(test::exists(t)) << t;
    EXPECT_FALSE(test::exists("n4p0t1.dat"));
    bool skipped = false;
    for (const std::string& m : rep.memoLines)
        skipped = skipped || m == "night n4 skipped: Channel 1 has 1 usable points; a periodogram "
                                  "with 3 parameters needs more";
    EXPECT_TRUE(skipped);
    EXPECT_EQ(s->table.dataFileName, "period.dat");
    EXPECT_EQ(s->table.nRows, 91);
    EXPECT_EQ(s->table.nChan, 6);
    EXPECT_EQ(s->pg.pgTableName, "n3p0t1.dat");
}

// A night file that is not there: the message names it and nothing is written.
TEST_F(InFolder, BatchWithAMissingNightWritesNothing) {
    dir.write("n1.dat", nightFile(nightRows(40, 53000.6L, 0.3L, 1)));
    auto s = test::tableOf({{1, 1}, {2, 2}, {3, 2}});
    s->pg = {0.1L, 1, 0, 1, 90, "before.dat"};
    s->pgRun.batchMode = true;
    s->pgRun.memo = {"n1 0.3", "gone 0.2"};
    CollectingReporter rep;
    EXPECT_EQ(errorOf([&] { periodogramCommand(*s, rep); }),
              "Batch mode: the night file \"gone.dat\" cannot be opened");
    EXPECT_FALSE(test::exists("n1p0t1.dat"));
    EXPECT_FALSE(test::exists("period.dat"));
    EXPECT_EQ(s->pg.pgTableName, "before.dat");
    EXPECT_EQ(s->table.dataFileName, "data.dat");
}

// Night files: blank lines are skipped, a line without a time and a value
// ends the command with the file and line named.
TEST_F(InFolder, NightFilesSkipBlankLinesAndRefuseUnreadableOnes) {
    dir.write("n1.dat", "  \r\n" + nightFile(nightRows(40, 53000.6L, 0.3L, 1)) + "\t \r\n\r\n");
    dir.write("n2.dat", "53000.6 9.1\r\nabc 9.2\r\n");
    auto s = test::tableOf({{1, 1}, {2, 2}, {3, 2}});
    s->pg = {0.1L, 1, 0, 1, 90, ""};
    s->pgRun.batchMode = true;
    s->pgRun.memo = {"n1 0.3"};
    CollectingReporter rep;
    EXPECT_TRUE(periodogramCommand(*s, rep));
    EXPECT_EQ(numbersOf(readFile("n1p0t1.dat")).size(), 91u);

    auto again = test::tableOf({{1, 1}, {2, 2}, {3, 2}});
    again->pg = s->pg;
    again->pgRun.batchMode = true;
    again->pgRun.memo = {"n2 0.3"};
    EXPECT_EQ(errorOf([&] { periodogramCommand(*again, rep); }),
              "File \"n2.dat\", line 2: expected a time and a value");
}

// clang-format off
struct NameCase { const char* path; const char* base; };
const NameCase kNames[] = {
    {"star.dat",           "star"},
    {"star",               "star"},
    {"dir.v1/star",        "dir.v1/star"},
    {"/data/a.b/c.d.dat",  "/data/a.b/c.d"},
    {".hidden",            ""},
};
// clang-format on

TEST(PeriodogramNames, BaseTableAndHeader) {
    for (const NameCase& c : kNames) EXPECT_EQ(withoutExtension(c.path), c.base) << c.path;
    EXPECT_EQ(periodogramTableName("star", 0, 1), "starp0t1.dat");
    EXPECT_EQ(periodogramHeaderName("star", 12, 3), "starp12t3.p");
    EXPECT_EQ(firstWord("53000V 0.31250"), "53000V");
    EXPECT_EQ(firstWord("alone"), "alone");
}

// clang-format off
struct DecimalsCase { long double step; int decimals; };
const DecimalsCase kDecimals[] = {
    {0.09L,  4},   // floor(log10) = -2
    {0.1L,   3},
    {0.0009L, 6},
    {2.5L,   2},   // steps above 1 keep two decimals
    {-0.09L, 4},   // a grid given the wrong way round
    {0,      6},
};
// clang-format on

TEST(PeriodogramNames, FrequencyDecimalsResolveTheStep) {
    for (const DecimalsCase& c : kDecimals)
        EXPECT_EQ(frequencyDecimals(c.step), c.decimals) << double(c.step);
}

}  // namespace
}  // namespace zyt
