/*
 * Finds the time and value of an extremum of channel 1 within the visible rows and relates it to
 * the linear light elements. openExtrema reads row intervals from the data file's "!" file.
 * extremaStep and extremaForAll turn one interval into the view, and choose_p then reads T0 and P
 * from the window fields, sets up a local algebraic fit and asks the chosen method for the
 * extremum. The polynomial methods refit through polynom and call Extrem, which reads
 * s.fit.polyDeg, so that degree must match the last fit. Results go to the memo, the ".ext" file
 * and the ".eph" file.
 */
#include "fit/Extrema.h"

#include <algorithm>
#include <cmath>

#include "core/Errors.h"
#include "fit/LeastSquares.h"
#include "fit/TimeStandard.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "io/TextFile.h"

namespace zyt {

// Evaluates the channel-1 polynomial at t by Horner's rule in dt = t - chanTMean[1], where
// fitCoef[k+1][1] is the coefficient of dt^k. E.g. degree 2 gives (c3 dt + c2) dt + c1.
Extended Smooth_p(const State& s, Extended t) {
    const FitResult& r = s.fitResult;
    const Extended dt = t - r.chanTMean[1];
    Extended p = 0;
    for (int k = s.fit.polyDeg; k >= 0; --k) p = p * dt + r.fitCoef[std::size_t(k + 1)][1];
    return p;
}

// Computes the first and second derivatives of the same polynomial by Horner's rule. For degree 2,
// d1 = 2 c3 dt + c2 and d2 = 2 c3. Below degree 2, d2 stays 0, and below degree 1, d1 does too.
void Smooth_p1(const State& s, Extended t, Extended& d1, Extended& d2) {
    const FitResult& r = s.fitResult;
    const Extended dt = t - r.chanTMean[1];
    d1 = 0;
    d2 = 0;
    for (int k = s.fit.polyDeg; k >= 1; --k) d1 = d1 * dt + k * r.fitCoef[std::size_t(k + 1)][1];
    for (int k = s.fit.polyDeg; k >= 2; --k)
        d2 = d2 * dt + Extended(k - 1) * k * r.fitCoef[std::size_t(k + 1)][1];
}

// Appends the line both to memo1 and to the reporter's memo, so the two stay in step.
void addExtremaMemo(State& s, Reporter& rep, const std::string& line) {
    s.extrema.memo1.push_back(line);
    rep.memo(line);
}

// Builds one row of the extremum table in the column order of the header that chooseByDegree
// writes: degree, time and its sigma, value and its sigma, sigma_0 and sigma_xc.
std::string extremumTableLine(int nP, Extended t, Extended tSigma, Extended v, Extended vSigma,
                              Extended sigma0, Extended sigmaXc) {
    const auto fx = [](Extended x, int precision, int decimals) {
        return fmtFixedPrec(x, precision, decimals);
    };
    return std::to_string(nP) + "   " + "   " + fx(t, 11, 5) + "  " + fx(tSigma, 11, 5) + "   " +
           fx(v, 9, 5) + "  " + fx(vSigma, 9, 5) + "   " + fx(sigma0, 8, 5) + "   " +
           fx(sigmaXc, 8, 5);
}

namespace {

void addMemo(State& s, Reporter& rep, const std::string& line) {
    addExtremaMemo(s, rep, line);
}

void clearMemo(State& s, Reporter& rep) {
    // Resets the memo to its first line alone, then shows that line.
    s.extrema.memo1.assign(1, kExtremaMemoFirstLine);
    rep.memo(kExtremaMemoFirstLine);
}

std::string fx(Extended x, int precision, int decimals) {
    return fmtFixedPrec(x, precision, decimals);
}

// The visible rows, within the table.
void visibleRows(const State& s, int& first, int& last) {
    // Both ends are clamped into 1..nRows, or to 1..1 for an empty table. Their order is kept, so
    // last can lie before first.
    first = std::clamp(s.view.viewFirst, 1, std::max(s.table.nRows, 1));
    last = std::clamp(s.view.viewLast, 1, std::max(s.table.nRows, 1));
}

// sqrt of a quadratic form that rounding may leave slightly negative.
Extended rootOf(Extended q) {
    return q > 0 ? std::sqrt(q) : 0;
}

}  // namespace

bool Extrem(State& s, Reporter& rep, std::string* line) {
    const Table& t = s.table;
    int first, last;
    visibleRows(s, first, last);
    const Extended ta = t.obs(first, kTimeCol), tb = t.obs(last, kTimeCol);
    const Extended h = (tb - ta) / 2;
    // A single visible row, reversed ends or a non-finite span all give an h that is not above 0,
    // and then no extremum.
    if (!(h > 0) || !std::isfinite(h)) return false;

    // 1.-2. The kind from the curvature over the rows.
    const Extended fa = Smooth_p(s, ta), fm = Smooth_p(s, (ta + tb) / 2), fb = Smooth_p(s, tb);
    // For a parabola through fa, fm and fb at spacing h, this is its leading coefficient. E.g. fa
    // = fb = 1, fm = 0 and h = 1 give 1, a minimum. A value of 0 means no curvature and no
    // extremum.
    const Extended a2 = ((fa + fb) / 2 - fm) / (h * h);
    if (a2 == 0 || !std::isfinite(a2)) return false;
    const bool minimum = a2 > 0;

    // 3. Grid of 101 points; ties go to the later point for a maximum, to
    //    the earlier for a minimum.
    const Extended step = h / 50;
    Extended best = fa;
    int iBest = 0;
    // Steps of h/50 over i = 0..100 cover ta to tb exactly, and point 0 is the fa already taken as
    // best.
    for (int i = 1; i <= 100; ++i) {
        const Extended v = Smooth_p(s, ta + i * step);
        if (minimum ? best > v : v >= best) {
            best = v;
            iBest = i;
        }
    }
    const Extended t0 = ta + iBest * step;

    // 4. Half Newton steps, never farther than one grid step from t0.
    Extended x = t0, delta = 0.5L;
    // delta is half the Newton step toward d1 = 0, and its start value 0.5 only serves to enter
    // the loop. The loop ends after 10 steps, when a step falls to h*1e-16, or when |delta|
    // reaches 1. The clamps below force that last case by setting delta to -1 or 1.
    for (int k = 0; k < 10 && std::fabs(delta) > h * 1e-16L && std::fabs(delta) < 1; ++k) {
        Extended d1, d2;
        Smooth_p1(s, x, d1, d2);
        delta = -d1 / (2 * d2);
        if (!std::isfinite(delta)) break;  // a flat second derivative: keep x
        // x moves only while it lies within one grid step of t0. Once pushed past t0 +/- step, it
        // is pinned at that bound.
        if (std::fabs(x - t0) < step) x += delta;
        if (x < t0 - step) {
            x = t0 - step;
            delta = -1;
        }
        if (x > t0 + step) {
            x = t0 + step;
            delta = 1;
        }
    }

    // 5.-6. The extremum and its errors.
    const FitResult& r = s.fitResult;
    // qv = p^T A p, with p = (1, dt, ..., dt^(m-1)) and A = normMat[1], gives the value's variance
    // in units of sigma_0^2. qt uses the derivative vector ((i-1) dt^(i-2)) instead, whose entries
    // begin at i = 2. pw holds dt^0..dt^(2m), so m must not exceed kMaxFitParams.
    const FitResult::Mat& ai = r.normMat[1];
    const int m = s.fit.polyDeg + 1;
    const Extended dt = x - r.chanTMean[1];
    Extended pw[2 * kMaxFitParams + 1];
    pw[0] = 1;
    for (int k = 1; k <= 2 * m; ++k) pw[k] = pw[k - 1] * dt;
    Extended qv = 0, qt = 0;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            const Extended a = ai[std::size_t(i)][std::size_t(j)];
            qv += a * pw[i + j - 2];
            if (i >= 2 && j >= 2) qt += a * Extended(i - 1) * Extended(j - 1) * pw[i + j - 4];
        }
    Extended d1, d2;
    Smooth_p1(s, x, d1, d2);
    const Extended sigma0 = r.fitSigma0;
    ExtremaState& e = s.extrema;
    e.extremumTime = x;
    e.extremumValue = Smooth_p(s, x);
    e.extremumValueSigma = sigma0 * rootOf(qv);
    // At the extremum d1 = 0, so an error in the slope shifts its root by that error divided by
    // the curvature |d2|.
    e.extremumTimeSigma = sigma0 * rootOf(qt) / std::fabs(d2);
    e.extremumFound = true;
    e.extremumDegree = s.fit.polyDeg;

