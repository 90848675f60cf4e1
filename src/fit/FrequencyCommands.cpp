/*
 * Runs the frequency-analysis commands. Each command's fields are read into parameters, with
 * defaults from the last grid used, from the periodogram settings or from the data span, and then
 * checked. The usable points of one channel are fetched, and a spectrum or a prewhitening is
 * computed under a progress scope. A table is written next to the data file, the results go to the
 * memo and status line, and the spectrum is stored with marks and false-alarm levels for the
 * spectrum view. A cancel throws FrequencyCancelled, which cancellable turns into a status line.
 * Tables and state are written only after the computation, so a cancel leaves them as they were.
 */
#include "fit/FrequencyCommands.h"

#include <algorithm>
#include <cmath>

#include "core/Errors.h"
#include "core/ProgressSpan.h"
#include "fit/PeakList.h"
#include "fit/Periodogram.h"
#include "fit/SamplingWindow.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/Settings.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

// The false-alarm probabilities whose Baluev theta levels are drawn over the periodogram.
constexpr Extended kLevelProbabilities[] = {0.1L, 0.01L, 0.001L};
// The p below which the half cycles of the doubled period differ.
constexpr Extended kHalvesDiffer = 0.001L;

// ---- Reading the fields ----

// The grid's number of steps is "n", except for fap, whose n is the number
// of resamples.
void readGrid(const State& s, FieldReader& r, GridChoice& g, const char* steps = "n") {
    // The defaults are computed once, and any field that is absent takes its default.
    const GridChoice d = gridDefaults(s);
    g.channel = int(r.integer("channel", 1));
    g.pMin = r.real("pmin", d.pMin);
    g.pMax = r.real("pmax", d.pMax);
    g.steps = r.integer(steps, d.steps);
}

void rememberGrid(State& s, const GridChoice& g) {
    s.freq.gridPMin = g.pMin;
    s.freq.gridPMax = g.pMax;
    s.freq.gridSteps = g.steps;
}

// Throws the first problem of the fields, then of the values.
template <class P>
const P& checked(const FieldReader& r, const char* command, const P& p) {
    // Problems are reported in a fixed order: parse errors first, then an unknown field name, then
    // the parameter's own validate().
    if (!r.problem().empty()) throw IoError(r.problem());
    if (const std::string u = r.unknownName(); !u.empty())
        throw IoError(std::string(command) + " has no field " + u);
    if (const std::string why = p.validate(); !why.empty()) throw IoError(why);
    return p;
}

std::string degreesProblem(int trend, int trig) {
    if (trend < 0 || trend > 10) return "The degree of the trend must be 0..10";
    // The trend plus one, plus two per harmonic, must fit the parameter limit. For example, trend
    // 3 with 8 harmonics gives 20 and is accepted; with 9 harmonics it gives 22 and is rejected.
    if (trig < 1 || trend + 1 + 2 * trig > kMaxFitParams)
        return "The number of harmonics must be 1 or more, with trend + 1 + 2 * harmonics <= 20";
    return "";
}

// ---- The channel ----

ChannelPoints pointsFor(const State& s, int ch, std::size_t needed) {
    // The checks run in order: an open file, times that are not phases, a loaded channel, enough
    // points, and a positive time span.
    if (!s.table.fileList) throw IoError("No data file is open");
    if (s.menu.fasecur1)
        throw IoError("The phase curve is shown and its times are phases: switch it off first");
    if (ch > s.table.nChan)
        throw IoError("Channel " + std::to_string(ch) + " is not loaded (channels 1.." +
                      std::to_string(s.table.nChan) + ")");
    ChannelPoints p = channelPoints(s, ch);
    if (p.size() < needed)
        throw IoError("Channel " + std::to_string(ch) + " has " + std::to_string(p.size()) +
                      " usable points; " + std::to_string(needed) + " are needed");
    // The negated comparison also rejects a span that is NaN.
    if (!(p.span() > 0))
        throw IoError("The points of channel " + std::to_string(ch) + " have no time span");
    return p;
}

