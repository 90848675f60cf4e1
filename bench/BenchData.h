#pragma once
// What the picture benchmarks share: the clock, and the synthetic light
// curves they draw: rows 1e-5 days apart from JD 2460000, channel c a
// sinusoid around magnitude 12 + c with noise growing with c.
#include <chrono>
#include <cmath>
#include <cstdint>

namespace zyt::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A reproducible uniform number in [0, 1).
class Uniform {
  public:
    double operator()() {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) / 16777216.0;
    }

  private:
    uint32_t seed_ = 1;
};

inline double rowTime(int r) {
    return 2460000.0 + r * 1e-5;
}
inline double rowValue(int r, int c, Uniform& uni) {
    return 12 + c + 0.3 * std::sin(r * 1e-4 * c) + 0.05 * (uni() - 0.5) * c;
}

}  // namespace zyt::bench
