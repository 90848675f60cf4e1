/*
 * Splits a typed or looked-up coordinate line into six fields and turns those fields into decimal
 * right ascension and declination. It then adds or removes a light-time delay on every time in the
 * table. BaryDialog works on the BaryFields kept in State. split and resolve fill those fields,
 * and ok writes the two labels that takeBaryCoordinates later reads. The command therefore depends
 * on ok having stored numbers in the labels. All new times are computed into a separate vector
 * before any is written back.
 */
#include "reduction/BarycentricCorrection.h"

#include <cmath>
#include <vector>

#include "core/Parallel.h"
#include "fit/LightTime.h"
#include "io/DialogNumber.h"
#include "io/Format.h"
#include "plot/ViewModel.h"

namespace zyt {
namespace {

// Only blanks are removed, not tabs; an all-blank text gives "", e.g. "  12 " gives "12".
std::string trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return "";
    const std::size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

// Takes the text before position `at` (npos: nothing is taken and the text
// stays whole) and drops it with `skip` more characters.
std::string takeUntil(std::string& text, std::size_t at, std::size_t skip) {
    if (at == std::string::npos) return "";
    std::string part = text.substr(0, at);
    text.erase(0, std::min(text.size(), at + skip));
    return trimmed(part);
}

constexpr Extended kFullJdFloor = 2400000;

}  // namespace

void BaryDialog::split() {
    std::string rest = f_.coorded;
    f_.edit[1] = takeUntil(rest, rest.find(' '), 1);
    f_.edit[2] = takeUntil(rest, rest.find(' '), 1);
    std::size_t sign = rest.find('+');
    if (sign == std::string::npos) sign = rest.find('-');
    // A skip of 0 leaves the '+' or '-' at the front of the rest, so Edit4 keeps the sign and ok
    // can still see a '-' for zero degrees.
    f_.edit[3] = takeUntil(rest, sign, 0);
    f_.edit[4] = takeUntil(rest, rest.find(' '), 1);
    f_.edit[5] = takeUntil(rest, rest.find(' '), 1);
    f_.edit[6] = trimmed(rest);
}

BaryDialog::OkResult BaryDialog::ok() {
    const char sep = s_.table.decimalSep;
    std::optional<Extended> v[7];
    bool good = true;
    for (int i = 1; i <= 6; ++i) {
        v[i] = dialogNumber(f_.edit[std::size_t(i)], sep);
        good = good && v[i];
    }
    if (!good) return {false, kInvalidCoordinatesText};
    // Example: Edit1..3 = 12, 30, 36 gives 12 + (30 + 36/60)/60 = 12.51.
    f_.label3 = fmtGeneral(*v[1] + (*v[2] + *v[3] / 60) / 60, 15, sep);
    f_.label4 = fmtGeneral(std::fabs(*v[4]) + (*v[5] + *v[6] / 60) / 60, 15, sep);
    // The sign comes from the text, not the number: "-0 30 0" gives |−0| + 0.5 = 0.5, then "-0.5".
    if (f_.edit[4].find('-') != std::string::npos) f_.label4 = "-" + f_.label4;
    return {true, "R.A.=" + f_.label3 + "\nDec.=" + f_.label4};
}

bool BaryDialog::resolve(const ResolverFetch& fetch) {
    if (f_.edObj.empty()) return false;
    const ResolverAnswer a =
        resolveName(f_.edObj, resolverBaseUrl(s_.corrections.resolverUrl), fetch);
    // An empty answer counts as a cancel; a non-empty answer with found false still lands in
    // coorded, but the fields are not split.
    if (a.text.empty()) return false;  // cancelled
    f_.coorded = a.text;
    if (a.found) split();
    return true;
}

bool takeBaryCoordinates(State& s, Reporter& rep) {
    const char sep = s.table.decimalSep;
    const auto ra = dialogNumber(s.corrections.bary.label3, sep);
    const auto dec = dialogNumber(s.corrections.bary.label4, sep);
    if (!ra || !dec) {
        rep.message(kBaryErrorText);
        return false;
    }
    s.corrections.baryRA = *ra;
    s.corrections.baryDec = *dec;
    return true;
}

Effects baryCorrectionCommand(State& s, Reporter& rep, bool back) {
    if (!takeBaryCoordinates(s, rep)) return kNothing;
    const Extended ra = s.corrections.baryRA, dec = s.corrections.baryDec;
    Table& t = s.table;
    const int n = t.nRows;
    if (n < 1) return kNothing;

    // New times first, so that a cancel leaves the table as it was.
    const LightTime lt(15 * ra * kBaryDegree, dec * kBaryDegree, kBaryDegree);
    const Extended* time = t.cells.column(kTimeCol);
    // Indexed by row, 1..n; slot 0 stays unused.
    std::vector<Extended> corrected(std::size_t(n) + 1);
    ProgressScope scope(rep, "Barycentric correction", n);
    const bool done = parallelChunks(
        n, 1 << 15,
        [&](long long b, long long e) {
            for (long long i = b; i < e; ++i) {
                const int r = int(i) + 1;
                const Extended stored = time[r];
                // Times that are not finite pass through unchanged.
                if (!std::isfinite(stored)) {
                    corrected[std::size_t(r)] = stored;
                    continue;
                }
                // Example: stored 2451545.5 gives tr = 51545.5. Going forward the result is
                // reduced; going back it is subtracted from the stored full value.
                const Extended tr = stored > kFullJdFloor ? stored - kFullJdFloor : stored;
                const Extended delta = lt.delay(tr);
                corrected[std::size_t(r)] = back ? stored - delta : tr + delta;
            }
        },
        &scope);
    // A cancel returns here, before any cell is written.
    if (!done) return kNothing;

    bool reduced = false, sorted = true;
    Extended* out = t.cells.column(kTimeCol);
    for (int r = 1; r <= n; ++r) {
        // The old value is read before it is overwritten: a forward pass over a full date marks
        // that the times moved out of the window.
        reduced = reduced || (!back && out[r] > kFullJdFloor);
        out[r] = corrected[std::size_t(r)];
        // Order is checked on the new values.
        if (r > 1 && out[r] < out[r - 1]) sorted = false;
    }
    if (!sorted) sortByTime(t);
    s.workChanged = true;
    // The short series' times are no standard a later step may rely on.
    s.timing.standard = TimeStandard::Unknown;
    // Full dates came back reduced: the window follows the data.
    if (reduced && initialWindow(s)) return Effects{false, false, true, true, false};
    return kPictureOnly;
}

}  // namespace zyt
