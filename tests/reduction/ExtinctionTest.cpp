/*
 * Tests the extinction fit, the straight line of a channel's values against airmass over the rows
 * where that channel is present. The fixture builds a six-row table whose channels are exact,
 * noisy or constant functions of a known airmass array. Separate cases check the fit against
 * closed-form least squares and against the undefined cases. They also cover extinctionText and
 * extinctionCommand, which write one line per catalogue star and then a mean-airmass line, the
 * naming of the result file, and the parsing of the catalogue file with its error messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/Errors.h"
#include "fit/FitFixture.h"
#include "reduction/Extinction.h"
#include "support/TempDir.h"

namespace zyt {
namespace {

using test::readFile;
using test::TempDir;

// The numbers of one result line.
std::vector<long double> numbers(const std::string& line) {
    // Reads whitespace-separated numbers until the first token that is not a number, so trailing
    // words end the list.
    std::istringstream in(line);
    std::vector<long double> out;
    long double v;
    while (in >> v) out.push_back(v);
    return out;
}

// Splits on CR LF; text that does not end in CR LF fails the test and its tail is dropped.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "lines end CR LF";
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Rows with channel values built from the airmass: channel 1 = 10 + 0.25 X
// exactly, channel 2 = 12 - 0.5 X plus a known scatter.
struct ExtinctionTest : ::testing::Test {
    std::unique_ptr<State> s;
    const std::vector<long double> x = {1.0L, 1.25L, 1.5L, 2.0L, 2.5L, 3.0L};
    const std::vector<long double> noise = {0.01L, -0.02L, 0.0L, 0.015L, -0.01L, 0.005L};
    void SetUp() override {
        std::vector<std::vector<Extended>> rows;
        for (std::size_t i = 0; i < x.size(); ++i)
            rows.push_back({58000 + 0.01L * i, 10 + 0.25L * x[i], 12 - 0.5L * x[i] + noise[i], 7});
        s = test::tableOf(rows);
        // The airmass array is 1-based like the table rows, so element 0 is an unused zero.
        s->corrections.airmass.assign(x.size() + 1, 0);
        for (std::size_t i = 0; i < x.size(); ++i) s->corrections.airmass[i + 1] = x[i];
    }
};

TEST_F(ExtinctionTest, ExactLineHasNoScatter) {
    const ExtinctionFit f = fitExtinction(*s, 1);
    ASSERT_TRUE(f.defined);
    EXPECT_EQ(f.count, 6);
    EXPECT_NEAR(double(f.a), 10, 1e-15);
    EXPECT_NEAR(double(f.b), 0.25, 1e-15);
    EXPECT_NEAR(double(f.sigmaA), 0, 1e-14);
    EXPECT_NEAR(double(f.sigmaB), 0, 1e-14);
}

// The scattered channel against the textbook formulas of a straight line.
TEST_F(ExtinctionTest, ScatteredLineAndItsErrors) {
    // Plain-sum least squares for comparison: b = (n·Sxy − Sx·Sy)/Δ, a = (Sy − b·Sx)/n with Δ =
    // n·Sxx − Sx².
    long double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const long double n = x.size();
    std::vector<long double> y;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y.push_back(12 - 0.5L * x[i] + noise[i]);
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    const long double delta = n * sxx - sx * sx;
    const long double b = (n * sxy - sx * sy) / delta, a = (sy - b * sx) / n;
    long double ss = 0;
    for (std::size_t i = 0; i < x.size(); ++i) ss += (y[i] - a - b * x[i]) * (y[i] - a - b * x[i]);
    // The residual variance uses n − 2 degrees of freedom, giving σa² = s²·Sxx/Δ and σb² = s²·n/Δ.
    const long double s2 = ss / (n - 2);
    const ExtinctionFit f = fitExtinction(*s, 2);
    ASSERT_TRUE(f.defined);
    EXPECT_NEAR(double(f.a - a), 0, 1e-15);
    EXPECT_NEAR(double(f.b - b), 0, 1e-15);
    EXPECT_NEAR(double(f.sigmaA - std::sqrt(s2 * sxx / delta)), 0, 1e-15);
    EXPECT_NEAR(double(f.sigmaB - std::sqrt(s2 * n / delta)), 0, 1e-15);
}

TEST_F(ExtinctionTest, ResultFileLinesAndTheMeanAirmass) {
    // The last star (channel 3, all 7) is absent in rows 1 and 2: its fit
    // uses rows 3..6 (c = 4), and the mean airmass is still that of rows
    // 1..4 of the table.
    s->table.present(1, 3) = 0;
    s->table.present(2, 3) = 0;
    // A value the command must not touch, checked at the end.
    s->fitResult.nParams = 5;  // the table's own fit is left alone
    TempDir dir;
    ExtinctionCatalogue cat;
    // Catalogue entry i goes with channel i: the third entry fits channel 3, the constant 7.
    cat.stars = {{1.5L, 0.25L}, {2.5L, -0.75L}, {3, 1}};
    extinctionCommand(*s, cat, dir.file("res"));
    const auto out = lines(readFile(dir.file("res.dat")));
    ASSERT_EQ(out.size(), 4u);
    const auto star1 = numbers(out[0]);
    ASSERT_EQ(star1.size(), 6u);
    // Each line starts with the catalogue's second number, then its first, then the fit values: a
    // at index 2 and b at index 4.
    EXPECT_EQ(out[0].substr(0, 24), " 2.50000000000000E-0001 ");  // v first, in E23
    EXPECT_EQ(star1[1], 1.5L);
    EXPECT_NEAR(double(star1[2]), 10, 1e-13);
    EXPECT_NEAR(double(star1[4]), 0.25, 1e-13);
    EXPECT_EQ(numbers(out[1]).size(), 6u);
    const auto star3 = numbers(out[2]);
    ASSERT_EQ(star3.size(), 6u);
    EXPECT_NEAR(double(star3[2]), 7, 1e-13);
    EXPECT_NEAR(double(star3[4]), 0, 1e-13);
    // The mean airmass is taken over the first c table rows, c being the point count of the last
    // star's fit.
    EXPECT_EQ(out[3], " 1.43750000000000E+0000");  // (1 + 1.25 + 1.5 + 2) / 4
    EXPECT_EQ(s->fitResult.nParams, 5);
}

// Cases in which the line cannot be fitted or has no points at all.
TEST_F(ExtinctionTest, UndefinedFits) {
    // Fewer than three points.
    for (int r = 3; r <= 6; ++r) s->table.present(r, 1) = 0;
    EXPECT_FALSE(fitExtinction(*s, 1).defined);
    EXPECT_EQ(fitExtinction(*s, 1).count, 2);
    // Every airmass the same.
    for (std::size_t r = 1; r < s->corrections.airmass.size(); ++r)
        s->corrections.airmass[r] = 1.5L;
    // All airmasses equal makes Δ zero, so the fit is undefined.
    EXPECT_FALSE(fitExtinction(*s, 2).defined);
    // A star beyond the loaded channels has no points.
    EXPECT_EQ(fitExtinction(*s, 9).count, 0);
    ExtinctionCatalogue cat;
    cat.stars = {{1, 2}, {3, 4}};
    // Undefined fits still get a line, with the word "undefined" after the two catalogue numbers.
    const auto out = lines(extinctionText(*s, cat));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], " 2.00000000000000E+0000  1.00000000000000E+0000 undefined");
    EXPECT_EQ(out[1].substr(48), "undefined");
    // No stars: no mean-airmass line either.
    EXPECT_EQ(extinctionText(*s, ExtinctionCatalogue{}), "");
}

// The cases show that a name ending in "dat" or "DAT" is kept, even without a point, and that any
// other name, "Dat" included, gets ".dat" appended.
TEST(ExtinctionFiles, ResultName) {
    struct Case {
        const char* chosen;
        const char* written;
    };
    // clang-format off
    const Case cases[] = {
        {"mydat", "mydat"},
        {"res", "res.dat"},
        {"res.txt", "res.txt.dat"},
        {"a.DAT", "a.DAT"},
        {"a.Dat", "a.Dat.dat"},
        {"ab", "ab.dat"},
        {"", ".dat"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(extinctionResultName(c.chosen), c.written) << c.chosen;
}

TEST(ExtinctionFiles, Catalogue) {
    const ExtinctionCatalogue cat =
        parseExtinctionCatalogue("2 stars\n1.5 0.3 extra words\n\t2   -0.1\n", "cat.ini");
    ASSERT_EQ(cat.stars.size(), 2u);
    EXPECT_EQ(cat.stars[1].first, 2);
    EXPECT_EQ(cat.stars[1].second, -0.1L);
    EXPECT_TRUE(parseExtinctionCatalogue("0\n", "cat.ini").stars.empty());

    struct Bad {
        const char* text;
        const char* why;
    };
    // clang-format off
    const Bad bad[] = {
        {"", "line 1: the number of stars is missing"},
        {"x\n", "line 1: the first word must be the number of stars"},
        {"21\n", "line 1: the number of stars must be 0 to 20"},
        {"-1\n", "line 1: the number of stars must be 0 to 20"},
        {"2\n1 2\n", "line 3: the catalogue ends before star 2"},
        {"1\n1 a\n", "line 2: two numbers expected for star 1"},
        {"1\n1\n", "line 2: two numbers expected for star 1"},
    };
    // clang-format on
    for (const Bad& b : bad) {
        // Each bad text must throw IoError whose message starts with the quoted file name and then
        // the line number.
        try {
            parseExtinctionCatalogue(b.text, "cat.ini");
            ADD_FAILURE() << b.text;
        } catch (const IoError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("\"cat.ini\", ") + b.why);
        }
    }
    // A file that cannot be opened also gives IoError.
    EXPECT_THROW(readExtinctionCatalogue("/nonexistent/cat.ini"), IoError);
}

}  // namespace
}  // namespace zyt
