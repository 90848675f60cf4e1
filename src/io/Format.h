#pragma once
// Every number format of the program's files and texts, each in one place.
// The decimal character of file formats is always '.'.
#include <cstring>
#include <string>

#include "core/Extended.h"

namespace zyt {

// F(w,d): fixed notation with d decimals (0..18), right-aligned in at least w
// characters; a wider number takes the room it needs.
std::string fmtF(Extended x, int w, int d);
void appendF(std::string& out, Extended x, int w, int d);

// The common case of F(w,d), written at `at` (room for kFixedFastRoom
// characters): a finite number below 9e15 / 10^d that is not within 1e-3 of
// a half in its last place, with w at most kFixedFastRoom - 40. Returns the
// end, or nullptr (nothing written) when appendF must make it.
inline constexpr int kFixedFastRoom = 80;
char* putFixedFast(char* at, Extended x, int w, int d);
// I(w) written at `at` (room for max(w, 20) characters); returns the end.
char* putI(char* at, long long v, int w);

// I(w): integer right-aligned in w characters. I: as many as it needs.
std::string fmtI(long long v, int w = 0);

// E23: " d.ddddddddddddddE+dddd" (a blank or '-', one digit, 14 decimals,
// the exponent with its sign and four digits): 23 characters.
std::string fmtE23(Extended x);

// The general format of messages and dialog fields: up to `digits`
// significant digits, no trailing zeros, fixed notation for 1e-5 <= |x| with
// at most `digits` integer digits, otherwise "d.dddE-7" / "1E20".
std::string fmtGeneral(Extended x, int digits = 15, char point = '.');

// Fixed notation with `decimals` decimals after rounding to at most
// `precision` significant digits (digits beyond them shown as zeros);
// scientific when the integer part has more than `precision` digits.
std::string fmtFixedPrec(Extended x, int precision, int decimals, char point = '.');

// printf "%.21Lg": the 21-significant-digit form of the batch runner.
std::string fmtG21(Extended x);

// A line of numbers made in a buffer and appended to `out` at once: the
// formats above without a call per number into the string.
class LineFormatter {
  public:
    explicit LineFormatter(std::string& out) : out_(out) {}
    ~LineFormatter() { flush(); }
    LineFormatter(const LineFormatter&) = delete;
    LineFormatter& operator=(const LineFormatter&) = delete;

    void F(Extended x, int w, int d) {
        if (end_ + kFixedFastRoom > buf_ + sizeof buf_) flush();
        if (char* e = putFixedFast(end_, x, w, d)) {
            end_ = e;
        } else {
            flush();
            appendF(out_, x, w, d);
        }
    }
    void I(long long v, int w) {
        if (w > kFixedFastRoom - 20) {
            text(fmtI(v, w));
            return;
        }
        if (end_ + kFixedFastRoom > buf_ + sizeof buf_) flush();
        end_ = putI(end_, v, w);
    }
    void text(const std::string& s) { text(s.data(), s.size()); }
    void crlf() {
        ch('\r');
        ch('\n');
    }
    void text(const char* s, std::size_t n) {
        if (end_ + n > buf_ + sizeof buf_) {
            flush();
            out_.append(s, n);
            return;
        }
        std::memcpy(end_, s, n);
        end_ += n;
    }
    void ch(char c) {
        if (end_ + 1 > buf_ + sizeof buf_) flush();
        *end_++ = c;
    }
    void flush() {
        out_.append(buf_, std::size_t(end_ - buf_));
        end_ = buf_;
    }

  private:
    std::string& out_;
    char buf_[512];
    char* end_ = buf_;
};

}  // namespace zyt
