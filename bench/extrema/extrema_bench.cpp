// "search extremum" on synthetic light curves of 2,000 and 5,000 rows: a
// pulsating star (period 0.3 d, amplitude 0.4 mag, noise 0.01 mag) observed
// every 3 minutes over several nights with daytime gaps. Prints the wall
// time of the whole command (every window fit, the four files), the
// processor time of all its threads (on a machine that others share the wall
// time says little without it) and the number of windows and candidates.
// The files are written into a temporary folder and removed.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>

#include "core/State.h"
#include "fit/ExtremumSearch.h"

namespace {

std::unique_ptr<zyt::State> lightCurve(int rows) {
    using namespace zyt;
    auto s = std::make_unique<State>();
    Table& t = s->table;
    std::mt19937 gen(12345);
    std::normal_distribution<double> noise(0.0, 0.01);
    Extended time = 2459000.3L;
    for (int r = 1; r <= rows; ++r) {
        // 200 points a night (10 hours), then a gap to the next evening.
        time += (r % 200 == 0) ? 0.6L : 3.0L / 1440;
        t.obs(r, kTimeCol) = time;
        t.obs(r, 1) = 12 + 0.4L * std::sin(kTwoPi * time / 0.3L) + noise(gen);
        t.present(r, 1) = 1;
        t.noteRowUsed(r);
    }
    t.nRows = rows;
    t.nChan = t.lastChan = 1;
    t.fileList = std::vector<std::string>{"bench.dat"};
    return s;
}

}  // namespace

int main() {
    using namespace zyt;
    const auto dir = std::filesystem::temp_directory_path() / "zyt-bench-extrema";
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    for (int rows : {2000, 5000}) {
        auto s = lightCurve(rows);
        CollectingReporter rep;
        const auto t0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        const ExtremumSearchOutcome o = searchExtremum(*s, rep, folder);
        const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf(
            "search extremum, %d rows: %.2f s wall, %.2f s processor (%lld parabolas, "
            "%lld + %lld candidates, %lld + %lld kept)\n",
            rows, secs, cpu, o.windows, o.maxima, o.minima, o.maximaKept, o.minimaKept);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