std::string tableName(const State& s, const char* suffix) {
    return withoutExtension(s.table.dataFileName) + suffix;
}

void writeTable(const std::string& name, const std::string& text) {
    SafeFile f(name);
    f.write(text);
    f.commit();
}

std::string spectrumTable(const FrequencyGrid& g, const std::vector<Extended>& v) {
    std::string out;
    // Each line takes 49 bytes: two 23-character numbers, a blank and CRLF.
    out.reserve(std::size_t(g.count) * 49);
    for (long long i = 0; i < g.count; ++i)
        out += fmtE23(g.frequency(i)) + " " + fmtE23(v[std::size_t(i)]) + "\r\n";
    return out;
}

std::string number(Extended x, int digits = 10) {
    return fmtGeneral(x, digits);
}

std::string periodText(Extended f) {
    return f != 0 ? number(1 / f) : std::string("-");
}

// ---- The spectrum view ----

void storeSpectrum(State& s, SpectrumKind kind, std::string title, std::string valueName, int ch,
                   const FrequencyGrid& g, const std::vector<Extended>& v, bool minimum,
                   long long gap) {
    SpectrumData& d = s.freq.spectrum;
    // Resetting the spectrum drops the marks and fapLevels left by the previous spectrum.
    d = SpectrumData{};
    d.kind = kind;
    d.title = std::move(title);
    d.valueName = std::move(valueName);
    d.channel = ch;
    d.minimumIsBest = minimum;
    d.frequency.resize(v.size());
    d.value.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The curve is stored as double for drawing, while the marks keep Extended values.
        d.frequency[i] = double(g.frequency((long long)i));
        d.value[i] = double(v[i]);
    }
    for (long long i : bestExtremes(v, kViewMarks, minimum, gap))
        d.marks.push_back({g.frequency(i), v[std::size_t(i)]});
}

std::vector<FapLevel> baluevLevels(const ChannelPoints& p, int trend, Extended fMax) {
    const BaluevInput in{(long long)p.size(), trend + 1, p.timeVariance(), fMax};
    std::vector<FapLevel> out;
    // When Baluev's input has a problem the list stays empty and no level lines are drawn.
    if (!baluevProblem(in).empty()) return out;
    for (Extended prob : kLevelProbabilities) out.push_back({prob, baluevLevel(prob, in)});
    return out;
}

// The periodogram of the points over the grid.
GridSpectrum periodogramOf(const SpectrumSeries& ss, const FrequencyGrid& g, Reporter& rep) {
    ProgressScope scope(rep, "Periodogram", g.count);
    GridSpectrum spec;
    // gridSpectrum returns false on cancel. The throw unwinds out of the caller's work before
    // anything is written.
    if (!gridSpectrum(ss, g, 0, g.count, rep, spec)) throw FrequencyCancelled();
    return spec;
}

// The status line after a cancel.
template <class F>
void cancellable(Reporter& rep, const char* what, F&& work) {
    try {
        work();
    } catch (const FrequencyCancelled&) {
        // Only cancels are caught here; an IoError still reaches the caller.
        rep.status(std::string(what) + " cancelled: nothing written");
    }
}

std::string channelTitle(const char* what, int ch) {
    return std::string(what) + ", channel " + std::to_string(ch);
}

// The table of a phase-binning statistic or the window: the best extremes as
// memo lines.
void reportExtremes(Reporter& rep, const FrequencyGrid& g, const std::vector<Extended>& v,
                    bool minima, const char* valueName, long long gap) {
    for (long long i : bestExtremes(v, kViewMarks, minima, gap))
        rep.memo("  f=" + number(g.frequency(i)) + "  P=" + periodText(g.frequency(i)) + "  " +
                 valueName + "=" + fmtF(v[std::size_t(i)], 0, 6));
}