    // 7. The table line.
    const std::string text = extremumTableLine(
        s.fit.polyDeg, e.extremumTime, e.extremumTimeSigma, e.extremumValue, e.extremumValueSigma,
        sigma0, sigma0 * std::sqrt(Extended(m) / std::max(r.fitNUsed, 1)));
    addMemo(s, rep, text);
    if (line) *line = text;
    return true;
}

// Returns the degree with the smallest time sigma, the earliest one on ties, or -1 when nothing
// was tried. E.g. 0.004 at degree 2 and 0.003 at degree 4 give 4.
int mostAccurateDegree(const std::vector<DegreeResult>& tried) {
    int best = -1;
    Extended bestSigma = 0;
    for (const DegreeResult& r : tried) {
        if (best < 0 || r.timeSigma < bestSigma) {
            best = r.degree;
            bestSigma = r.timeSigma;
        }
    }
    return best;
}

namespace {

// Present channel-1 points of the visible rows (the count a fit would use).
int pointsInInterval(const State& s) {
    int first, last;
    visibleRows(s, first, last);
    int n = 0;
    for (int r = first; r <= last; ++r) n += s.table.present(r, 1) != 0;
    return n;
}

// Degrees lo..hi, each fitted and its extremum found; the most accurate
// degree wins.
bool chooseByDegree(State& s, Reporter& rep, int lo, int hi, std::string& line, std::string& why) {
    std::vector<DegreeResult> tried;
    int first, last;
    visibleRows(s, first, last);
    for (int d = lo; d <= hi; ++d) {
        // Extrem reads polyDeg, so it is set before each fit to keep the two in step.
        s.fit.polyDeg = d;
        const PolynomOutcome o = polynom(s);
        // The two header lines are written once, before the first degree's row. The point count is
        // the fit's when the fit succeeded, else the number of present channel-1 points.
        if (d == lo) {
            const int n = o.fitted > 0 ? s.fitResult.fitNUsed : pointsInInterval(s);
            addMemo(s, rep,
                    std::to_string(n) + " points from " + std::to_string(first) + "  to  " +
                        std::to_string(last));
            addMemo(
                s, rep,
                "nP    t_extremum         +/-       m_extremum  +/-         sig_0       sig_xc");
        }
        // A rejected fit leaves the coefficients of another: no extremum from them.
        if (o.fitted == 0) {
            addMemo(s, rep, std::to_string(d) + "   no fit: " + polynomStatusText(o));
            continue;
        }
        if (!Extrem(s, rep)) {
            addMemo(s, rep, std::to_string(d) + "   no extremum: the curvature is zero");
            continue;
        }
        // Extrem has already added this degree's table line to the memo.
        tried.push_back({d, s.extrema.extremumTimeSigma});
    }
    const int bestDeg = mostAccurateDegree(tried);
    addMemo(s, rep, "The best:");
    if (bestDeg < 0) {
        // Clearing extremumFound makes saveEphemeris report that no extremum is known.
        s.extrema.extremumFound = false;
        why = "no degree gave an extremum in rows " + std::to_string(first) + ".." +
              std::to_string(last) + "; nothing written";
        return false;
    }
    // The loop's last fit belongs to degree hi, so the best degree is refit before Extrem writes
    // its line again, after "The best:" and into line.
    s.fit.polyDeg = bestDeg;
    polynom(s);
    return Extrem(s, rep, &line);
}

bool chooseFixedOrder(State& s, Reporter& rep, std::string& line, std::string& why) {
    const int d = std::clamp(s.extrema.spinEdit1, kExtremaMinDegree, kExtremaMaxDegree);
    return chooseByDegree(s, rep, d, d, line, why);
}

bool chooseBestAccuracy(State& s, Reporter& rep, std::string& line, std::string& why) {
    // Tries every degree 2..7 and keeps the one with the smallest time sigma.
    return chooseByDegree(s, rep, 2, 7, line, why);
}

// A whole number of cycles as the table writes it.
std::string cycleText(Extended e) {
    // Truncates toward zero, so -3.7 gives "-3". Magnitudes of 9e18 or more, beyond the range of
    // long long, go through fmtGeneral.
    const Extended c = std::trunc(e);
    if (std::fabs(c) < 9e18L) return std::to_string((long long)c);
    return fmtGeneral(c);
}

// A field of the window as a number (',' and '.' are both decimal points).
std::optional<Extended> fieldNumber(const State& s, std::string text) {
    const char sep = s.table.decimalSep;
    for (char& c : text)
        if (c == ',' || c == '.') c = sep;
    return parseNumber(text, sep);
}

std::string replaceTail(const std::string& name, std::size_t n, const char* tail) {
    // Replaces the last n characters, or the whole name if it is shorter. "star.dat" with n = 3
    // and "ext" gives "star.ext"; with n = 1 and "!" it gives "star.da!".
    return name.substr(0, name.size() >= n ? name.size() - n : 0) + tail;
}

std::string firstDataFile(const State& s) {
    const Table& t = s.table;
    // With a file list, its first file names the derived files; otherwise the single data file
    // does.
    if (t.fileList && !t.fileList->empty()) return t.fileList->front();
    return t.dataFileName;
}

void selectInterval(State& s, int index) {
    Table& t = s.table;
    // index must lie in 0..extIntervals.size()-1, and extremaStep and extremaForAll keep it there.
    // The rows are clamped into the table and put in order, so an interval written end first still
    // selects its rows.
    auto [first, last] = s.extrema.extIntervals[std::size_t(index)];
    const int n = std::max(t.nRows, 1);
    first = std::clamp(first, 1, n);
    last = std::clamp(last, 1, n);
    if (first > last) std::swap(first, last);
    ViewState& v = s.view;
    v.viewFirst = first;
    v.viewLast = last;
    v.xLeft = t.obs(first, kTimeCol);
    v.xRight = t.obs(last, kTimeCol);
    v.xSpan = v.xRight - v.xLeft;
}

void setWindowFromRows(State& s) {
    int first, last;
    visibleRows(s, first, last);
    ViewState& v = s.view;
    v.xLeft = s.table.obs(first, kTimeCol);
    v.xRight = s.table.obs(last, kTimeCol);
    v.xSpan = v.xRight - v.xLeft;
}

}  // namespace

