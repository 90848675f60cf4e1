/*
 * Reads a catalogue of n stars and fits each table channel k linearly against the airmass from the
 * last "z(m)". The fit uses two passes over the same points: the first builds and inverts the 2x2
 * normal matrix, the second sums squared residuals for the errors. extinctionCommand writes one
 * line per star, then the mean airmass of the leading rows, to a .dat file.
 */
#include "reduction/Extinction.h"

#include <cmath>

#include "core/Errors.h"
#include "fit/LeastSquares.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

// The blank-separated words of a line, at most `count`.
std::vector<std::string_view> words(std::string_view line, std::size_t count) {
    // Splits on spaces and tabs and stops at count words. For example, "  1.5\t2  x" with count 2
    // gives "1.5" and "2".
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (out.size() < count) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const std::size_t b = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back(line.substr(b, i - b));
    }
    return out;
}

IoError catalogueError(const std::string& fileName, long line, const std::string& why) {
    return IoError("\"" + fileName + "\", line " + std::to_string(line) + ": " + why);
}

}  // namespace

ExtinctionCatalogue parseExtinctionCatalogue(const std::string& text, const std::string& fileName) {
    LineReader in(fileName, text);
    std::string_view line;
    if (!in.next(line)) throw catalogueError(fileName, 1, "the number of stars is missing");
    const auto head = words(line, 1);
    // Only the first word of the first line is read; any further words are ignored.
    const auto n = head.empty() ? std::nullopt : parseInteger(head[0]);
    if (!n) throw catalogueError(fileName, 1, "the first word must be the number of stars");
    // The bound follows from star k being fitted against channel k.
    if (*n < 0 || *n > kMaxChannels)
        throw catalogueError(fileName, 1,
                             "the number of stars must be 0 to " + std::to_string(kMaxChannels));
    ExtinctionCatalogue cat;
    for (long k = 1; k <= *n; ++k) {
        if (!in.next(line))
            throw catalogueError(fileName, k + 1,
                                 "the catalogue ends before star " + std::to_string(k));
        const auto w = words(line, 2);
        // Fewer than two words leave both values empty, which raises the error below.
        const auto u = w.size() == 2 ? parseNumber(w[0]) : std::nullopt;
        const auto v = w.size() == 2 ? parseNumber(w[1]) : std::nullopt;
        // Infinite or NaN values are rejected as well as unparsable ones.
        if (!u || !v || !std::isfinite(*u) || !std::isfinite(*v))
            throw catalogueError(fileName, k + 1,
                                 "two numbers expected for star " + std::to_string(k));
        cat.stars.emplace_back(*u, *v);
    }
    return cat;
}

ExtinctionCatalogue readExtinctionCatalogue(const std::string& fileName) {
    return parseExtinctionCatalogue(readWholeFile(fileName), fileName);
}

std::string extinctionResultName(const std::string& chosen) {
    const std::size_t n = chosen.size();
    // The suffix test is case-exact, so "x.Dat" becomes "x.Dat.dat".
    if (n < 3) return chosen + ".dat";
    const std::string tail = chosen.substr(n - 3);
    return tail == "dat" || tail == "DAT" ? chosen : chosen + ".dat";
}

ExtinctionFit fitExtinction(const State& s, int chan) {
    ExtinctionFit fit;
    const Table& t = s.table;
    // A channel out of range yields count 0 and an undefined fit.
    if (chan < 1 || chan > std::min(t.lastChan, kMaxChannels)) return fit;
    const Extended* val = t.cells.column(chan);
    const uint8_t* here = t.cells.flagColumn(chan);
    Extended sx = 0, sxx = 0, sy = 0, sxy = 0, xFirst = 0;
    bool allSame = true;
    int c = 0;
    // Both passes go through forPoints, so the residuals cover exactly the points in the normal
    // matrix.
    auto forPoints = [&](auto&& f) {
        for (int r = 1; r <= t.nRows; ++r) {
            const Extended x = s.corrections.airmassAt(r);
            if (here[r] && std::isfinite(x)) f(x, val[r]);
        }
    };
    forPoints([&](Extended x, Extended y) {
        if (c == 0) xFirst = x;
        // A single repeated airmass would make the normal matrix singular.
        allSame = allSame && x == xFirst;
        ++c;
        sx += x;
        sxx += x * x;
        sy += y;
        sxy += x * y;
    });
    fit.count = c;
    // With fewer than three points, c-2 would leave no degrees of freedom.
    if (c < 3 || allSame) return fit;
    FitResult::Mat m{};
    m[1][1] = c;
    m[1][2] = m[2][1] = sx;
    m[2][2] = sxx;
    // A return of 0 is taken as failure; otherwise m holds the inverse, indexed from 1.
    if (invertNormalMatrix(m, 2) == 0) return fit;
    // Example: X = 1, 2, 3 and y = 0.1, 0.2, 0.3 give c = 3, sx = 6, sxx = 14 and the inverse
    // [14/6, -1; -1, 0.5]. With sy = 0.6 and sxy = 1.4, this yields a = 0 and b = 0.1.
    fit.a = m[1][1] * sy + m[2][1] * sxy;
    fit.b = m[1][2] * sy + m[2][2] * sxy;
    Extended sum = 0;
    forPoints([&](Extended x, Extended y) {
        const Extended r = y - fit.a - fit.b * x;
        sum += r * r;
    });
    // Each variance is the inverse's diagonal element times the residual sum over c-2; rounding
    // below zero is clipped.
    fit.sigmaA = std::sqrt(std::max<Extended>(m[1][1] * sum / (c - 2), 0));
    fit.sigmaB = std::sqrt(std::max<Extended>(m[2][2] * sum / (c - 2), 0));
    // The fit is defined only if all four numbers are finite.
    fit.defined = std::isfinite(fit.a) && std::isfinite(fit.b) && std::isfinite(fit.sigmaA) &&
                  std::isfinite(fit.sigmaB);
    return fit;
}

std::string extinctionText(const State& s, const ExtinctionCatalogue& cat) {
    std::string out;
    int lastCount = 0;
    for (std::size_t k = 0; k < cat.stars.size(); ++k) {
        const auto& [u, v] = cat.stars[k];
        const ExtinctionFit f = fitExtinction(s, int(k) + 1);
        // Overwritten for each star, so after the loop it holds the last star's point count.
        lastCount = f.count;
        out += fmtE23(v) + " " + fmtE23(u);
        if (f.defined)
            out += " " + fmtE23(f.a) + " " + fmtE23(f.sigmaA) + " " + fmtE23(f.b) + " " +
                   fmtE23(f.sigmaB);
        else
            out += " undefined";
        out += "\r\n";
    }
    if (lastCount > 0) {
        // The mean over the first c rows of the table, whichever of them the
        // last star used.
        Extended sum = 0;
        // For example, lastCount = 4 averages the airmass of rows 1..4; rows beyond the stored
        // airmass read 0.
        for (int r = 1; r <= lastCount; ++r) sum += s.corrections.airmassAt(r);
        out += fmtE23(sum / lastCount) + "\r\n";
    }
    return out;
}

Effects extinctionCommand(State& s, const ExtinctionCatalogue& cat, const std::string& chosen) {
    // The whole text is built before commit.
    SafeFile f(extinctionResultName(chosen));
    f.write(extinctionText(s, cat));
    f.commit();
    return kCursorOnly;
}

}  // namespace zyt
