#include "io/Format.h"

#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zyt {
namespace {

// snprintf in the C locale, whatever the process locale is (the window
// library sets it from the environment).
struct CNumericScope {
    CNumericScope() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        old = uselocale(c);
    }
    ~CNumericScope() { uselocale(old); }
    locale_t old;
};

template <class... Args>
std::string printfC(const char* fmt, Args... args) {
    CNumericScope scope;
    char buf[128];
    int n = std::snprintf(buf, sizeof buf, fmt, args...);
    if (n < int(sizeof buf)) return std::string(buf, std::size_t(n));
    std::string big(std::size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt, args...);
    big.resize(std::size_t(n));
    return big;
}

void padLeft(std::string& out, std::size_t start, int w) {
    const std::size_t len = out.size() - start;
    if (int(len) < w) out.insert(start, std::size_t(w) - len, ' ');
}

std::string nonFinite(Extended x) {
    if (std::isnan(x)) return "Nan";
    return x < 0 ? "-Inf" : "+Inf";
}

const double kP10Double[19] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                               1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
const Extended kP10[19] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                           1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};

// Decimal digits and exponent of x rounded to n significant digits.
struct Decimal {
    bool neg = false;
    std::string digits;  // n digits, first nonzero unless x == 0
    int exp10 = 0;       // x ~ 0.d1d2... * 10^(exp10+1), i.e. d1 has weight 10^exp10
};

Decimal toDecimal(Extended x, int n) {
    Decimal d;
    d.neg = std::signbit(x);
    std::string s = printfC("%.*Le", n - 1, std::fabs(x));
    // s = "d.ddddde+XX" (or "de+XX" when n == 1)
    const std::size_t epos = s.find('e');
    for (std::size_t i = 0; i < epos; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    d.exp10 = std::atoi(s.c_str() + epos + 1);
    return d;
}

// "00".."99": digits are made two at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

const uint64_t kP10Int[20] = {1ULL,
                              10ULL,
                              100ULL,
                              1000ULL,
                              10000ULL,
                              100000ULL,
                              1000000ULL,
                              10000000ULL,
                              100000000ULL,
                              1000000000ULL,
                              10000000000ULL,
                              100000000000ULL,
                              1000000000000ULL,
                              10000000000000ULL,
                              100000000000000ULL,
                              1000000000000000ULL,
                              10000000000000000ULL,
                              100000000000000000ULL,
                              1000000000000000000ULL,
                              10000000000000000000ULL};

// The integer n as a number with d decimals (n = value * 10^d, n < 10^19),
// right-aligned in at least w characters, written at `at` (room for
// max(w, 21) + 16); returns the end. Written from the right, two digits at
// a time, straight into place.
char* putScaled(char* at, uint64_t n, bool negative, int w, int d) {
    int digits = 1;
    while (digits < 19 && n >= kP10Int[digits]) ++digits;
    if (digits < d + 1) digits = d + 1;
    const int len = int(negative) + digits + (d > 0 ? 1 : 0);
    const int pad = w > len ? w - len : 0;
    // Blanks in whole words; the room allows writing a few too many.
    for (int i = 0; i < pad; i += 8) std::memcpy(at + i, "        ", 8);
    char* const end = at + pad + len;
    char* p = end;
    int k = d;
    while (k >= 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
        k -= 2;
    }
    if (k == 1) {
        *--p = char('0' + n % 10);
        n /= 10;
    }
    if (d > 0) *--p = '.';
    int intDigits = digits - d;
    while (intDigits >= 2) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
        intDigits -= 2;
    }
    if (intDigits == 1) *--p = char('0' + n % 10);
    if (negative) *--p = '-';
    return end;
}

}  // namespace

char* putFixedFast(char* at, Extended x, int w, int d) {
    if (!std::isfinite(x) || d < 0 || d > 18 || w > kFixedFastRoom - 40) return nullptr;
    // Below 2^40 units of the last place the product in double precision is
    // within 2.5e-4 of the exact one, well inside the 1e-3 kept from a half:
    // its rounding is that of the exact value, and it is much cheaper.
    const double yd = std::fabs(double(x)) * kP10Double[d];
    if (yd < 1099511627776.0) {
        const uint64_t whole = uint64_t(yd);
        const double fracd = yd - double(whole);
        if (!(std::fabs(fracd - 0.5) > 1e-3)) return nullptr;
        return putScaled(at, whole + (fracd > 0.5 ? 1 : 0), std::signbit(x), w, d);
    }
    const Extended y = std::fabs(x) * kP10[d];
    // One rounding of an exact product: its error is below 2^-64 |y|, so
    // away from a half the integer rounding is that of the exact value.
    if (!(y < 9.0e15L)) return nullptr;
#if defined(__x86_64__) && LDBL_MANT_DIG == 64
    // The integer part without switching the x87 rounding mode (result
    // files hold millions of these numbers): 2^63 + y keeps only whole
    // units, and its significand (the low eight bytes of the 80-bit value)
    // is 2^63 + the integer.
    Extended big = y + 9223372036854775808.0L;
    Extended fl = big - 9223372036854775808.0L;
    if (fl > y) {
        big -= 1;
        fl -= 1;
    }
    uint64_t whole = 0;
    std::memcpy(&whole, &big, sizeof whole);
    whole -= uint64_t(1) << 63;
#else
    const Extended fl = std::floor(y);
    const uint64_t whole = uint64_t(fl);
#endif
    const Extended frac = y - fl;
    if (!(std::fabs(frac - 0.5L) > 1e-3L)) return nullptr;
    return putScaled(at, whole + (frac > 0.5L ? 1 : 0), std::signbit(x), w, d);
}