const std::vector<LocalFitMethodSpec>& localFitMethods() {
    // A function-local static, built once on first call.
    static const std::vector<LocalFitMethodSpec> table = {
        {LocalFitMethod::FixedOrder, "Fixed order", "RadioButton1", chooseFixedOrder},
        {LocalFitMethod::BestAccuracy, "Best accuracy", "RadioButton2", chooseBestAccuracy},
        {LocalFitMethod::KweeVanWoerden, "Kwee-van Woerden", "RadioButton3", chooseKweeVanWoerden},
    };
    return table;
}

const LocalFitMethodSpec& localFitMethod(LocalFitMethod id) {
    for (const LocalFitMethodSpec& m : localFitMethods())
        if (m.id == id) return m;
    // An unknown id falls back to the last entry, Kwee-van Woerden.
    return localFitMethods().back();
}

std::string intervalFileName(const State& s) {
    const std::string f = firstDataFile(s);
    // No data file gives an empty name.
    return f.empty() ? std::string() : replaceTail(f, 1, "!");
}

std::string extremaResultFileName(const State& s) {
    return replaceTail(firstDataFile(s), 3, "ext");
}

std::string ephemerisFileName(const State& s) {
    return replaceTail(firstDataFile(s), 3, "eph");
}

std::vector<std::pair<int, int>> readIntervalFile(const std::string& name) {
    // Each interval is three words: the first row, a time that must parse but is not stored, and
    // the last row. Whatever follows the third word on its line is skipped, so "12 2451000.5 40
    // note" gives (12, 40). A final triple that is cut short is dropped. A word that does not
    // parse throws IoError naming its line.
    const std::string text = readWholeFile(name);
    std::vector<std::pair<int, int>> out;
    std::size_t i = 0;
    long line = 1;
    // The next blank-separated word, across line ends; empty at the end.
    auto word = [&](long& wordLine) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                                   text[i] == '\n' || text[i] == '\x1a')) {
            // A 0x1A byte, the DOS end-of-file mark, ends the text: i jumps to the end, so nothing
            // after it is read.
            if (text[i] == '\x1a')
                i = text.size();
            else if (text[i++] == '\n')
                ++line;
        }
        const std::size_t b = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' &&
               text[i] != '\n')
            ++i;
        wordLine = line;
        return text.substr(b, i - b);
    };
    auto fail = [&](long at, const std::string& w, const char* what) {
        throw IoError("Interval file \"" + name + "\", line " + std::to_string(at) + ": \"" + w +
                      "\" is not " + what);
    };
    for (;;) {
        long at = 0;
        const std::string w1 = word(at);
        if (w1.empty()) break;
        const auto first = parseInteger(w1);
        if (!first) fail(at, w1, "a row number");
        const std::string w2 = word(at);
        if (w2.empty()) break;  // an interval begun but not ended
        if (!parseNumber(w2)) fail(at, w2, "a time");
        const std::string w3 = word(at);
        if (w3.empty()) break;
        const auto last = parseInteger(w3);
        if (!last) fail(at, w3, "a row number");
        // Row numbers are clamped to +/-2e9 so the long values fit in int; selectInterval later
        // clamps them into the table.
        out.emplace_back(int(std::clamp<long>(*first, -2000000000L, 2000000000L)),
                         int(std::clamp<long>(*last, -2000000000L, 2000000000L)));
        while (i < text.size() && text[i] != '\n') ++i;  // the rest of the line
    }
    return out;
}