// Whether twice the best period splits the cycle into unequal halves.
void reportDoubledPeriod(Reporter& rep, const ChannelPoints& pts, Extended f, int bins) {
    const DoubledPeriod d = doubledPeriodTest(pts, f, bins);
    if (!d.usable) return;
    const std::string test = "(F=" + fmtF(d.F, 0, 3) + " with " + std::to_string(d.dof1) + ", " +
                             std::to_string(d.dof2) + " degrees of freedom, p=" + number(d.p, 3) +
                             ")";
    rep.memo("Twice the best period, P=" + periodText(d.f) + ": its two half cycles " +
             (d.p < kHalvesDiffer ? "differ " + test + ": the period is likely this one"
                                  : "do not differ " + test +
                                        ": two equal waves per cycle (such as equal minima) "
                                        "cannot be told from one"));
}

// ---- Prewhitening's outputs ----

std::string prewhiteningTable(const std::vector<FoundFrequency>& found) {
    std::string out;
    int i = 0;
    for (const FoundFrequency& f : found) {
        out += fmtI(++i, 3);
        for (Extended x : {f.frequency, f.sigmaF, f.amplitude, f.sigmaA, f.phase, f.sigmaPhase})
            out += " " + fmtE23(x);
        out += " " + fmtF(f.snr, 8, 2);
        for (Extended x : {f.whiteSigmaF, f.whiteSigmaA, f.whiteSigmaPhase}) out += " " + fmtE23(x);
        out += "\r\n";
    }
    return out;
}

void reportPrewhitening(Reporter& rep, const ChannelPoints& p, const PrewhitenOutcome& o,
                        const std::string& table) {
    rep.memo("Prewhitening of channel " + std::to_string(p.channel) + ": " +
             std::to_string(o.found.size()) + " frequencies from " + std::to_string(p.size()) +
             " points over T=" + number(p.span(), 8) +
             ", residual sigma0=" + number(o.fit.sigma0, 6) + "; table " + table);
    rep.memo("y = trend + sum A sin(2 pi f (t - T0) + phi), T0=" + number(o.fit.model.t0, 15) +
             "; errors: least squares / white noise");
    int i = 0;
    for (const FoundFrequency& f : o.found) {
        std::string line = "f" + std::to_string(++i) + (f.lock.empty() ? "" : " = " + f.lock) +
                           ": f=" + number(f.frequency) + " +- " + number(f.sigmaF, 2) + " / " +
                           number(f.whiteSigmaF, 2) + "  P=" + periodText(f.frequency) +
                           "  A=" + number(f.amplitude, 6) + " +- " + number(f.sigmaA, 2) + " / " +
                           number(f.whiteSigmaA, 2) + "  phi=" + number(f.phase, 6) + " +- " +
                           number(f.sigmaPhase, 2) + " / " + number(f.whiteSigmaPhase, 2) +
                           "  S/N=" + fmtF(f.snr, 0, 1);
        rep.memo(line);
    }
    if (!o.stop.empty()) rep.memo("stopped: " + o.stop);
}

// The residuals as a new loaded channel: false when every channel is taken.
bool addResidualChannel(State& s, const ChannelPoints& p, const std::vector<Extended>& r) {
    Table& t = s.table;
    // The new channel comes after both nChan and lastChan. Its rows start as 0 with the flag
    // cleared, and only the channel's points are marked present.
    const int chan = std::max(t.nChan, t.lastChan) + 1;
    if (chan > kMaxChannels) return false;
    Extended* col = t.cells.column(chan);
    uint8_t* here = t.cells.flagColumn(chan);
    for (int row = 1; row <= t.nRows; ++row) {
        col[row] = 0;
        here[row] = 0;
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
        col[p.rows[k]] = r[k];
        here[p.rows[k]] = 1;
    }
    // With value/error pairs the residuals keep the errors of their values.
    if (!t.errRows.empty() && p.channel <= t.errRows.cols) {
        t.errRows.widen(chan);
        for (int row = 1; row <= std::min(t.nRows, t.errRows.rows); ++row)
            t.errRows.at(row, chan) = t.errRows.at(row, p.channel);
    }
    // Both nChan and lastChan become the new channel, and workChanged marks the data as modified.
    t.nChan = t.lastChan = chan;
    s.workChanged = true;
    return true;
}

}  // namespace

// ---- Parameters ----

