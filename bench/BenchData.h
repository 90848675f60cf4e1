#pragma once
// What the benchmarks share: the clock, the best of three runs, and the
// synthetic light curves the picture benchmarks draw: rows 1e-5 days apart
// from JD 2460000, channel c a sinusoid around magnitude 12 + c with noise
// growing with c.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>

namespace zyt::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// The shortest wall time of three runs, in seconds.
inline double bestOf3(const std::function<void()>& once) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        once();
        const double s = seconds(t0, Clock::now());
        best = s < best ? s : best;
    }
    return best;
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
