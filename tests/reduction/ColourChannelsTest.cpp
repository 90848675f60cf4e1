/*
 * Tests the filling of absent cells and the colour-difference commands against a separate
 * reference. literalCell fills one cell by walking row by row from it. It looks for the nearest
 * present row within dMax on each side, then a second one on each side. Four neighbours give the
 * cubic Lagrange value; fewer give the straight line through the nearest two; no neighbour on one
 * side leaves the cell absent. literalPass does this for every absent cell in row order, and with
 * inPlace a filled value becomes a neighbour for later rows. InterpolationPass and the commands
 * built on it are compared with this reference on random tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "reduction/ColourChannels.h"
#include "support/TableFixture.h"

namespace zyt {
namespace {

using test::kAbsent;
using test::Row;
using test::stateWith;

// The interpolation of one cell done the literal way: walk back and forth
// one row at a time from row r. Vectors are indexed by row (1..n).
struct Column {
    // Index 0 is a placeholder, so rows run from 1 to n as they do in Table.
    std::vector<double> t, y;
    std::vector<int> p;
    int n() const { return int(t.size()) - 1; }
};
struct Cell {
    bool present;
    double value;
};

// Returns the first present row reached from `from` in direction dir, or 0 if there is none.
// Stepping continues only while the current row is strictly closer than dMax to row r. A present
// row is kept when its distance is at most dMax. Example with times 1 to 5, r = 3 and dMax = 2:
// the walk steps to row 2 (distance 1), then to row 1 (distance 2), which is returned if present.
int walk(const Column& c, int r, int from, int dir, double dMax) {
    int cur = from;
    while ((dir < 0 ? cur > 1 : cur < c.n()) && std::fabs(c.t[r] - c.t[cur]) < dMax) {
        cur += dir;
        if (c.p[cur]) return std::fabs(c.t[r] - c.t[cur]) > dMax ? 0 : cur;
    }
    return 0;
}

// b2 is searched from b1, and a2 only when b2 was found. The cubic needs both.
Cell literalCell(const Column& c, int r, double dMax) {
    const int b1 = walk(c, r, r, -1, dMax);
    const int a1 = walk(c, r, r, +1, dMax);
    if (!b1 || !a1) return {false, 0};
    const int b2 = walk(c, r, b1, -1, dMax);
    const int a2 = b2 ? walk(c, r, a1, +1, dMax) : 0;
    double v = 0;
    if (b2 && a2) {
        const int k[4] = {b2, b1, a1, a2};
        for (int i = 0; i < 4; ++i) {
            double term = c.y[k[i]];
            for (int j = 0; j < 4; ++j)
                if (j != i) term *= (c.t[r] - c.t[k[j]]) / (c.t[k[i]] - c.t[k[j]]);
            v += term;
        }
    } else {
        // The straight line through the two nearest neighbours. For example, values 1 at t = 2 and
        // 4 at t = 4 give 2.5 at t = 3.
        v = c.y[b1] + (c.y[a1] - c.y[b1]) * (c.t[r] - c.t[b1]) / (c.t[a1] - c.t[b1]);
    }
    // A computed value of exactly 0 is returned as absent.
    return {v != 0, v};
}

// All absent cells of a column, in row order; `inPlace`: a filled cell is a
// neighbour of the rows after it.
Column literalPass(Column c, double dMax, bool inPlace) {
    Column out = c;
    for (int r = 1; r <= c.n(); ++r) {
        if (c.p[r]) continue;
        const Cell cell = literalCell(c, r, dMax);
        out.y[r] = cell.value;
        out.p[r] = cell.present;
        // Copying out into c lets each filled cell act as a neighbour for the rows after it.
        // Without inPlace, neighbours come only from the original column.
        if (inPlace) c = out;
    }
    return out;
}

// Column 0 of obs holds the times.
Column columnOf(const Table& t, int ch) {
    Column c;
    c.t.assign(1, 0);
    c.y.assign(1, 0);
    c.p.assign(1, 0);
    for (int r = 1; r <= t.nRows; ++r) {
        c.t.push_back(double(t.obs(r, 0)));
        c.y.push_back(double(t.obs(r, ch)));
        c.p.push_back(t.present(r, ch));
    }
    return c;
}

void expectColumn(const Table& t, int ch, const Column& want, const std::string& what) {
    for (int r = 1; r <= t.nRows; ++r) {
        ASSERT_EQ(int(t.present(r, ch)), want.p[r]) << what << " row " << r;
        if (want.p[r]) {
            // The tolerance is relative, 1e-9 times (1 + |value|).
            EXPECT_NEAR(double(t.obs(r, ch)), want.y[r], 1e-9 * (1 + std::fabs(want.y[r])))
                << what << " row " << r;
        }
    }
}

// Rows with random time steps (some several times the smallest) and cells
// present with probability `fill`.
std::vector<Row> randomRows(int n, int nChan, double fill, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Row> rows;
    double t = 2450000.3;
    for (int i = 0; i < n; ++i) {
        // Steps are 1 to 4 thousandths of a day, so the smallest step is 0.001 whenever any single
        // step occurs.
        t += 0.001 * (1 + std::floor(u(gen) * 4));
        Row row{t};
        // A cell is present with probability fill, with a value between 10 and 11.
        for (int c = 1; c <= nChan; ++c) row.push_back(u(gen) < fill ? 10 + u(gen) : kAbsent);
        rows.push_back(row);
    }
    return rows;
}

TEST(ColourChannels, ThePassAgreesWithTheLiteralWalk) {
    for (unsigned seed : {1u, 2u, 3u}) {
        for (bool inPlace : {false, true}) {
            const auto s = stateWith(randomRows(300, 1, 0.45, seed));
            Table& t = s->table;
            const double dMax = 0.0045;  // between 4 and 5 of the smallest steps
            const Column before = columnOf(t, 1);
            const Column want = literalPass(before, dMax, inPlace);
            // The source: a copy in another column, or the column itself.
            std::vector<Extended> copy(std::size_t(t.nRows) + 1);
            std::vector<uint8_t> here(std::size_t(t.nRows) + 1);
            for (int r = 0; r <= t.nRows; ++r) {
                copy[std::size_t(r)] = t.obs(r, 1);
                here[std::size_t(r)] = t.present(r, 1);
            }
            // In place, the pass reads cells it has already filled. With the copy, it reads only
            // the original values, matching literalPass without inPlace.
            if (inPlace)
                InterpolationPass(t, t.cells.column(1), t.cells.flagColumn(1), 1, dMax).run();
            else
                InterpolationPass(t, copy.data(), here.data(), 1, dMax).run();
            expectColumn(t, 1, want, "seed " + std::to_string(seed) + (inPlace ? " in place" : ""));
        }
    }
}

TEST(ColourChannels, LinearCubicNoExtrapolationAndZero) {
    // Rows one unit apart, the cell of row 3 missing.
    struct Case {
        const char* what;
        std::vector<double> y;  // rows 1..5 (NaN absent)
        double dMax;
        bool present;
        double value;
    };
    // Because the function is a cubic, the four-point fit through rows 1, 2, 4 and 5 gives exactly
    // cubic(3) = 13.5 - 18 + 3 + 4 = 2.5.
    auto cubic = [](double t) { return 0.5 * t * t * t - 2 * t * t + t + 4; };
    // clang-format off
    const std::vector<Case> cases = {
        {"one neighbour each side: the straight line", {kAbsent, 1, kAbsent, 4, kAbsent}, 2.5, true, 2.5},
        {"two each side: the cubic through four", {cubic(1), cubic(2), kAbsent, cubic(4), cubic(5)}, 2.5, true, cubic(3)},
        {"two before, one after: the straight line", {0, 1, kAbsent, 4, kAbsent}, 2.5, true, 2.5},
        {"a second neighbour beyond dMax is dropped", {0, 1, kAbsent, 4, 9}, 1.5, true, 2.5},
        {"neighbours at dMax count", {1, kAbsent, kAbsent, kAbsent, 5}, 2, true, 3},
        {"neighbours beyond dMax do not", {1, kAbsent, kAbsent, kAbsent, 5}, 1.5, false, 0},
        {"nothing after: no extrapolation", {0, 1, kAbsent, kAbsent, kAbsent}, 2.5, false, 0},
        {"an interpolated 0 is absent", {kAbsent, -1, kAbsent, 1, kAbsent}, 2.5, false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<Row> rows;
        for (int i = 0; i < 5; ++i) rows.push_back({double(i + 1), c.y[std::size_t(i)]});
        const auto s = stateWith(rows);
        Table& t = s->table;
        InterpolationPass(t, t.cells.column(1), t.cells.flagColumn(1), 1, c.dMax).run();
        // In the case "neighbours at dMax count", rows 1 and 5 are each 2 from row 3, so the value
        // is (1 + 5) / 2 = 3. In "an interpolated 0", -1 and 1 give 0, which reads as absent.
        EXPECT_EQ(bool(t.present(3, 1)), c.present) << c.what;
        if (c.present) {
            EXPECT_NEAR(double(t.obs(3, 1)), c.value, 1e-12) << c.what;
        }
        // The ends have a neighbour on one side only.
        EXPECT_FALSE(t.present(1, 1) && std::isnan(c.y[0])) << c.what << ": the first row";
        EXPECT_FALSE(t.present(5, 1) && std::isnan(c.y[4])) << c.what << ": the last row";
    }
}

TEST(ColourChannels, ReplaceOriginalFillsEveryChannelFromItsUnchangedCopy) {
    auto s = stateWith(randomRows(200, 3, 0.5, 7));
    Table& t = s->table;
    // Two rows at one time: joined first, the smallest step is that of the
    // rest (the rows' times are distinct after that).
    t.obs(2, 0) = t.obs(1, 0);
    t.present(2, 1) = t.present(2, 2) = t.present(2, 3) = 0;
    t.present(1, 1) = 1;
    mergeEqualTimes(t);
    const Extended h = minimalStep(t);
    EXPECT_NEAR(double(h), 0.001, 1e-9);
    Column want[4];
    long filled = 0;  // absent cells that the literal walk fills
    for (int c = 1; c <= 3; ++c) {
        const Column before = columnOf(t, c);
        // The command fills each channel from an unchanged copy, so the reference is the pass
        // without inPlace, with dMax set to 7 smallest steps.
        want[c] = literalPass(before, double(7 * h), false);
        for (int r = 1; r <= t.nRows; ++r) filled += !before.p[r] && want[c].p[r];
    }
    // Taken before the command: channel 4 must hold the last channel as it was, not as it was
    // filled.
    const Column lastBefore = columnOf(t, 3);
    // The window is zeroed, so the command's reset to the first and last times can be seen.
    s->view.xLeft = s->view.xRight = 0;
    CollectingReporter rep;
    const Effects e = interpolationReplaceOriginal(*s, rep);
    for (int c = 1; c <= 3; ++c) expectColumn(t, c, want[c], "channel " + std::to_string(c));
    // The copy of the last channel stays beside it.
    expectColumn(t, 4, lastBefore, "the copy");
    EXPECT_EQ(t.nChan, 3);
    EXPECT_EQ(s->view.spinMax, 3);
    EXPECT_EQ(s->view.xLeft, t.obs(1, 0));
    EXPECT_EQ(s->view.xRight, t.obs(t.nRows, 0));
    EXPECT_TRUE(e.ranges && e.picture && e.fitOff);
    // The status text begins "Interpolated points: N ", where N is the number of cells the
    // reference filled across all three channels.
    EXPECT_EQ(rep.lastStatus.substr(0, rep.lastStatus.find('(')),
              "Interpolated points: " + std::to_string(filled) + " ");
    EXPECT_NE(rep.lastStatus.find("(neighbours within 0.00"), std::string::npos) << rep.lastStatus;
}

TEST(ColourChannels, ReplaceOriginalWithTwentyChannelsKeepsItsCopyApart) {
    auto s = stateWith(randomRows(60, 20, 0.5, 11));
    Table& t = s->table;
    // 41 smallest steps. Even with twenty channels, each channel must match the reference built
    // from its own unchanged values.
    const double dMax = double(41 * minimalStep(t));
    Column want[21];
    for (int c = 1; c <= 20; ++c) want[c] = literalPass(columnOf(t, c), dMax, false);
    CollectingReporter rep;
    interpolationReplaceOriginal(*s, rep);
    for (int c = 1; c <= 20; ++c) expectColumn(t, c, want[c], "channel " + std::to_string(c));
    EXPECT_EQ(t.nChan, 20);
}

TEST(ColourChannels, TwoToFiveFillsInPlaceAndSubtracts) {
    auto s = stateWith(randomRows(150, 2, 0.4, 5));
    Table& t = s->table;
    // Rows without values are dropped first, so the reference sees the same rows the command does.
    mergeEqualTimes(t);  // the command's first step: rows without values go
    const double dMax = double(50 * minimalStep(t));
    // Channel 1 is filled into channel 3 and channel 2 into channel 4, each in place, hence the
    // inPlace reference.
    const Column want3 = literalPass(columnOf(t, 1), dMax, true);
    const Column want4 = literalPass(columnOf(t, 2), dMax, true);
    CollectingReporter rep;
    interpolation2to5(*s, rep);
    EXPECT_TRUE(rep.messages.empty());
    expectColumn(t, 3, want3, "channel 3");
    expectColumn(t, 4, want4, "channel 4");
    int both = 0;
    // Channel 5 is channel 3 minus channel 4, and it is present only where both are.
    for (int r = 1; r <= t.nRows; ++r) {
        const bool b = want3.p[r] && want4.p[r];
        both += b;
        ASSERT_EQ(bool(t.present(r, 5)), b) << r;
        if (b) {
            EXPECT_NEAR(double(t.obs(r, 5)), want3.y[r] - want4.y[r], 1e-9);
        }
    }
    // Makes sure enough rows hold both values for the subtraction check to carry weight.
    EXPECT_GT(both, 50);
    EXPECT_EQ(t.nChan, 5);
    EXPECT_EQ(t.lastChan, 5);
    EXPECT_EQ(s->view.spinValue, 5);

    // A single channel is too few: one message, and no channel is added.
    auto one = stateWith({{1, 5}, {2, 6}});
    interpolation2to5(*one, rep);
    ASSERT_EQ(rep.messages.size(), 1u);
    EXPECT_EQ(rep.messages[0], kNeedTwoChannels);
    EXPECT_EQ(one->table.nChan, 1);
}

TEST(ColourChannels, ColoursAsNewChannels) {
    struct Case {
        int channels, shown;
        int firstNew, nChan;
    };
    // clang-format off
    const Case cases[] = {
        {5, 5, 6, 9},
        {12, 12, 13, 20},
        {4, 2, 5, 5},  // loaded channels 3 and 4, hidden by the selector, keep their data
    };
    // clang-format on
    for (const Case& c : cases) {
        // New channels start after the loaded channels, and they hold colours only of the shown
        // ones. Five channels give the colours 1-2 to 4-5 in channels 6 to 9. Twelve give eight
        // colours, stopping at channel 20. Four loaded with two shown give the one colour 1-2 in
        // channel 5.
        std::vector<Row> rows;
        for (int r = 1; r <= 3; ++r) {
            Row row{double(r)};
            for (int ch = 1; ch <= c.channels; ++ch)
                row.push_back(r == 2 && ch == 2 ? kAbsent : 10.0 * ch + r * ch * ch);
            rows.push_back(row);
        }
        auto s = stateWith(rows);
        Table& t = s->table;
        t.nChan = s->view.spinValue = c.shown;
        CollectingReporter rep;
        addColoursAsChannels(*s, rep);
        EXPECT_EQ(t.nChan, c.nChan) << c.channels;
        EXPECT_EQ(t.lastChan, c.nChan) << c.channels;
        EXPECT_EQ(s->view.spinValue, c.nChan);
        for (int d = c.firstNew; d <= c.nChan; ++d) {
            const int j = d - c.firstNew + 2;  // the colour j-1 minus j
            for (int r = 1; r <= 3; ++r) {
                // Only row 2 of channel 2 is absent, so the colours 1-2 and 2-3 are absent in row
                // 2.
                const bool both = !(r == 2 && (j == 2 || j - 1 == 2));
                ASSERT_EQ(bool(t.present(r, d)), both) << c.channels << " channel " << d;
                if (both) {
                    EXPECT_NEAR(double(t.obs(r, d)),
                                (10.0 * (j - 1) + r * (j - 1) * (j - 1)) - (10.0 * j + r * j * j),
                                1e-12);
                }
            }
        }
        // Loaded channels above the shown count keep their values.
        for (int ch = c.shown + 1; ch <= c.channels; ++ch)
            EXPECT_NEAR(double(t.obs(3, ch)), 10.0 * ch + 3 * ch * ch, 1e-12) << "kept " << ch;
    }
}

TEST(ColourChannels, NoRoomOrTooFewChannelsForColours) {
    CollectingReporter rep;
    // Twenty full channels leave no room, and one channel has no pair. Each case gives its own
    // message and leaves nChan unchanged.
    auto full = stateWith(randomRows(4, 20, 1, 3));
    addColoursAsChannels(*full, rep);
    auto one = stateWith({{1, 5}, {2, 6}});
    addColoursAsChannels(*one, rep);
    EXPECT_EQ(rep.messages, (std::vector<std::string>{kNoFreeChannel, kNeedTwoChannels}));
    EXPECT_EQ(full->table.nChan, 20);
    EXPECT_EQ(one->table.nChan, 1);
}

TEST(ColourChannels, ReplaceChannelsTwoOnWithColours) {
    // Row 2 lacks B and row 3 lacks C. Channel 1 stays A, so row 1 becomes 10, 10 - 4 = 6 and 4 -
    // 1 = 3.
    auto s = stateWith({{1, 10, 4, 1}, {2, 11, kAbsent, 2}, {3, 12, 6, kAbsent}});
    replaceChannelsWithColours(*s);
    const Table& t = s->table;
    // A, B, C -> A, A-B, B-C, absent where either cell is.
    const double want[3][3] = {{10, 6, 3}, {11, NAN, NAN}, {12, 6, NAN}};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            const double w = want[r - 1][c - 1];
            ASSERT_EQ(bool(t.present(r, c)), !std::isnan(w)) << r << " " << c;
            if (!std::isnan(w)) {
                EXPECT_EQ(double(t.obs(r, c)), w) << r << " " << c;
            }
        }
    }
}

}  // namespace
}  // namespace zyt