GridChoice gridDefaults(const State& s) {
    GridChoice g;
    const FrequencyState& f = s.freq;
    // The remembered grid is used first, then the periodogram's settings, and only when neither
    // passes gridProblem a grid derived from the time span.
    if (gridProblem(f.gridPMin, f.gridPMax, f.gridSteps).empty()) {
        g.pMin = f.gridPMin, g.pMax = f.gridPMax, g.steps = f.gridSteps;
        return g;
    }
    const PeriodogramParams& p = s.pg;
    if (gridProblem(p.pgMinPeriod, p.pgMaxPeriod, p.pgNFreq).empty()) {
        g.pMin = p.pgMinPeriod, g.pMax = p.pgMaxPeriod, g.steps = p.pgNFreq;
        return g;
    }
    const Table& t = s.table;
    const Extended span =
        t.nRows > 1 ? std::fabs(t.obs(t.nRows, kTimeCol) - t.obs(1, kTimeCol)) : 0;
    g.pMin = 0.1L;
    // For example, a span of 1 gives pMax 1 (clamped up from 0.5) and 10*1*(10 - 1) = 90 steps,
    // raised to the minimum of 1000.
    g.pMax = std::clamp<Extended>(span / 2, 1, 100);
    const Extended steps = std::ceil(10 * std::max<Extended>(span, 1) * (1 / g.pMin - 1 / g.pMax));
    g.steps = (long long)std::clamp<Extended>(steps, 1000, 10000000);
    return g;
}

std::string PeaksParams::validate() const {
    if (count < 1 || count > 1000) return "The number of peaks must be 1..1000";
    if (const std::string d = degreesProblem(trend, trig); !d.empty()) return d;
    return GridChoice::validate();
}

std::string FapParams::validate() const {
    if (const std::string d = degreesProblem(trend, trig); !d.empty()) return d;
    // Baluev's formula covers a single harmonic, so the analytic method needs trig = 1.
    if (!bootstrap && trig != 1)
        return "Baluev's false-alarm probability is for one harmonic (trig=1); use "
               "method=bootstrap";
    if (bootstrap && (resamples < 10 || resamples > 1000000))
        return "The number of resamples must be 10..1000000";
    return GridChoice::validate();
}

PeaksParams readPeaksParams(const State& s, const FieldMap& f) {
    FieldReader r(f, s.table.decimalSep);
    PeaksParams p;
    readGrid(s, r, p);
    p.count = int(r.integer("k", 5));
    p.trend = int(r.integer("trend", s.pg.pgTrendDeg));
    // The number of harmonics defaults to at least 1, even when the periodogram setting is 0.
    p.trig = int(r.integer("trig", std::max(s.pg.pgTrigDeg, 1)));
    return checked(r, "peaks", p);
}

FapParams readFapParams(const State& s, const FieldMap& f) {
    FieldReader r(f, s.table.decimalSep);
    FapParams p;
    // Here "n" is the number of resamples, so the grid's step count is read from "steps".
    readGrid(s, r, p, "steps");
    p.trend = int(r.integer("trend", s.pg.pgTrendDeg));
    p.trig = int(r.integer("trig", std::max(s.pg.pgTrigDeg, 1)));
    p.bootstrap = r.word("method", "baluev", {"baluev", "bootstrap"}) == "bootstrap";
    p.resamples = int(r.integer("n", 1000));
    p.seed = uint64_t(r.integer("seed", (long long)kBootstrapSeed));
    return checked(r, "fap", p);
}

PrewhitenParams readPrewhitenParams(const State& s, const FieldMap& f) {
    FieldReader r(f, s.table.decimalSep);
    PrewhitenParams p;
    readGrid(s, r, p);
    p.count = int(r.integer("k", 10));
    p.snr = r.real("snr", 4);
    p.trend = int(r.integer("trend", 0));
    p.lockHarmonics = r.word("lock", "harmonics", {"harmonics", "none"}) == "harmonics";
    return checked(r, "prewhiten", p);
}

