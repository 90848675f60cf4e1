/*
 * Converts the time column between time standards and drives the barycentric dialog's precise
 * modes. convertTimeStandard validates the parameters and converts every row into a side buffer in
 * parallel chunks, each with its own converter. The buffer is written back only when no time lay
 * outside the range and no cancel came. It then sorts the table if needed, moves the time window
 * and records the new standard. baryDialogCommand maps the dialog's mode onto these parameters,
 * and captionWithStandard shows the resulting standard.
 */
#include "reduction/TimeStandardCommand.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "core/Parallel.h"
#include "io/Format.h"
#include "reduction/BarycentricCorrection.h"

namespace zyt {
namespace {

// Rows a chunk of the parallel loop converts; the ephemeris cache of each
// chunk's converter serves a night at a time.
constexpr long long kChunkRows = 1 << 14;

std::string conversionTitle(const TimeConversionParams& p) {
    return std::string(timeStandardName(p.from)) + " -> " + timeStandardName(p.to) + ", R.A. " +
           fmtGeneral(p.raHours) + " h, Dec. " + fmtGeneral(p.decDeg) + " deg";
}

std::string memoRow(int row, Extended before, Extended after) {
    // The last column is the change in seconds: the difference in days times 86400.
    return fmtI(row, 8) + fmtF(before, 20, 9) + fmtF(after, 20, 9) +
           fmtF((after - before) * 86400, 14, 4);
}

std::string outsideText(int row, Extended t) {
    return "Row " + std::to_string(row) + " has the time " + fmtGeneral(t) +
           ", which is no Julian date between 1960 and 3000 (full, or reduced by "
           "2400000).\nNothing was converted.";
}

// The time window follows the conversion where its edges are dates.
void moveWindow(ViewState& v, const TimeConverter& c, const TimeConversionParams& p) {
    const ConvertedTime l = c.convert(v.xLeft, p.from, p.to);
    const ConvertedTime r = c.convert(v.xRight, p.from, p.to);
    // If either edge lies outside the converter's range, the window stays as it was, so its edges
    // are never converted one without the other.
    if (l.status == TimeStatus::Outside || r.status == TimeStatus::Outside) return;
    v.xLeft = l.jd;
    v.xRight = r.jd;
    v.xSpan = v.xRight - v.xLeft;
}

}  // namespace

int inputStandardIndex(TimeStandard s) {
    for (int i = 0; i < 3; ++i)
        if (kInputStandards[i] == s) return i;
    return 0;
}

void prepareBaryDialog(State& s) {
    if (s.timing.standard != TimeStandard::Unknown) s.timing.baryInput = s.timing.standard;
}

std::string TimeConversionParams::validate() const {
    if (from == TimeStandard::Unknown || to == TimeStandard::Unknown)
        return "Choose the time standard of the table and the one wanted.";
    // The negated range tests also refuse NaN, which fails every comparison.
    if (!(raHours >= 0 && raHours < 24)) return "The right ascension must lie from 0 to 24 h.";
    if (!(decDeg >= -90 && decDeg <= 90)) return "The declination must lie from -90 to +90 deg.";
    return "";
}

Effects convertTimeStandard(State& s, Reporter& rep, const TimeConversionParams& p) {
    if (const std::string why = p.validate(); !why.empty()) {
        rep.message(why);
        return kNothing;
    }
    Table& t = s.table;
    const int n = t.nRows;
    // With equal standards or an empty table, the standard is only recorded: no time changes and
    // the work is not marked as changed.
    if (p.from == p.to || n < 1) {
        s.timing.standard = p.to;
        rep.status(std::string("The times are ") + timeStandardName(p.to));
        return kPictureOnly;
    }

    // New times first, so that a refusal or a cancel leaves the table as it was.
    const Extended* time = t.cells.column(kTimeCol);
    std::vector<Extended> converted(std::size_t(n) + 1);
    // n + 1 means no row was outside. Each chunk lowers it to its own first outside row, so the
    // smallest wins and the message names the first such row in table order.
    std::atomic<int> firstOutside{n + 1};
    std::atomic<long long> dubious{0};
    ProgressScope scope(rep, "Time standard", n);
    const bool done = parallelChunks(
        n, kChunkRows,
        [&](long long b, long long e) {
            // Each chunk builds its own converter, so no ephemeris cache is shared between
            // threads.
            const TimeConverter c(p.raHours, p.decDeg);
            long long nDubious = 0;
            for (long long i = b; i < e; ++i) {
                const int r = int(i) + 1;
                const Extended stored = time[r];
                converted[std::size_t(r)] = stored;
                if (!std::isfinite(stored)) continue;  // no point of anything
                const ConvertedTime ct = c.convert(stored, p.from, p.to);
                if (ct.status == TimeStatus::Outside) {
                    int cur = firstOutside.load();
                    while (r < cur && !firstOutside.compare_exchange_weak(cur, r)) {
                    }
                    // The chunk stops at its first outside row and drops its dubious count, which
                    // no longer matters since the whole conversion is then refused.
                    return;
                }
                nDubious += ct.status == TimeStatus::Dubious;
                converted[std::size_t(r)] = ct.jd;
            }
            dubious += nDubious;
        },
        &scope);
    // A cancel returns here before any cell of the table has been written.
    if (!done) return kNothing;
    if (firstOutside.load() <= n) {
        const int r = firstOutside.load();
        rep.message(outsideText(r, time[r]));
        return kNothing;
    }

    rep.memo(conversionTitle(p));
    rep.memo("     row              before               after     change, s");
    // Only the first and last rows are shown; with n equal to 1 the row appears once.
    rep.memo(memoRow(1, time[1], converted[1]));
    if (n > 1) rep.memo(memoRow(n, time[n], converted[std::size_t(n)]));

    Extended* out = t.cells.column(kTimeCol);
    bool sorted = true;
    for (int r = 1; r <= n; ++r) {
        out[r] = converted[std::size_t(r)];
        if (r > 1 && out[r] < out[r - 1]) sorted = false;
    }
    // Sorting runs only when some converted time lies below the one before it.
    if (!sorted) sortByTime(t);
    // A fresh converter is built here because each chunk's converter ended with its chunk.
    moveWindow(s.view, TimeConverter(p.raHours, p.decDeg), p);
    s.timing.standard = p.to;
    s.workChanged = true;
    if (dubious > 0)
        rep.message(std::to_string(dubious.load()) +
                    " times lie beyond the known leap seconds or the best years of the Earth's "
                    "ephemeris (1900 to 2100); they were converted with the last known values.");
    rep.status(std::string("Times converted from ") + timeStandardName(p.from) + " to " +
               timeStandardName(p.to));
    return Effects{false, true, true, true, false};
}

Effects baryDialogCommand(State& s, Reporter& rep) {
    const TimingState& tm = s.timing;
    if (tm.baryMode == BaryMode::LightTime)
        return baryCorrectionCommand(s, rep, s.corrections.bary.checkBox1);
    // The conversion runs only when the star's coordinates were taken.
    if (!takeBaryCoordinates(s, rep)) return kNothing;
    TimeConversionParams p;
    p.from = tm.baryInput;
    // After the light-time mode is handled above, any mode other than the two named targets
    // JD(UTC).
    p.to = tm.baryMode == BaryMode::ToBjdTdb   ? TimeStandard::BjdTdb
           : tm.baryMode == BaryMode::ToHjdUtc ? TimeStandard::HjdUtc
                                               : TimeStandard::JdUtc;
    p.raHours = s.corrections.baryRA;
    p.decDeg = s.corrections.baryDec;
    return convertTimeStandard(s, rep, p);
}

std::string captionWithStandard(const State& s) {
    if (s.timing.standard == TimeStandard::Unknown) return s.caption;
    // The test keeps exactly one blank before the bracket: "V " and "V" both give "V [" plus the
    // name, and an empty caption gives " [" plus the name.
    const bool blank = !s.caption.empty() && s.caption.back() == ' ';
    return s.caption + (blank ? "[" : " [") + timeStandardName(s.timing.standard) + "]";
}

}  // namespace zyt
