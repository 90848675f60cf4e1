#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "io/Format.h"

namespace zyt {
namespace {

// E23 as printf writes it: "%.14Le" with the exponent widened to four digits.
std::string printfE23(long double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", x);
    std::string s = buf;
    const std::size_t e = s.find('e');
    const char sign = s[e + 1];
    std::string exp = s.substr(e + 2);
    while (exp.size() < 4) exp = "0" + exp;
    return std::string(x < 0 ? "" : " ") + s.substr(0, e) + "E" + sign + exp;
}

TEST(Format, E23AgreesWithPrintfOverManyMagnitudes) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 200000; ++i) {
        const int e = int(rng() % 61) - 30;
        long double x = (long double)mantissa(rng) * std::pow(10.0L, e);
        if (rng() % 2) x = -x;
        ASSERT_EQ(fmtE23(x), printfE23(x)) << double(x);
    }
    // Halves at the 15th digit, powers of ten and their neighbours.
    for (long double x : {1.234567890123455L, 9.999999999999995L, 1e15L, 1e14L, 0.1L,
                          99999999999999.95L, 1e-5L, std::nextafter(1e10L, 0.0L)})
        EXPECT_EQ(fmtE23(x), printfE23(x)) << double(x);
}

}  // namespace
}  // namespace zyt