bool openExtrema(State& s, Reporter& rep) {
    const std::string name = intervalFileName(s);
    // The name is kept and shown even when the file is missing, since bangFileName is where the
    // interval keys append.
    s.table.bangFileName = name;
    s.caption = name;
    if (!fileExists(name)) {
        rep.message("file with intervals for extrema " + name + " not found");
        return false;
    }
    ExtremaState& e = s.extrema;
    e.extIntervals = readIntervalFile(name);
    e.extIntervalMax = int(e.extIntervals.size()) - 1;
    // -1 makes the first forward step select interval 0, and the first backward step the last one.
    e.extIntervalIndex = -1;
    e.edit2 = fmtGeneral(s.le.leEpoch, 15, s.table.decimalSep);
    e.edit1 = fmtGeneral(s.le.lePeriod, 15, s.table.decimalSep);
    e.extremaLinesOn = true;
    e.windowShown = true;
    if (e.extIntervals.empty()) rep.status("The interval file " + name + " holds no interval");
    return true;
}

Effects choose_p(State& s, Reporter& rep) {
    if (s.table.nRows < 1) return kNothing;
    ExtremaState& e = s.extrema;
    // 1. The light elements of the window's fields.
    bool changed = false;
    const auto t0 = fieldNumber(s, e.edit2);
    // A field that does not parse keeps the current element and is noted in the memo. Only a value
    // that differs from the old one sets changed.
    if (t0 && std::isfinite(*t0)) {
        changed = *t0 != s.le.leEpoch;
        s.le.leEpoch = *t0;
    } else {
        addMemo(s, rep,
                "epoch \"" + e.edit2 + "\" is not a number: T0 = " + fmtGeneral(s.le.leEpoch) +
                    " is used");
    }
    // A period of 0 or less would make every cycle number meaningless.
    const auto p = fieldNumber(s, e.edit1);
    if (p && *p > 0 && std::isfinite(*p)) {
        changed = changed || *p != s.le.lePeriod;
        s.le.lePeriod = *p;
    } else {
        addMemo(s, rep,
                "period \"" + e.edit1 +
                    "\" is not a number above 0: P = " + fmtGeneral(s.le.lePeriod) + " is used");
    }
    // The settings are saved only when T0 or P actually changed.
    if (changed) saveini(s);

    // 2. A local algebraic polynomial of channel 1 over the visible rows.
    FitModel& m = s.fit;
    // Zeroing every trigonometric degree leaves a pure algebraic polynomial fitted over the
    // visible rows.
    m.trigDeg1 = m.trigDeg2 = m.trigDeg3 = 0;
    m.fitVisibleOnly = true;
    m.fitAllChannels = false;  // the extremum is channel 1's: its sigma_0 must be too
    s.fitResult.fitOn = true;

    // 3.-5. The method's choice.
    std::string line, why;
    if (!localFitMethod(e.method).choose(s, rep, line, why)) {
        addMemo(s, rep, why);
        return kPictureOnly;
    }

    // 6. Cycle, O-C and phase against the linear elements.
    const Extended P = s.le.lePeriod, T0 = s.le.leEpoch;
    // Example: T0 = 100, P = 2 and an extremum at 106.4 give E = 3.2, En = 3, O-C = 0.4 and phase
    // 0.2.
    const Extended E = (e.extremumTime - T0) / P;
    const Extended En = std::nearbyint(E);  // halves to even
    const Extended oc = e.extremumTime - T0 - En * P;
    const Extended phase = E - En;
    // The phase error is the time error expressed in cycles.
    const Extended phaseSigma = e.extremumTimeSigma / P;
    if (e.checkBox2)
        addMemo(s, rep,
                "Cycle=" + cycleText(E) + " O-C=" + fx(oc, 8, 5) + "  Phase=" + fx(phase, 8, 5) +
                    " + -" + fx(phaseSigma, 7, 5));

    // 7. The result file.
    if (e.checkBox1) {
        // The result line is the table line followed by E truncated to a whole cycle, then O-C,
        // the phase and its sigma, ended with CR LF.
        std::string out = line + "  ";
        const Extended c = std::trunc(E);
        out += std::fabs(c) < 9e18L ? fmtI((long long)c, 6) : fmtGeneral(c);
        out += "  " + fmtF(oc, 8, 5) + "  " + fmtF(phase, 8, 5) + "  " + fmtF(phaseSigma, 7, 5);
        appendToFile(extremaResultFileName(s), out + "\r\n");
    }
    return kPictureOnly;
}

