/*
 * Tests the sliding-window extremum search. forEachLocalParabola fits a parabola to every window
 * of rows; its coefficients, inverted normal matrix and sigma0 are checked against a direct
 * polynom fit of the same rows. searchExtremum writes candidate minima and maxima to max3.dat and
 * min3.dat, and the kept ones to the "cline" files, in the folder passed to it; a cancel from the
 * reporter leaves that folder empty. keepMostAccurate and halvingShellOrder are checked on small
 * hand-made inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "fit/ExtremumSearch.h"
#include "fit/FitFixture.h"
#include "fit/LeastSquares.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// Times of a night of photometry in Julian days with a gap of half a day,
// a sinusoid with noise, one absent value.
std::unique_ptr<State> nightWithGap(int n, int absentRow) {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0, 0.004);
    std::vector<std::vector<Extended>> rows;
    Extended t = 2459000.1L;
    for (int k = 1; k <= n; ++k) {
        // Steps of 0.003 days, with one jump of 0.5 at k = n/2; the signal is a sinusoid of period
        // 0.17.
        t += k == n / 2 ? 0.5L : 0.003L;
        rows.push_back({t, 11 + 0.3L * std::sin(kTwoPi * t / 0.17L) + noise(gen)});
    }
    auto s = test::tableOf(rows);
    // One absent value in channel 1; no window may contain its row.
    s->table.present(absentRow, 1) = 0;
    return s;
}

TEST(ExtremumSearch, SlidingFitsAgreeWithTheDirectFitOfEveryWindow) {
    const int n = 120, absent = 37;
    auto s = nightWithGap(n, absent);
    // The direct fit: polynom on the window's rows.
    State d;
    d.table.nRows = 0;
    for (int w : {3, 4, 10, 47, 60}) {
        int visited = 0;
        // A window of width w covers the w + 1 rows p.first..p.last.
        forEachLocalParabola(*s, w, [&](const LocalParabola& p) {
            ++visited;
            EXPECT_FALSE(p.first <= absent && absent <= p.last);
            State& x = *s;
            // The fit model is saved and restored around the direct fit, so the next window starts
            // from the same model.
            const FitModel keep = x.fit;
            x.fit.polyDeg = 2;
            x.fit.fitVisibleOnly = true;
            x.fitResult.fitOn = true;
            x.view.viewFirst = p.first;
            x.view.viewLast = p.last;
            ASSERT_EQ(polynom(x).fitted, 1);
            const FitResult& r = x.fitResult;
            ASSERT_TRUE(p.fitted);
            EXPECT_NEAR(double(p.tMean - r.tMean), 0.0, 1e-12);
            for (int i = 1; i <= 3; ++i) {
                const Extended c = r.fitCoef[std::size_t(i)][1];
                // The tolerance is relative to the coefficient's size plus its error, so
                // coefficients near zero still get a usable bound.
                EXPECT_NEAR(double(p.c[i] - c), 0.0,
                            1e-9 * double(std::fabs(c) + r.fitCoefSigma[std::size_t(i)][1]))
                    << "w=" << w << " s=" << p.first << " C" << i;
                for (int j = 1; j <= 3; ++j) {
                    const Extended a = r.normMat[1][std::size_t(i)][std::size_t(j)];
                    // Each entry of the inverse is compared relative to the square root of the
                    // product of its two diagonal entries.
                    const Extended scale = std::sqrt(r.normMat[1][std::size_t(i)][std::size_t(i)] *
                                                     r.normMat[1][std::size_t(j)][std::size_t(j)]);
                    EXPECT_NEAR(double(p.inv[i][j] - a), 0.0, 1e-9 * double(scale));
                }
            }
            EXPECT_NEAR(double(p.sigma0 / r.fitSigma0), 1.0, 1e-9) << "w=" << w << " s=" << p.first;
            x.fit = keep;
        });
        // Every window without the absent row, and only those.
        int expected = 0;
        // Windows start at rows 1..n-w and are skipped when they contain the absent row. For w =
        // 3: 117 starts minus starts 34..37 gives 113 windows.
        for (int st = 1; st + w <= n; ++st) expected += !(st <= absent && absent <= st + w);
        EXPECT_EQ(visited, expected) << w;
    }
}

TEST(ExtremumSearch, TwoMinimaOfANoisyCurveAreFoundWithinTheirErrors) {
    TempDir dir;
    // Minima of 12 - 0.5 cos(2 pi (t - 0.3) / 0.4) at t = 0.3 and 0.7.
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(0, 0.002);
    std::vector<std::vector<Extended>> rows;
    // 401 rows every 0.0025 over 0..1; the minima are at 0.3 and 0.7.
    for (int k = 0; k <= 400; ++k) {
        const Extended t = 0.0025L * k;
        rows.push_back({t, 12 - 0.5L * std::cos(kTwoPi * (t - 0.3L) / 0.4L) + noise(gen)});
    }
    auto s = test::tableOf(rows);
    CollectingReporter rep;
    // The folder is given with a trailing slash and the file names are appended to it.
    const ExtremumSearchOutcome o = searchExtremum(*s, rep, dir.path().string() + "/");
    ASSERT_FALSE(o.cancelled);
    const auto kept = test::crlfLines(readFile(dir.file("min3cline.dat")));
    ASSERT_EQ(long(kept.size()), o.minimaKept);
    for (Extended truth : {0.3L, 0.7L}) {
        // The kept candidate of the widest window near the minimum.
        int bestWidth = 0;
        double t = 0, sx = 0;
        for (const std::string& l : kept) {
            std::istringstream in(l);
            double tt, v, sxx, sh, ratio;
            int w;
            std::string kind;
            in >> tt >> v >> sxx >> sh >> ratio >> w >> kind;
            ASSERT_EQ(kind, "min") << l;
            if (std::fabs(tt - double(truth)) < 0.05 && w > bestWidth) {
                bestWidth = w;
                t = tt;
                sx = sxx;
            }
        }
        // The widest kept window within 0.05 of each true minimum must be wider than 20 and hit
        // the truth within 3 of its errors.
        ASSERT_GT(bestWidth, 20) << double(truth);
        EXPECT_LT(std::fabs(t - double(truth)), 3 * sx) << t << " +- " << sx;
        EXPECT_LT(sx, 0.002);
    }
    // Kept lines are in time order; the files of all candidates hold them.
    const auto all = test::crlfLines(readFile(dir.file("min3.dat")));
    EXPECT_EQ(long(all.size()), o.minima);
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_LE(std::stod(kept[i - 1]), std::stod(kept[i]));
    // The search leaves the last local parabola as the fit model.
    EXPECT_EQ(s->fit.polyDeg, 2);
    // The last local parabola used 201 rows.
    EXPECT_EQ(s->fitResult.fitNUsed, 201);
    EXPECT_EQ(rep.memoLines[0].substr(0, 17), "search extremum: ");
}

TEST(ExtremumSearch, LinesHaveTheirFieldsAndTheKeptOnesOneBlankMore) {
    TempDir dir;
    std::vector<std::vector<Extended>> rows;
    // An exact parabola with its vertex at 5.5; rows[3] is changed before the table is built again
    // from it.
    for (int k = 0; k < 12; ++k) rows.push_back({Extended(k), Extended((k - 5.5L) * (k - 5.5L))});
    auto s = test::tableOf(rows);
    rows[3][1] += 0.01L;  // not an exact parabola: errors are not 0
    s = test::tableOf(rows);
    CollectingReporter rep;
    searchExtremum(*s, rep, dir.path().string() + "/");
    const auto all = test::crlfLines(readFile(dir.file("min3.dat")));
    ASSERT_FALSE(all.empty());
    // The curve has only a minimum, so max3.dat stays empty.
    EXPECT_TRUE(test::crlfLines(readFile(dir.file("max3.dat"))).empty());
    const std::string& l = all.back();  // the widest window: w = 6, rows 7..12 fail, 6..12 fit
    // t:14:6 " " E23 " " sx:10:6 sh:10:6 E23 " " w " min"
    EXPECT_EQ(l[14], ' ');
    EXPECT_EQ(l.substr(7, 1), ".");
    EXPECT_EQ(l[15 + 23], ' ');
    EXPECT_EQ(l.substr(l.size() - 4), " min");
    const auto kept = test::crlfLines(readFile(dir.file("min3cline.dat")));
    ASSERT_FALSE(kept.empty());
    for (const std::string& k : kept) {
        bool found = false;
        for (const std::string& a : all) {
            // A kept line equals a line of min3.dat with one more blank before the ratio field.
            // That field starts 4 + 2 + 23 characters from the end: " min", a one-digit width with
            // its blank, and the 23-character field.
            const std::size_t ratioAt = a.size() - 4 - 2 - 23;  // one-digit widths here
            found = found || a.substr(0, ratioAt) + " " + a.substr(ratioAt) == k;
        }
        EXPECT_TRUE(found) << k;
    }
}

TEST(ExtremumSearch, FewerThanFourRowsMakeEmptyFilesAndCancelMakesNone) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    // With three rows, all four files are still created, and each is empty.
    auto s = test::tableOf({{1, 1}, {2, 0}, {3, 1}});
    CollectingReporter rep;
    searchExtremum(*s, rep, folder);
    for (const char* f : {"max3.dat", "min3.dat", "max3cline.dat", "min3cline.dat"}) {
        ASSERT_TRUE(test::exists(dir.file(f))) << f;
        EXPECT_EQ(readFile(dir.file(f)), "") << f;
    }

    TempDir other;
    std::vector<std::vector<Extended>> rows;
    for (int k = 0; k < 400; ++k) rows.push_back({Extended(k), std::sin(k / 10.0L)});
    auto big = test::tableOf(rows);
    big->fit.polyDeg = 5;
    CollectingReporter stop;
    // The reporter cancels at its first progress call: no file is written and the fit degree stays
    // 5.
    stop.cancelAt = 1;
    const ExtremumSearchOutcome o = searchExtremum(*big, stop, other.path().string() + "/");
    EXPECT_TRUE(o.cancelled);
    EXPECT_FALSE(test::exists(other.file("max3.dat")));
    EXPECT_FALSE(test::exists(other.file("min3cline.dat")));
    EXPECT_EQ(big->fit.polyDeg, 5);
    EXPECT_TRUE(std::filesystem::is_empty(other.path()));
}

TEST(ExtremumSearch, KeepTheMostAccurateOfOverlappingCandidates) {
    struct Case {
        std::vector<long long> t, sx;
        std::vector<bool> keep;
    };
    // clang-format off
    const Case cases[] = {
        {{100, 105}, {10, 3}, {false, true}},               // overlap: the smaller error stays
        {{100, 105}, {4, 4}, {true, true}},                 // equal errors: both stay
        {{100, 110}, {6, 4}, {true, true}},                 // |dt| = sx + sx': not closer
        {{100, 109}, {6, 4}, {false, true}},
        {{100, 130, 160}, {5, 40, 5}, {true, false, true}}, // a wide one under two narrow ones
        {{100}, {0}, {true}},
        {{100, 100}, {0, 0}, {true, true}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(keepMostAccurate(c.t, c.sx), c.keep) << c.t[0];
}

TEST(ExtremumSearch, ShellOrderWithHalvingGaps) {
    // By hand: gap 2 moves 0 before the second 2, then the insertion pass.
    EXPECT_EQ(halvingShellOrder({1, 2, 2, 0}), (std::vector<std::size_t>{3, 0, 2, 1}));
    EXPECT_EQ(halvingShellOrder({3, 1, 3, 2}), (std::vector<std::size_t>{1, 3, 0, 2}));
    EXPECT_TRUE(halvingShellOrder({}).empty());
}

}  // namespace
}  // namespace zyt