GridChoice readWindowParams(const State& s, const FieldMap& f) {
    FieldReader r(f, s.table.decimalSep);
    GridChoice p;
    readGrid(s, r, p);
    return checked(r, "window-spectrum", p);
}

PhaseBinParams readPhaseBinParams(const State& s, const FieldMap& f, BinStatistic which) {
    FieldReader r(f, s.table.decimalSep);
    PhaseBinParams p;
    p.statistic = which;
    readGrid(s, r, p);
    p.bins = int(r.integer("bins", 10));
    if (which == BinStatistic::pdm) p.covers = int(r.integer("covers", 2));
    return checked(r, which == BinStatistic::pdm ? "pdm" : "aov", p);
}

// ---- Commands ----

void peaksCommand(State& s, Reporter& rep, const PeaksParams& p) {
    // At least one more point than the trend + 1 + 2*trig parameters of the fit.
    const ChannelPoints pts = pointsFor(s, p.channel, std::size_t(p.trend + 2 * p.trig + 2));
    const FrequencyGrid g = p.grid();
    cancellable(rep, "Peaks", [&] {
        const SpectrumSeries ss = spectrumSeries(pts, pts.y, p.trend, p.trig, g);
        const GridSpectrum spec = periodogramOf(ss, g, rep);
        const std::vector<long long> top =
            bestExtremes(spec.theta, p.count, false, resolutionGap(g, pts.span()));
        if (top.empty())
            throw IoError("The periodogram of channel " + std::to_string(p.channel) +
                          " has no peak");
        std::vector<PointSpectrum> at(top.size());
        SineModel m = emptyModel(pts, p.trend);
        for (std::size_t k = 0; k < top.size(); ++k) {
            SineTerm term;
            // refinePeak also fills at[k] with theta and amplitude at the refined frequency.
            term.frequency = refinePeak(ss, g, top[k], &at[k]);
            m.terms.push_back(term);
        }
        // The residual spectrum: every listed sinusoid taken out together.
        const std::size_t fits =
            std::min(m.terms.size(), (pts.size() - std::size_t(p.trend) - 2) / 2);
        SineModel fitted = m;
        fitted.terms.resize(fits);
        const SineFit lin = linearSineFit(pts, fitted);
        // The residual spectrum uses one harmonic whatever trig is, and it only serves as the
        // noise level.
        const SpectrumSeries rs =
            spectrumSeries(pts, modelResiduals(pts, lin.model), p.trend, 1, g);
        const GridSpectrum noise = periodogramOf(rs, g, rep);

        std::string table;
        rep.memo("Highest peaks of channel " + std::to_string(p.channel) + " (trend " +
                 std::to_string(p.trend) + ", " + std::to_string(p.trig) + " harmonics, " +
                 std::to_string(g.count) + " test frequencies " + number(g.fMin()) + ".." +
                 number(g.fMax()) + "):");
        SpectrumData view;
        for (std::size_t k = 0; k < top.size(); ++k) {
            const Extended f = m.terms[k].frequency;
            // The noise is the mean residual amplitude near f. When that mean is not positive, S/N
            // is printed as 0.
            const Extended n = meanAmplitudeNear(noise.amplitude, g, 0, f, kNoiseHalfWidth);
            const Extended snr = n > 0 ? at[k].amplitude / n : 0;
            table += fmtI(int(k) + 1, 3) + " " + fmtE23(f) + " " + fmtE23(1 / f) + " " +
                     fmtE23(at[k].theta) + " " + fmtE23(at[k].amplitude) + " " + fmtF(snr, 8, 2) +
                     "\r\n";
            rep.memo("  " + std::to_string(k + 1) + "  f=" + number(f) + "  P=" + periodText(f) +
                     "  theta=" + fmtF(at[k].theta, 0, 6) + "  A=" + number(at[k].amplitude, 6) +
                     "  S/N=" + fmtF(snr, 0, 1));
            view.marks.push_back({f, at[k].theta});
        }
        const std::string name = tableName(s, "_peaks.dat");
        writeTable(name, table);
        rememberGrid(s, p);
        storeSpectrum(s, SpectrumKind::periodogram, channelTitle("Periodogram", p.channel), "theta",
                      p.channel, g, spec.theta, false, resolutionGap(g, pts.span()));
        // These marks replace the grid extremes that storeSpectrum set, with the refined
        // frequencies and their theta.
        s.freq.spectrum.marks = view.marks;
        if (p.trig == 1) s.freq.spectrum.fapLevels = baluevLevels(pts, p.trend, g.fMax());
        rep.status("Peaks written to " + name + "; highest: f=" + number(m.terms[0].frequency) +
                   ", P=" + periodText(m.terms[0].frequency));
    });
}