Effects extremaStep(State& s, Reporter& rep, int dir) {
    ExtremaState& e = s.extrema;
    clearMemo(s, rep);
    if (e.extIntervals.empty() || s.table.nRows < 1) {
        addMemo(s, rep, "no intervals: mark them with the keys 9 and 0, then open Extrema again");
        return kNothing;
    }
    e.extIntervalMax = int(e.extIntervals.size()) - 1;
    // Wraps around: with 3 intervals, a forward step from 2 goes to 0 and a backward step from 0
    // goes to 2.
    int i = e.extIntervalIndex + (dir < 0 ? -1 : 1);
    if (i < 0) i = e.extIntervalMax;
    if (i > e.extIntervalMax) i = 0;
    e.extIntervalIndex = i;
    selectInterval(s, i);
    return choose_p(s, rep);
}

Effects extremaMethodChanged(State& s, Reporter& rep) {
    ExtremaState& e = s.extrema;
    // The degree is clamped even when the table is empty, so the spin field always holds a usable
    // degree.
    e.spinEdit1 = std::clamp(e.spinEdit1, kExtremaMinDegree, kExtremaMaxDegree);
    if (s.table.nRows < 1) return kNothing;
    // Keeps the current rows and only brings the time window in line with them before refitting.
    setWindowFromRows(s);
    return choose_p(s, rep);
}

