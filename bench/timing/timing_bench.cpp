// Timing and data exchange on 1,000,000 rows: the time column turned from
// JD(UTC) into BJD(TDB) and back, the AAVSO report of one channel, the
// Kwee-van Woerden time of a minimum over 1,000 and 100,000 points, and
// 100,000 predicted extrema made geocentric with the precise correction.
// Prints the best wall time of three runs of each.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "BenchData.h"
#include "NightTable.h"
#include "core/Parallel.h"
#include "core/State.h"
#include "fit/KweeVanWoerden.h"
#include "fit/Prediction.h"
#include "reduction/AavsoReport.h"
#include "reduction/TimeStandardCommand.h"

namespace {

// An eclipse of depth 0.8 mag and width 0.02 d at t0, n noisy points over
// +-0.08 d.
void eclipse(int n, std::vector<zyt::Extended>& t, std::vector<zyt::Extended>& m) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> when(-0.08, 0.08);
    std::normal_distribution<double> noise(0, 0.01);
    t.clear();
    m.clear();
    for (int i = 0; i < n; ++i) t.push_back(2460000.5L + when(rng));
    std::sort(t.begin(), t.end());
    for (zyt::Extended x : t) {
        const double u = double(x - 2460000.5L) / 0.02;
        m.push_back(10 + 0.8 * std::exp(-u * u / 2) + noise(rng));
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zyt;
    using bench::bestOf3;
    constexpr int kRows = 1000000;
    auto s = bench::twoNights(kRows);
    Table& t = s->table;
    for (int r = 1; r <= kRows; ++r) {  // the errors of channel 1
        t.obs(r, 2) = 0.01L;
        t.present(r, 2) = 1;
    }
    t.lastChan = t.nChan = 2;
    CollectingReporter rep;

    TimeConversionParams p;
    p.raHours = 19.2318333333333L;
    p.decDeg = 12.3006388888889L;
    const double convert = bestOf3([&] {
        p.from = TimeStandard::JdUtc;
        p.to = TimeStandard::BjdTdb;
        convertTimeStandard(*s, rep, p);
        std::swap(p.from, p.to);
        convertTimeStandard(*s, rep, p);
    });
    std::printf("JD(UTC) -> BJD(TDB) and back: %d rows: %.3f s (best of 3, %d threads)\n", kRows,
                convert, workerCount());

    s->timing.standard = TimeStandard::BjdTdb;
    AavsoParams a;
    a.obscode = "XYZ";
    a.star = "V1234 Cyg";
    a.filter = "V";
    a.chart = "X123";
    a.comp = "C1";
    a.errorChannel = 2;
    a.date = TimeStandard::BjdTdb;
    const std::string report = argc > 1 ? argv[1] : "/tmp/zyt-bench-aavso.txt";
    long long lines = 0;
    const double aavso = bestOf3([&] { lines = writeAavsoReport(*s, rep, a, report); });
    std::printf("AAVSO report: %lld lines: %.3f s (best of 3)\n", lines, aavso);
    std::remove(report.c_str());

    for (int n : {1000, 100000}) {
        std::vector<Extended> et, em;
        eclipse(n, et, em);
        KweeResult k;
        const double kvw = bestOf3([&] { k = kweeVanWoerden(et, em); });
        std::printf("Kwee-van Woerden: %d points: %.4f s (best of 3), +/- %.2e d\n", n, kvw,
                    double(k.timeSigma));
    }

    PredictionInput in = bench::manyExtrema();
    in.elements = TimeStandard::BjdTdb;
    PredictionTable table;
    const double predict = bestOf3([&] { table = predictExtrema(in); });
    std::printf("prediction, precise geocentric correction: %zu lines: %.3f s (best of 3)\n",
                table.lines.size(), predict);
    return 0;
}
