// "Kwee-van Woerden", the third way of the window "Choose best local fit":
// the time of symmetry of channel 1's points in the interval instead of a
// local polynomial.
#include <algorithm>
#include <cmath>

#include "fit/Extrema.h"
#include "fit/KweeVanWoerden.h"
#include "io/Format.h"

namespace zyt {

bool chooseKweeVanWoerden(State& s, Reporter& rep, std::string& line, std::string& why) {
    const Table& t = s.table;
    const int n = std::max(t.nRows, 1);
    const int first = std::clamp(s.view.viewFirst, 1, n), last = std::clamp(s.view.viewLast, 1, n);
    std::vector<Extended> times, values;
    for (int r = first; r <= last; ++r) {
        if (!t.present(r, 1) || !std::isfinite(t.obs(r, 1)) || !std::isfinite(t.obs(r, kTimeCol)))
            continue;
        times.push_back(t.obs(r, kTimeCol));
        values.push_back(t.obs(r, 1));
    }
    addExtremaMemo(s, rep,
                   std::to_string(times.size()) + " points from " + std::to_string(first) +
                       "  to  " + std::to_string(last) + "  (Kwee-van Woerden)");
    addExtremaMemo(s, rep,
                   "nP    t_extremum         +/-       m_extremum  +/-         sig_0       sig_xc");
    // No local polynomial: the fitted curve of an earlier fit is not drawn.
    s.fitResult.fitOn = false;
    const KweeResult k = kweeVanWoerden(times, values);
    ExtremaState& e = s.extrema;
    if (!k.ok) {
        e.extremumFound = false;
        why = k.why + " (rows " + std::to_string(first) + ".." + std::to_string(last) +
              "); nothing written";
        return false;
    }
    e.extremumTime = k.time;
    e.extremumTimeSigma = k.timeSigma;
    e.extremumValue = k.value;
    e.extremumValueSigma = k.valueSigma;
    e.extremumFound = true;
    e.extremumDegree = 0;
    // nP 0: no polynomial; sigma_0 is the scatter of one point, sigma_xc
    // that of the three-term symmetric curve the value comes from.
    const Extended sigmaXc = k.scatter * std::sqrt(3 / Extended(std::max(k.points, 1)));
    line = extremumTableLine(0, k.time, k.timeSigma, k.value, k.valueSigma, k.scatter, sigmaXc);
    addExtremaMemo(s, rep, line);
    addExtremaMemo(s, rep,
                   "KvW: " + std::to_string(k.points) + " points, " + std::to_string(k.pairs) +
                       " pairs; +/- " + fmtFixedPrec(k.timeSigma, 11, 5) + " (scatter), " +
                       fmtFixedPrec(k.timeSigmaKvw, 11, 5) + " (method)");
    return true;
}

}  // namespace zyt
