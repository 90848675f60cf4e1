// The corrections on 1,000,000 rows of Julian dates: the barycentric
// correction (forward and back in turn), the airmass as a new channel, the extinction fit of one
// channel against it, and a table of 100,000 predicted extrema with the geocentric correction.
// Prints the best wall time of three runs of each.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchData.h"
#include "NightTable.h"
#include "core/Parallel.h"
#include "core/State.h"
#include "fit/Prediction.h"
#include "reduction/Airmass.h"
#include "reduction/BarycentricCorrection.h"
#include "reduction/Extinction.h"

int main() {
    using namespace zyt;
    using bench::bestOf3;
    constexpr int kRows = 1000000;
    auto s = bench::twoNights(kRows);
    Table& t = s->table;
    s->corrections.bary.label3 = "19.2318333333333";
    s->corrections.bary.label4 = "12.3006388888889";
    CollectingReporter rep;

    bool back = false;
    const double bary = bestOf3([&] {
        baryCorrectionCommand(*s, rep, back);
        back = !back;
    });
    std::printf("barycentric correction: %d rows: %.3f s (best of 3, %d threads)\n", kRows, bary,
                workerCount());

    const AirmassInput in{19.2318333333333L, 12.3006388888889L, 0.19772L, 39.64388L};
    const double airmass = bestOf3([&] {
        t.nChan = t.lastChan = 1;
        airmassCommand(*s, rep, in);
    });
    std::printf("airmass as a new channel: %d rows: %.3f s (best of 3)\n", kRows, airmass);

    ExtinctionCatalogue cat;
    cat.stars = {{10, 0.5}};
    ExtinctionFit fit;
    const double extinction = bestOf3([&] { fit = fitExtinction(*s, 1); });
    std::printf("extinction fit of one channel: %d points: %.3f s (best of 3), b = %.6Lf\n",
                fit.count, extinction, fit.b);

    const PredictionInput p = bench::manyExtrema();
    PredictionTable table;
    const double predict = bestOf3([&] { table = predictExtrema(p); });
    std::printf("prediction with the geocentric correction: %zu lines: %.3f s (best of 3)\n",
                table.lines.size(), predict);
    return 0;
}