Effects extremaForAll(State& s, Reporter& rep) {
    ExtremaState& e = s.extrema;
    clearMemo(s, rep);
    // The header with the time standard's note is appended once, before all the intervals.
    if (e.checkBox1)
        appendToFile(extremaResultFileName(s), std::string(kExtremaResultHeader) +
                                                   timeStandardNote(s.timing.standard) + "\r\n");
    if (s.table.nRows < 1) return kNothing;
    e.extIntervalMax = int(e.extIntervals.size()) - 1;
    ProgressScope progress(rep, "for all extrema", e.extIntervalMax + 1);
    for (int i = 0; i <= e.extIntervalMax; ++i) {
        // A true result from step ends the loop early, and the later intervals stay unfitted.
        if (progress.step(i)) break;
        e.extIntervalIndex = i;
        selectInterval(s, i);
        choose_p(s, rep);
        // A blank memo line separates the intervals.
        addMemo(s, rep, "");
    }
    return kPictureOnly;
}

void extremaOk(State& s) {
    s.extrema.windowShown = false;
    s.workChanged = true;
}

std::string saveEphemeris(State& s) {
    const std::string name = ephemerisFileName(s);
    const LightElements& le = s.le;
    const ExtremaState& e = s.extrema;
    auto g = [](Extended x) { return fmtGeneral(x, 15); };
    std::string text =
        "Light elements  T_E = T0 + P*E + Q*E^2" + timeStandardNote(s.timing.standard) + "\r\n";
    text += "T0= " + g(le.leEpoch) + "\r\nP= " + g(le.lePeriod) + "\r\nQ= " + g(le.leQ) + "\r\n";
    if (e.extremumFound) {
        // A degree of 0 marks a Kwee-van Woerden result.
        text += e.extremumDegree == 0 ? std::string("Last extremum, Kwee-van Woerden\r\n")
                                      : "Last extremum, polynomial degree " +
                                            std::to_string(e.extremumDegree) + "\r\n";
        text += "t_extremum= " + g(e.extremumTime) + " +/- " + g(e.extremumTimeSigma) + "\r\n";
        text += "m_extremum= " + g(e.extremumValue) + " +/- " + g(e.extremumValueSigma) + "\r\n";
        if (le.lePeriod > 0) {
            const Extended E = (e.extremumTime - le.leEpoch) / le.lePeriod;
            // Here the cycle is the nearest whole number, and O-C is taken against it.
            const Extended En = std::nearbyint(E);
            text += "Cycle= " + cycleText(En) +
                    "  O-C= " + g(e.extremumTime - le.leEpoch - En * le.lePeriod) + "\r\n";
        }
    } else {
        text += "No extremum determined yet\r\n";
    }
    // The whole text is built first, written in one piece and then committed.
    SafeFile out(name);
    out.write(text);
    out.commit();
    return name;
}

}  // namespace zyt
