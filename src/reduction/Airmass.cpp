/*
 * Computes the airmass of every row for a star and an observing site, and stores it. AirmassDialog
 * keeps its four texts in State::fields: it fills empty pairs with defaults before showing and
 * parses them on OK into an AirmassInput. airmassCommand converts that input to radians and saves
 * it to the settings. It then evaluates AirmassModel::at for each row's time in parallel chunks,
 * and keeps the results both in corrections.airmass and in a newly appended channel.
 */
#include "reduction/Airmass.h"

#include <cmath>
#include <vector>

#include "core/Errors.h"
#include "core/Parallel.h"
#include "io/DialogNumber.h"
#include "io/Format.h"
#include "io/Settings.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Indexed by field number, so entry 0 is unused.
constexpr Extended kDefaults[5] = {0, 19.2318333333333L, 12.3006388888889L, 0.19772L, 39.64388L};

}  // namespace

std::string AirmassDialog::field(int edit) const {
    const auto it = s_.fields.find(key(edit));
    return it == s_.fields.end() ? std::string() : it->second;
}

void AirmassDialog::prepare() {
    for (int first : {1, 3}) {
        // A pair is filled only when both its fields are empty; a pair with one field typed stays
        // as it is.
        if (!field(first).empty() || !field(first + 1).empty()) continue;
        for (int e = first; e <= first + 1; ++e)
            setField(e, fmtGeneral(kDefaults[e], 15, s_.table.decimalSep));
    }
}

std::optional<AirmassInput> AirmassDialog::ok() {
    const char sep = s_.table.decimalSep;
    std::optional<Extended> v[5];
    bool good = true;
    for (int e = 1; e <= 4; ++e) {
        // Each field is rewritten with the decimal separator before parsing, so the dialog shows
        // the normalised text even when a value fails.
        setField(e, withDecimalSep(field(e), sep));
        v[e] = dialogNumber(field(e), sep);
        good = good && v[e];
    }
    if (!good) return std::nullopt;
    // The dialog converts in double precision.
    return AirmassInput{Extended(double(*v[1])), Extended(double(*v[2])), Extended(double(*v[3])),
                        Extended(double(*v[4]))};
}

AirmassModel::AirmassModel(Extended alpha, Extended delta, Extended lon, Extended lat)
    : light_(alpha, delta, kExactDegree),
      alpha_(alpha),
      lonTurns_(lon / kTwoPi),
      a_(std::sin(delta) * std::sin(lat)),
      b_(std::cos(delta) * std::cos(lat)) {}

Extended AirmassModel::at(Extended t) const {
    // Full dates are reduced so that the epoch 15020 below is on the same scale.
    if (t > 2400000) t -= 2400000;
    const Extended d = light_.delay(t);
    // j0 lies on a .5 day boundary within half a day of t - d. The rest of the interval is turned
    // into sidereal revolutions at the 366.25/365.25 rate.
    const Extended j0 = std::trunc(t - d) + 0.5L;
    const Extended T = (j0 - 15020) / 36525;
    Extended g = 0.276919398L + 100.00213592L * T + 1.0752314e-6L * T * T;
    // Only the fraction of a revolution is kept.
    g -= std::trunc(g);
    // Local sidereal time: Greenwich's plus the east longitude. (Taking the
    // longitude off the time as well would cancel it but for a part in 366.)
    const Extended turns = (t - d - j0) * 366.25L / 365.25L + g + lonTurns_;
    const Extended h = kTwoPi * turns - alpha_;
    // a_ and b_ depend only on declination and latitude, so per row only the hour angle's cosine
    // changes.
    return 1 / (std::cos(h) * b_ + a_);
}

Effects airmassCommand(State& s, Reporter& rep, const AirmassInput& in) {
    ReductionState& red = s.red;
    red.starRA = in.raHours / 24 * kTwoPi;
    red.starDec = in.decDeg / 360 * kTwoPi;
    red.siteLon = in.lonHours / 24 * kTwoPi;
    red.siteLat = in.latDeg / 360 * kTwoPi;
    try {
        saveini(s);
    } catch (const IoError& e) {
        rep.message(e.what());  // the airmass is still worth having
    }
    // Without data only the coordinates and settings change.
    if (!haveData(s)) return kNothing;

    Table& t = s.table;
    const int n = t.nRows;
    const AirmassModel model(red.starRA, red.starDec, red.siteLon, red.siteLat);
    const Extended* time = t.cells.column(kTimeCol);
    // Index 0 is unused, so each row keeps its 1-based number.
    std::vector<Extended> x(std::size_t(n) + 1, 0);
    {
        ProgressScope scope(rep, "Airmass", n);
        const bool done = parallelChunks(
            n, 1 << 15,
            [&](long long b, long long e) {
                for (long long i = b; i < e; ++i)
                    x[std::size_t(i + 1)] = model.at(time[std::size_t(i + 1)]);
            },
            &scope);
        // A cancel returns before corrections.airmass or the table is touched.
        if (!done) return kNothing;
    }
    s.corrections.airmass = std::move(x);
    const std::vector<Extended>& am = s.corrections.airmass;

    // The new channel goes after every loaded one, so that none is overwritten.
    const int chan = std::max(t.nChan, t.lastChan) + 1;
    // For example, nChan 3 and lastChan 5 give channel 6; past kMaxChannels the airmass stays only
    // in corrections.
    if (chan > kMaxChannels) {
        rep.message(kNoFreeChannelText);
        return kNothing;
    }
    Extended* col = t.cells.column(chan);
    uint8_t* flags = t.cells.flagColumn(chan);
    for (int r = 1; r <= n; ++r) {
        const bool finite = std::isfinite(am[std::size_t(r)]);
        col[r] = finite ? am[std::size_t(r)] : 0;
        // A non-finite airmass gets value 0 and flag 0, so its cell counts as absent.
        flags[r] = finite ? 1 : 0;
    }
    t.nChan = chan;
    t.lastChan = chan;
    setSpinMax(s, t.lastChan);
    s.view.spinValue = t.nChan;
    s.workChanged = true;
    return kRangesAndPicture;
}

}  // namespace zyt