void fapCommand(State& s, Reporter& rep, const FapParams& p) {
    const ChannelPoints pts = pointsFor(s, p.channel, std::size_t(p.trend + 2 * p.trig + 2));
    const FrequencyGrid g = p.grid();
    const BaluevInput in{(long long)pts.size(), p.trend + 1, pts.timeVariance(), g.fMax()};
    // Only the analytic method needs a usable Baluev input, and it is checked before any
    // computation.
    if (!p.bootstrap)
        if (const std::string why = baluevProblem(in); !why.empty()) throw IoError(why);
    cancellable(rep, "False-alarm probability", [&] {
        const SpectrumSeries ss = spectrumSeries(pts, pts.y, p.trend, p.trig, g);
        const GridSpectrum spec = periodogramOf(ss, g, rep);
        const std::vector<long long> top = bestExtremes(spec.theta, 1);
        if (top.empty())
            throw IoError("The periodogram of channel " + std::to_string(p.channel) +
                          " has no peak");
        PointSpectrum at;
        const Extended f = refinePeak(ss, g, top[0], &at);
        const std::string peak = "Highest peak of channel " + std::to_string(p.channel) +
                                 ": f=" + number(f) + ", P=" + periodText(f) +
                                 ", theta=" + fmtF(at.theta, 0, 6);
        std::string result;
        if (p.bootstrap) {
            BootstrapResult b;
            // The bootstrap compares against the grid value at the peak, not the refined at.theta.
            const Extended observed = spec.theta[std::size_t(top[0])];
            if (!bootstrapFap(pts, p.trend, p.trig, g, observed, p.resamples, p.seed, rep, b))
                throw FrequencyCancelled();
            s.freq.fapBootstrap = b.fap;
            result = "bootstrap false-alarm probability " +
                     (b.reached == 0 ? "< " + number(1.0L / b.resamples, 6) : number(b.fap, 6)) +
                     " (" + std::to_string(b.reached) + " of " + std::to_string(b.resamples) +
                     " resamples reach theta=" + fmtF(observed, 0, 6) + ")";
        } else {
            s.freq.fapBaluev = baluevFap(at.theta, in);
            result = "false-alarm probability (Baluev) " + number(s.freq.fapBaluev, 6);
        }
        rememberGrid(s, p);
        rep.memo(peak);
        rep.memo(result);
        rep.status(peak + "; " + result);
        storeSpectrum(s, SpectrumKind::periodogram, channelTitle("Periodogram", p.channel), "theta",
                      p.channel, g, spec.theta, false, resolutionGap(g, pts.span()));
        s.freq.spectrum.marks.assign(1, {f, at.theta});
        if (p.trig == 1) s.freq.spectrum.fapLevels = baluevLevels(pts, p.trend, g.fMax());
    });
}

