/*
 * Checks the fixed, integer, E23, general and fixed-with-precision formatters against literal
 * strings and against printf, and checks that LineFormatter appends exactly what the single-value
 * functions return. The printf comparisons draw values from seeded generators, so every run tests
 * the same numbers. fmtF takes the value, a minimum field width and a count of decimals; a result
 * wider than the field is not cut, as the 12345.678 and 1e20 rows show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "io/Format.h"

namespace zyt {
namespace {

// Each entry is formatted when the array is built, so a row pairs the produced text with the
// wanted text. The tie 2.5 with no decimals gives "2", which matches printf rounding an exact half
// to the even digit.
TEST(Format, FixedIntegerAndE23) {
    // clang-format off
    struct Case {
        std::string got, want;
    } cases[] = {
        {fmtF(5.5L, 11, 5), "    5.50000"},
        {fmtF(-1.23456L, 7, 4), "-1.2346"},
        {fmtF(12345.678L, 7, 4), "12345.6780"},  // a wider number takes the room
        {fmtF(-0.00001L, 7, 4), "-0.0000"},
        {fmtF(0, 8, 5), " 0.00000"},
        {fmtF(2459000.123456L, 11, 5), "2459000.12346"},
        {fmtF(2.5L, 1, 0), "2"},
        {fmtF(1e20L, 3, 1), "100000000000000000000.0"},
        {fmtF(INFINITY, 7, 4), "   +Inf"},
        {fmtI(5, 4), "   5"},
        {fmtI(-12), "-12"},
        {fmtE23(1), " 1.00000000000000E+0000"},
        {fmtE23(-12.5L), "-1.25000000000000E+0001"},
        {fmtE23(0), " 0.00000000000000E+0000"},
        {fmtE23(6.283185307179586477L), " 6.28318530717959E+0000"},
        {fmtE23(1.5e-300L), " 1.50000000000000E-0300"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    // The E23 length is fixed: sign or blank, one digit, point, 14 digits, 'E', exponent sign and
    // four exponent digits make 1+1+1+14+1+1+4 = 23.
    EXPECT_EQ(fmtE23(123.0L).size(), 23u);
}

// rng() % 2000000000 - 1000000000 spans [-1e9, 1e9-1], so x is a whole multiple of 1e-4 in
// [-100000, 99999.9999]; multiplying by 1.37 gives values that are not exact at five decimals, so
// rounding is exercised too. ASSERT stops at the first mismatch instead of printing thousands.
TEST(Format, FastFixedPathAgreesWithPrintf) {
    std::mt19937_64 rng(5);
    for (int i = 0; i < 100000; ++i) {
        const long double x = (long double)(int64_t(rng() % 2000000000) - 1000000000) / 1e4L;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%7.4Lf", x);
        ASSERT_EQ(fmtF(x, 7, 4), buf);
        std::snprintf(buf, sizeof buf, "%11.5Lf", x * 1.37L);
        ASSERT_EQ(fmtF(x * 1.37L, 11, 5), buf);
    }
}

// d runs 0..6 and the scale 10^0..10^13, so x reaches about ±1e13. For example x near 1e13 with d
// = 6 needs about 1e19 units of the last place, far above 2^40 (about 1.1e12), while a small x
// with few decimals stays below, so both paths are reached.
TEST(Format, FixedAgreesWithPrintfOnEitherSideOfTheDoublePrecisionPath) {
    // Below 2^40 units of the last place the fast path works in double,
    // above it in Extended; both must round as printf does.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const int d = int(rng() % 7);
        const long double scale = std::pow(10.0L, int(rng() % 14));
        const long double x =
            (long double)(int64_t(rng() % 2000000000) - 1000000000) / 1e9L * scale;
        char buf[96];
        // The "*" takes the decimals from d, so the same call covers every count.
        std::snprintf(buf, sizeof buf, "%9.*Lf", d, x);
        ASSERT_EQ(fmtF(x, 9, d), buf) << d;
    }
}

// Cells cover NaN, a value far wider than its field, a tiny value that rounds to zero and fields
// of 40 and 60. For integers, line.I with width 0 must match fmtI with its default width, and
// 123456 in width 2 takes the room it needs.
TEST(Format, LineFormatterWritesWhatTheSingleFormatsWrite) {
    // clang-format off
    struct Cell {
        long double x;
        int w, d;
    } cells[] = {
        {12.34565L, 8, 4}, {-0.00001L, 8, 4}, {2459000.123456L, 11, 5}, {1e300L, 8, 4},
        {NAN, 8, 4}, {0.5L, 1, 0}, {1e-50L, 9, 4}, {-7.25L, 40, 2}, {3, 60, 1},
    };
    // clang-format on
    std::string want, got;
    for (const Cell& c : cells) appendF(want, c.x, c.w, c.d);
    want += fmtI(-12, 3) + fmtI(7, 5) + fmtI(INT64_MIN) + fmtI(123456, 2) + "\r\n";
    {
        // The formatter lives in its own block, so it is destroyed before got is compared.
        LineFormatter line(got);
        for (const Cell& c : cells) line.F(c.x, c.w, c.d);
        line.I(-12, 3);
        line.I(7, 5);
        line.I(INT64_MIN, 0);
        line.I(123456, 2);
        line.crlf();
    }
    EXPECT_EQ(got, want);
}

// fmtGeneral keeps up to 15 significant digits and uses exponent form from 1e15 up and for 1.5e-7,
// but not for 0.00001; its third argument replaces the decimal point. fmtFixedPrec(x, 5, 2) rounds
// to 5 significant digits and then shows 2 decimals: 1234.567 becomes 1234.6, written "1234.60",
// and 123456.7, with more integer digits than that, turns to "1.2346E5".
TEST(Format, GeneralAndFixedWithPrecision) {
    // clang-format off
    struct Case {
        std::string got, want;
    } cases[] = {
        {fmtGeneral(0.5L), "0.5"},
        {fmtGeneral(100), "100"},
        {fmtGeneral(-2459000.125L), "-2459000.125"},
        {fmtGeneral(1.0L / 3), "0.333333333333333"},
        {fmtGeneral(123456789012345.0L), "123456789012345"},
        {fmtGeneral(1e15L), "1E15"},
        {fmtGeneral(0.00001L), "0.00001"},
        {fmtGeneral(1.5e-7L), "1.5E-7"},
        {fmtGeneral(0), "0"},
        {fmtGeneral(0.25L, 15, ','), "0,25"},
        {fmtFixedPrec(0, 5, 2), "0.00"},
        {fmtFixedPrec(12.3456L, 5, 2), "12.35"},
        {fmtFixedPrec(-3.5L, 5, 2), "-3.50"},
        {fmtFixedPrec(1234.567L, 5, 2), "1234.60"},
        {fmtFixedPrec(123456.7L, 5, 2), "1.2346E5"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace zyt
