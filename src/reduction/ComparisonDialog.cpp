/*
 * Backs the comparison-star dialog without its widgets. prepareComparisonDialog copies compChan
 * and compMag into the dialog fields before it shows. comparisonDialogOk writes the answer back
 * into those fields and checks it. When the answer is good, it makes the chosen channel the only
 * weighted one. When the reversed convention is chosen, it negates the table's channels and the
 * undo values.
 */
#include "reduction/ComparisonDialog.h"

#include <algorithm>
#include <cmath>

#include "io/DataReader.h"
#include "io/Format.h"
#include "io/NumberParse.h"

namespace zyt {

void prepareComparisonDialog(State& s) {
    s.comp.dialogMax = s.table.nChan;
    s.fields["TForm16.SpinEdit1"] = std::to_string(s.red.compChan);
    std::string mag = fmtGeneral(s.red.compMag, 15, s.table.decimalSep);
    // The text always shows a point, even where decimalSep is a comma.
    std::replace(mag.begin(), mag.end(), ',', '.');
    s.fields["TForm16.Edit2"] = mag;
}

void updateSetComparisonCaption(State& s) {
    s.menu.redSetCompCaption = setComparisonCaption(s);
}

Effects comparisonDialogOk(State& s, const ComparisonAnswer& a) {
    Table& t = s.table;
    s.comp.dialogCaption = kComparisonStarCaption;
    std::string text = a.magnitude;
    // Both separators become decimalSep before parsing, so "1,5" and "1.5" are read alike.
    for (char& c : text)
        if (c == ',' || c == '.') c = t.decimalSep;
    s.fields["TForm16.Edit2"] = text;
    s.fields["TForm16.SpinEdit1"] = std::to_string(a.star);
    s.comp.reversed = a.reversed;

    const std::optional<Extended> mag = parseNumber(text, t.decimalSep);
    const bool good = mag && std::isfinite(double(*mag)) && a.star >= 1 && a.star <= t.nChan;
    if (!good) {
        s.comp.dialogCaption = kBadMagnitudeCaption;
    } else {
        s.red.compMag = Extended(double(*mag));
        s.red.compChan = a.star;
        // The clamp keeps the loop inside the weight arrays when nChan exceeds kMaxChannels.
        const int n = std::min(t.nChan, kMaxChannels);
        for (int ch = 1; ch <= n; ++ch) {
            s.red.chanMean[std::size_t(ch)] = 0;
            s.red.compWeight[std::size_t(ch)] = 0;
        }
        s.red.compWeight[std::size_t(a.star)] = 1;
    }
    // The sign flip below runs whether or not the magnitude was accepted.
    if (!a.reversed) return kNothing;

    const int n = std::min(t.nChan, kMaxChannels);
    for (int ch = 1; ch <= n; ++ch) {
        Extended* v = t.cells.column(ch);
        for (int r = 1; r <= t.nRows; ++r) v[r] = -v[r];
    }
    // A deleted point comes back with the sign of its channel.
    for (UndoEntry& e : t.undo)
        if (e.chan >= 1 && e.chan <= n) e.value = -e.value;
    return {true, true, false, true, false};
}

}  // namespace zyt
