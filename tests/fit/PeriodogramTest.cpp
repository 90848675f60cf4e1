#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "fit/FitFixture.h"
#include "fit/LeastSquares.h"
#include "fit/Periodogram.h"
#include "io/Format.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// Runs in a fresh working folder, where the tables are written.
struct InFolder : ::testing::Test {
    TempDir dir;
    std::filesystem::path old = std::filesystem::current_path();
    void SetUp() override { std::filesystem::current_path(dir.path()); }
    void TearDown() override { std::filesystem::current_path(old); }
};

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
        rows.push_back({t, 12 + 0.01L * (t - 2459003) + 0.3L * std::sin(ph) + 0.1L * std::cos(2 * ph) +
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

}  // namespace
}  // namespace zyt