void appendF(std::string& out, Extended x, int w, int d) {
    char buf[kFixedFastRoom];
    if (char* end = putFixedFast(buf, x, w, d)) {
        out.append(buf, std::size_t(end - buf));
        return;
    }
    const std::size_t start = out.size();
    if (!std::isfinite(x)) {
        out += nonFinite(x);
        padLeft(out, start, w);
        return;
    }
    out += printfC("%*.*Lf", w, d, x);
}

std::string fmtF(Extended x, int w, int d) {
    std::string s;
    appendF(s, x, w, d);
    return s;
}

char* putI(char* at, long long v, int w) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* p = end;
    // The magnitude as unsigned, so that the most negative value works too.
    unsigned long long u = v < 0 ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) *--p = '-';
    for (int i = int(end - p); i < w; ++i) *at++ = ' ';
    while (p < end) *at++ = *p++;
    return at;
}

std::string fmtI(long long v, int w) {
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%*lld", w, v);
    return std::string(buf, std::size_t(n));
}

namespace {

// The 15 digits of E23 without printf: |x| * 10^k or |x| / 10^-k (the power
// exact, |k| <= 18) is one correctly rounded operation, so away from a half its rounding to
// an integer is that of the exact value. False where that cannot be told
// (or k is out of range); the caller then asks printf.
bool e23Digits(Extended ax, Decimal& d) {
    int e = int(std::floor(std::log10(ax)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = 14 - e;
        if (k > 18 || k < -18) return false;
        const Extended y = k >= 0 ? ax * kP10[k] : ax / kP10[-k];
        if (y < 1e14L) {
            --e;
            continue;
        }
        if (y >= 1e15L) {
            ++e;
            continue;
        }
        const Extended fl = std::floor(y);
        const Extended frac = y - fl;
        if (std::fabs(frac - 0.5L) <= 1e-3L) return false;
        uint64_t n = uint64_t(fl) + (frac > 0.5L ? 1 : 0);
        if (n == 1000000000000000ULL) {
            n = 100000000000000ULL;
            ++e;
        }
        d.digits.assign(15, '0');
        for (int i = 14; i >= 0; --i, n /= 10) d.digits[std::size_t(i)] = char('0' + n % 10);
        d.exp10 = e;
        return true;
    }
    return false;
}

}  // namespace

std::string fmtE23(Extended x) {
    if (!std::isfinite(x)) {
        std::string s = nonFinite(x);
        return std::string(23 - s.size(), ' ') + s;
    }
    Decimal d;
    d.neg = std::signbit(x);
    if (x == 0 || !e23Digits(std::fabs(x), d)) d = toDecimal(x, 15);
    std::string s;
    s.reserve(23);
    s.push_back(d.neg ? '-' : ' ');
    s.push_back(d.digits[0]);
    s.push_back('.');
    s.append(d.digits, 1, std::string::npos);
    s.push_back('E');
    int e = d.exp10;
    if (x == 0) e = 0;
    s.push_back(e < 0 ? '-' : '+');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", std::abs(e));
    s += buf;
    return s;
}

std::string fmtGeneral(Extended x, int digits, char point) {
    if (!std::isfinite(x)) return nonFinite(x);
    if (x == 0) return "0";
    Decimal d = toDecimal(x, digits);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string s = d.neg ? "-" : "";
    const int e = d.exp10;
    const int n = int(d.digits.size());
    if (e >= -5 && e < digits) {
        if (e < 0) {
            s += "0";
            s.push_back(point);
            s.append(std::size_t(-e - 1), '0');
            s += d.digits;
        } else if (n <= e + 1) {
            s += d.digits;
            s.append(std::size_t(e + 1 - n), '0');
        } else {
            s.append(d.digits, 0, std::size_t(e + 1));
            s.push_back(point);
            s.append(d.digits, std::size_t(e + 1), std::string::npos);
        }
        return s;
    }
    s.push_back(d.digits[0]);
    if (n > 1) {
        s.push_back(point);
        s.append(d.digits, 1, std::string::npos);
    }
    s += "E" + std::to_string(e);
    return s;
}

std::string fmtFixedPrec(Extended x, int precision, int decimals, char point) {
    if (!std::isfinite(x)) return nonFinite(x);
    if (precision < 1) precision = 1;
    if (x != 0) {
        Decimal d = toDecimal(x, precision);
        if (d.exp10 >= precision) return fmtGeneral(x, precision, point);
        // Significant digits that the decimals allow, if fewer than precision.
        const int allowed = d.exp10 + 1 + decimals;
        if (allowed >= precision) {
            // Render the rounded digits in fixed notation, zeros beyond them.
            std::string intPart, fracPart;
            const int e = d.exp10;
            for (int pos = std::max(e, 0); pos >= 0; --pos) {
                const int idx = e - pos;
                intPart.push_back(
                    idx >= 0 && idx < int(d.digits.size()) ? d.digits[std::size_t(idx)] : '0');
            }
            for (int k = 1; k <= decimals; ++k) {
                const int idx = e + k;
                fracPart.push_back(
                    idx >= 0 && idx < int(d.digits.size()) ? d.digits[std::size_t(idx)] : '0');
            }
            std::string s = d.neg ? "-" : "";
            s += intPart;
            if (decimals > 0) {
                s.push_back(point);
                s += fracPart;
            }
            return s;
        }
    }
    std::string s = printfC("%.*Lf", decimals, x);
    if (point != '.')
        for (char& c : s)
            if (c == '.') c = point;
    return s;
}

std::string fmtG21(Extended x) {
    return printfC("%.21Lg", x);
}

}  // namespace zyt
