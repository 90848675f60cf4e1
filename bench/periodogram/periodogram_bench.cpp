// The periodogram runs of bench/periodogram: writes the light curves (time
// and value, 17 digits, so that another program reads the same doubles),
// times Zyt's whole run on them (trend fit, every test frequency, the table
// written) and prints "NAME SECONDS TABLE" lines for the script.
//   bench_periodogram DIR [quick]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "core/State.h"
#include "fit/Periodogram.h"

namespace {

using namespace zyt;

struct Case {
    const char* name;
    int points;
    int frequencies;  // test frequencies: N + 1
    int trig;
    int repeats;
};

// Uneven times over 40 days, a sinusoid of period 0.61 d with a harmonic,
// noise.
void fill(State& s, int n, const std::string& file) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u(0, 40);
    std::normal_distribution<double> noise(0, 0.05);
    std::vector<double> t(static_cast<std::size_t>(n), 0.0);
    // Reduced Julian dates, as light curves are usually given: the other
    // program computes its angles in double precision from the times.
    for (double& x : t) x = u(rng);
    std::sort(t.begin(), t.end());
    std::FILE* f = std::fopen(file.c_str(), "w");
    Table& tab = s.table;
    for (int i = 0; i < n; ++i) {
        const double ph = 2 * M_PI * t[std::size_t(i)] / 0.61;
        const double y = 12 + 0.3 * std::sin(ph) + 0.08 * std::cos(2 * ph) + noise(rng);
        std::fprintf(f, "%.17g %.17g\n", t[std::size_t(i)], y);
        tab.obs(i + 1, kTimeCol) = t[std::size_t(i)];
        tab.obs(i + 1, 1) = y;
        tab.present(i + 1, 1) = 1;
        tab.noteRowUsed(i + 1);
    }
    std::fclose(f);
    tab.nRows = n;
    tab.nChan = tab.lastChan = 1;
    tab.dataFileName = file;
    tab.fileList = std::vector<std::string>{file};
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_periodogram DIR [quick]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool quick = argc > 2;
    const Case cases[] = {
        {"trig1", quick ? 2000 : 20000, quick ? 2001 : 20001, 1, 1},
        {"trig3", quick ? 1000 : 5000, quick ? 1001 : 5001, 3, 3},
        {"large", quick ? 10000 : 100000, quick ? 10000 : 100000, 1, 1},
    };
    const char* only = std::getenv("ZYT_BENCH_ONLY");  // one case, for profiling
    for (const Case& c : cases) {
        if (only && std::string(only) != c.name) continue;
        auto s = std::make_unique<State>();
        const std::string data = dir + "/" + c.name + ".dat";
        fill(*s, c.points, data);
        s->pg.pgMinPeriod = 0.1L;
        s->pg.pgMaxPeriod = 10;
        s->pg.pgTrendDeg = 0;
        s->pg.pgTrigDeg = c.trig;
        s->pg.pgNFreq = c.frequencies - 1;
        s->pg.pgTableName = periodogramTableName(dir + "/" + c.name, 0, c.trig);
        s->pgRun.pgHeaderName = periodogramHeaderName(dir + "/" + c.name, 0, c.trig);
        double best = 1e30, bestCpu = 1e30;
        for (int k = 0; k < c.repeats; ++k) {
            CollectingReporter rep;
            const double c0 = cpuSeconds();
            const auto t0 = std::chrono::steady_clock::now();
            runPeriodogram(*s, rep);
            const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
            best = std::min(best, d.count());
            bestCpu = std::min(bestCpu, cpuSeconds() - c0);
        }
        // Name, points, frequencies, wall seconds, processor seconds (both
        // cores together), table.
        std::printf("%s %d %d %.3f %.3f %s\n", c.name, c.points, c.frequencies, best, bestCpu,
                    s->pg.pgTableName.c_str());
        std::fflush(stdout);
    }
    return 0;
}
