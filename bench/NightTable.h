#pragma once
// What the correction and timing benchmarks work on: a table of `rows`
// rows of two nights from JD 2458203.3, one point every 0.17 s, channel 1 a
// slow sinusoid about magnitude 12 (a data file counts as open); and light
// elements of P = 0.1 d giving 99,999 predicted extrema, made geocentric.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/State.h"
#include "fit/Prediction.h"

namespace zyt::bench {

inline std::unique_ptr<State> twoNights(int rows) {
    auto s = std::make_unique<State>();
    Table& t = s->table;
    for (int r = 1; r <= rows; ++r) {
        t.obs(r, kTimeCol) = 2458203.3L + r * 2e-6L;
        t.obs(r, 1) = 12 + 0.2L * std::sin(r * 1e-4L);
        t.present(r, 1) = 1;
        t.noteRowUsed(r);
    }
    t.lastChan = t.nChan = 1;
    t.nRows = rows;
    t.fileList = std::vector<std::string>{"bench.dat"};
    t.dataFileName = "bench.dat";
    return s;
}

inline PredictionInput manyExtrema() {
    PredictionInput p;
    p.startJd = 2458000;
    p.endJd = 2458000 + 99998 / 10;
    p.t0 = 2458000.05L;
    p.period = 0.1L;
    p.geocentric = true;
    p.raHours = 19.2318333L;
    p.decDeg = 12.3006389L;
    return p;
}

}  // namespace zyt::bench