Effects prewhitenCommand(State& s, Reporter& rep, const PrewhitenParams& p) {
    // At least trend + 5 points: the trend's trend + 1 parameters plus room for one sinusoid.
    const ChannelPoints pts = pointsFor(s, p.channel, std::size_t(p.trend + 5));
    Effects fx;
    cancellable(rep, "Prewhitening", [&] {
        const PrewhitenOutcome o = prewhiten(pts, p, rep);
        if (o.found.empty()) {
            // An empty result is not a cancel, so no table is written and the model state is kept.
            rep.message("No frequency was found: " + o.stop);
            rep.status("Prewhitening found no frequency");
            return;
        }
        const std::string name = tableName(s, "_freq.dat");
        writeTable(name, prewhiteningTable(o.found));
        rememberGrid(s, p);
        reportPrewhitening(rep, pts, o, name);
        FrequencyState& fs = s.freq;
        fs.model = o.fit.model;
        fs.found = o.found;
        fs.residualSigma = o.fit.sigma0;
        fs.tableName = name;
        fs.modelChannel = p.channel;
        fs.modelFile = s.table.dataFileName;
        fs.curveOn = true;
        // Without a first spectrum the spectrum view keeps its previous content.
        if (!o.firstSpectrum.empty()) {
            const FrequencyGrid g = p.grid();
            storeSpectrum(s, SpectrumKind::periodogram, channelTitle("Periodogram", p.channel),
                          "theta", p.channel, g, o.firstSpectrum, false,
                          resolutionGap(g, pts.span()));
            s.freq.spectrum.marks.clear();
            for (const FoundFrequency& f : o.found)
                s.freq.spectrum.marks.push_back(
                    {f.frequency, o.firstSpectrum[std::size_t(g.nearest(f.frequency))]});
            s.freq.spectrum.fapLevels = baluevLevels(pts, p.trend, g.fMax());
        }
        // Only the picture needs redrawing unless a residual channel was added, which also changes
        // the data ranges.
        fx = kPictureOnly;
        if (addResidualChannel(s, pts, o.residuals)) {
            fx = kRangesAndPicture;
            rep.status("Prewhitening: " + std::to_string(o.found.size()) + " frequencies in " +
                       name + "; residuals in channel " + std::to_string(s.table.nChan));
        } else {
            rep.message("No free channel for the residuals: all " + std::to_string(kMaxChannels) +
                        " channels are taken. The table " + name + " is written.");
        }
    });
    return fx;
}

void windowSpectrumCommand(State& s, Reporter& rep, const GridChoice& p) {
    // Two points are the least that can have a time span.
    const ChannelPoints pts = pointsFor(s, p.channel, 2);
    const FrequencyGrid g = p.grid();
    cancellable(rep, "Spectral window", [&] {
        std::vector<Extended> w;
        {
            ProgressScope scope(rep, "Spectral window", g.count);
            if (!spectralWindow(pts, g, rep, w)) throw FrequencyCancelled();
        }
        const std::string name = tableName(s, "_window.dat");
        writeTable(name, spectrumTable(g, w));
        rememberGrid(s, p);
        rep.memo("Spectral window of channel " + std::to_string(p.channel) + " (" +
                 std::to_string(g.count) + " frequencies " + number(g.fMin()) + ".." +
                 number(g.fMax()) + "), table " + name + ", highest peaks:");
        reportExtremes(rep, g, w, false, "W", resolutionGap(g, pts.span()));
        storeSpectrum(s, SpectrumKind::window, channelTitle("Spectral window", p.channel), "W",
                      p.channel, g, w, false, resolutionGap(g, pts.span()));
        rep.status("Spectral window written to " + name);
    });
}

