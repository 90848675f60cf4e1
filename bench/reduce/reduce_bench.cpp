// RUN on 1,000,000 rows of 10 channels: the variable in channel 1 and nine
// comparison stars with a shared transparency trend and scatters from 0.005
// to 0.045. Times the whole command (the 41 weight rounds, the "_lc",
// "_stat" and "fin" files, the light curve and the zero point) and the
// weight determination alone, and counts the allocations of the latter to
// show that they do not grow with the rounds or the rows. The files hold
// about 260 MB.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "../CountAllocations.h"
#include "core/Parallel.h"
#include "core/State.h"
#include "reduction/ArtificialStar.h"

namespace {

using namespace zyt;
constexpr int kRows = 1000000;
constexpr int kChannels = 10;

// A fixed pseudo-random sequence of roughly normal deviates.
struct Noise {
    unsigned long long x = 88172645463325252ULL;
    double uniform() {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return double(x >> 11) / 9007199254740992.0;
    }
    double normal() {
        double s = 0;
        for (int i = 0; i < 12; ++i) s += uniform();
        return s - 6;
    }
};

void fill(State& s, const std::string& folder) {
    Table& t = s.table;
    Noise noise;
    for (int r = 1; r <= kRows; ++r) {
        const Extended time = 2460000 + r * 2e-5L;
        const Extended trend = 0.3L * std::sin(Extended(r) * 1e-5L);
        t.obs(r, kTimeCol) = time;
        for (int ch = 1; ch <= kChannels; ++ch) {
            const Extended light = ch == 1 ? 0.4L * std::sin(Extended(r) * 3e-4L) : 0;
            t.obs(r, ch) = 11 + ch * 0.3L + trend + light + 0.005L * ch * noise.normal();
            t.present(r, ch) = 1;
        }
        t.noteRowUsed(r);
    }
    t.nRows = kRows;
    t.nChan = t.lastChan = kChannels;
    t.chanUnmarked[1] = 0;
    for (int ch = 2; ch <= kChannels; ++ch) t.chanUnmarked[std::size_t(ch)] = 1;
    t.fileList = std::vector<std::string>{folder + "/bench.dat"};
    t.dataFileName = s.openDialogFileName = folder + "/bench.dat";
    t.settingsPath = folder + "/zyt.ini";
}

// Wall time, and the processor time of all threads (which a busy machine
// stretches less).
struct Clock {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = cpuNow();
    static double cpuNow() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
    }
    double wallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    }
    double cpuSeconds() const { return cpuNow() - cpu; }
};

}  // namespace

// The result files go to a folder under the temporary folder, or under the
// folder given as the argument (e.g. /dev/shm to leave the disk out).
int main(int argc, char** argv) {
    const std::filesystem::path base =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
    const std::string folder = (base / "zyt_bench_reduce").string();
    std::filesystem::create_directories(folder);
    CollectingReporter rep;

    double bestWeights = 1e9, bestRun = 1e9, cpuWeights = 1e9, cpuRun = 1e9;
    long allocations = 0;
    for (int rep3 = 0; rep3 < 3; ++rep3) {
        auto s = std::make_unique<State>();
        fill(*s, folder);
        s->red.compChan = 2;

        const long before = gAllocations;
        Clock c;
        if (determineWeights(*s, rep) != WeightStatus::Done) {
            std::printf("weight determination failed\n");
            return 1;
        }
        bestWeights = std::min(bestWeights, c.wallSeconds());
        cpuWeights = std::min(cpuWeights, c.cpuSeconds());
        allocations = gAllocations - before;

        c = Clock();
        runCommand(*s, rep, [](State& st) -> std::optional<Effects> {
            return comparisonDialogOk(st, {2, "11.5", false});
        });
        bestRun = std::min(bestRun, c.wallSeconds());
        cpuRun = std::min(cpuRun, c.cpuSeconds());
        if (rep3 == 2)
            std::printf("weights: %.6Lf %.6Lf %.6Lf ... meanCompSigma %.6Lf\n",
                        s->red.compWeight[2], s->red.compWeight[3], s->red.compWeight[4],
                        s->red.meanCompSigma);
    }
    std::printf(
        "weight determination (41 rounds, _lc and _stat): %d rows x %d channels: %.3f s "
        "(best of 3; %.3f s of processor time on %d threads), %ld allocations\n",
        kRows, kChannels, bestWeights, cpuWeights, workerCount(), allocations);
    std::printf(
        "RUN (dialog OK, weights, light curve with fin, zero point): %.3f s (best of 3; "
        "%.3f s of processor time)\n",
        bestRun, cpuRun);
    std::filesystem::remove_all(folder);
    return 0;
}