void phaseBinCommand(State& s, Reporter& rep, const PhaseBinParams& p) {
    const bool pdm = p.statistic == BinStatistic::pdm;
    // Phase binning needs more points than bins.
    const ChannelPoints pts = pointsFor(s, p.channel, std::size_t(p.bins + 1));
    const FrequencyGrid g = p.grid();
    const char* what = pdm ? "PDM" : "AoV";
    cancellable(rep, what, [&] {
        std::vector<Extended> theta;
        {
            ProgressScope scope(rep, what, g.count);
            if (!phaseBinSpectrum(pts, p, g, rep, theta)) throw FrequencyCancelled();
        }
        const std::string name = tableName(s, pdm ? "_pdm.dat" : "_aov.dat");
        writeTable(name, spectrumTable(g, theta));
        rememberGrid(s, p);
        rep.memo(std::string(what) + " of channel " + std::to_string(p.channel) + " (" +
                 std::to_string(p.bins) + " bins" +
                 (pdm ? ", " + std::to_string(p.covers) + " covers" : std::string()) + ", " +
                 std::to_string(g.count) + " frequencies), table " + name +
                 (pdm ? ", deepest minima:" : ", highest maxima:"));
        // One gap serves the memo extremes, the doubled-period test's pick and the stored marks
        // alike.
        const long long gap = resolutionGap(g, pts.span());
        reportExtremes(rep, g, theta, pdm, "Theta", gap);
        // PDM's best value is its minimum, AoV's its maximum.
        const std::vector<long long> best = bestExtremes(theta, 1, pdm);
        if (!best.empty()) reportDoubledPeriod(rep, pts, g.frequency(best[0]), p.bins);
        storeSpectrum(s, pdm ? SpectrumKind::pdm : SpectrumKind::aov,
                      channelTitle(pdm ? "PDM" : "AoV", p.channel),
                      pdm ? "Theta(PDM)" : "Theta(AoV)", p.channel, g, theta, pdm, gap);
        rep.status(
            std::string(what) + " written to " + name +
            (best.empty() ? std::string() : "; best period " + periodText(g.frequency(best[0]))));
    });
}

bool periodogramIntoView(State& s) {
    const std::string& name = s.pg.pgTableName;
    // Returns false when there is no table name, no file, or no line with two numbers, and the
    // view is left unchanged in that case.
    if (name.empty() || !fileExists(name)) return false;
    std::vector<Extended> f, v;
    LineReader in(name);
    std::string_view line;
    while (in.next(line)) {
        Extended x[2];
        std::size_t at = 0;
        int got = 0;
        // Reads the first two numbers of each line, skipping blanks and tabs, with '.' as the
        // decimal separator. Lines with fewer than two numbers are skipped.
        for (; got < 2; ++got) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            const std::size_t len = longestNumberPrefix(line.data() + at, line.size() - at, '.');
            if (len == 0) break;
            x[got] = convertNumber(line.data() + at, len, '.');
            at += len;
        }
        if (got < 2) continue;
        f.push_back(x[0]);
        v.push_back(x[1]);
    }
    if (f.empty()) return false;
    SpectrumData& d = s.freq.spectrum;
    d = SpectrumData{};
    d.kind = SpectrumKind::periodogram;
    d.title = "Periodogram " + bareName(name);
    d.valueName = "theta";
    d.channel = 1;
    for (std::size_t i = 0; i < f.size(); ++i) {
        d.frequency.push_back(double(f[i]));
        d.value.push_back(double(v[i]));
    }
    long long gap = 0;
    const bool timesOk = s.table.nChan >= 1 && !s.menu.fasecur1;
    const ChannelPoints pts = timesOk ? channelPoints(s, 1) : ChannelPoints{};
    // The peak gap is derived only when the first two frequencies rise and channel 1 has points.
    // The step between them stands for the grid's spacing.
    if (f.size() > 1 && f[1] > f[0] && pts.size() > 1) {
        FrequencyGrid g;
        g.dOmega = kTwoPi * (f[1] - f[0]);
        gap = resolutionGap(g, pts.span());
    }
    for (long long i : bestExtremes(v, kViewMarks, false, gap))
        d.marks.push_back({f[std::size_t(i)], v[std::size_t(i)]});
    // Level lines are drawn only for a one-harmonic periodogram over real times, using the table's
    // last frequency as fMax.
    if (s.pg.pgTrigDeg == 1 && timesOk) {
        d.fapLevels = baluevLevels(pts, s.pg.pgTrendDeg, f.back());
    }
    return true;
}

bool usePeakPeriod(State& s, Extended f) {
    // Rejects a frequency that is zero, negative, NaN or infinite, leaving the period untouched.
    if (!(f > 0) || !std::isfinite(f)) return false;
    const double period = double(1 / f);
    s.le.lePeriod = period;
    // The form field receives the period with 15 significant digits in the user's decimal
    // separator, and saveini then stores the settings.
    s.fields["TForm17.Edit1"] = fmtGeneral(period, 15, s.table.decimalSep);
    saveini(s);
    return true;
}

}  // namespace zyt
