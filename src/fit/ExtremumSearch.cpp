#include "fit/ExtremumSearch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/Errors.h"
#include "core/Parallel.h"
#include "io/Format.h"
#include "io/NumberParse.h"
#include "io/TextFile.h"

namespace zyt {
namespace {

constexpr Extended kMinDetRatio = 1e-29L;
// Below this part of sum(v^2) the sum of squares of a window is recomputed.
constexpr Extended kRecomputeBelow = 1e-6L;

// Channel 1 with what the windows need: a row counts when its value and
// time are present and finite; nextBad[r] is the first row >= r that does
// not (n + 1 when none).
struct Series {
    int n = 0;
    std::vector<Extended> t, y;
    std::vector<uint8_t> ok;
    std::vector<int> nextBad;

    explicit Series(const Table& tab) : n(tab.nRows) {
        t.resize(std::size_t(n) + 2);
        y.resize(std::size_t(n) + 2);
        ok.assign(std::size_t(n) + 2, 0);
        nextBad.assign(std::size_t(n) + 2, n + 1);
        const Extended* tc = tab.cells.column(kTimeCol);
        const Extended* yc = tab.cells.column(1);
        const uint8_t* here = tab.cells.flagColumn(1);
        for (int r = 1; r <= n; ++r) {
            t[std::size_t(r)] = tc[r];
            y[std::size_t(r)] = yc[r];
            ok[std::size_t(r)] = here[r] && std::isfinite(yc[r]) && std::isfinite(tc[r]);
        }
        for (int r = n; r >= 1; --r)
            nextBad[std::size_t(r)] = ok[std::size_t(r)] ? nextBad[std::size_t(r) + 1] : r;
    }
};

// Sums over the rows of a window about the origin (c, y0):
// S_k = sum u^k (k = 0..4), Y_k = sum v u^k (k = 0..2), YY = sum v^2,
// u = t - c, v = y - y0.
struct Sums {
    Extended S[5] = {}, Y[3] = {}, YY = 0;
    void add(Extended u, Extended v, Extended sign) {
        const Extended u2 = u * u;
        S[0] += sign;
        S[1] += sign * u;
        S[2] += sign * u2;
        S[3] += sign * u2 * u;
        S[4] += sign * u2 * u2;
        const Extended sv = sign * v;
        Y[0] += sv;
        Y[1] += sv * u;
        Y[2] += sv * u2;
        YY += sv * v;
    }
};

void setSumSq(LocalParabola& p, Extended S, int pointCount) {
    p.sumSq = S > 0 ? S : 0;
    p.sigma0 = std::sqrt(p.sumSq / Extended(pointCount - 3));
    for (int k = 1; k <= 3; ++k)
        p.coefSigma[k] = p.inv[k][k] > 0 ? std::sqrt(p.inv[k][k]) * p.sigma0 : 0;
}

// The parabola of the window from its sums. Centred on the mean time and
// scaled by the spread of the times, the normal matrix is of order one.
void solve(const Sums& m, Extended c, Extended y0, int pointCount, LocalParabola& p) {
    const Extended N = m.S[0];
    const Extended tau = m.S[1] / N;  // mean time - c
    const Extended d = -tau;
    const Extended d2 = d * d;
    const Extended M1 = m.S[1] + d * N;
    const Extended M2 = m.S[2] + 2 * d * m.S[1] + d2 * N;
    const Extended M3 = m.S[3] + 3 * d * m.S[2] + 3 * d2 * m.S[1] + d2 * d * N;
    const Extended M4 =
        m.S[4] + 4 * d * m.S[3] + 6 * d2 * m.S[2] + 4 * d2 * d * m.S[1] + d2 * d2 * N;
    const Extended B0 = m.Y[0];
    const Extended B1 = m.Y[1] + d * m.Y[0];
    const Extended B2 = m.Y[2] + 2 * d * m.Y[1] + d2 * m.Y[0];
    p.tMean = c + tau;
    p.fitted = false;
    if (!(M2 > 0)) {
        p.detRatio = 0;
        return;
    }
    const Extended q = std::sqrt(N / M2);  // time unit: the spread of the times
    const Extended q2 = q * q;
    // Symmetric [[a, b, e], [b, f, g], [e, g, h]] in scaled units.
    const Extended a = N, b = M1 * q, e = M2 * q2, f = e, g = M3 * q2 * q, h = M4 * q2 * q2;
    const Extended c11 = f * h - g * g, c12 = e * g - b * h, c13 = b * g - e * f;
    const Extended c22 = a * h - e * e, c23 = b * e - a * g, c33 = a * f - b * b;
    const Extended det = a * c11 + b * c12 + e * c13;
    p.detRatio = det / (a * f * h);
    if (!(p.detRatio > kMinDetRatio)) return;
    const Extended inv[3][3] = {{c11 / det, c12 / det, c13 / det},
                                {c12 / det, c22 / det, c23 / det},
                                {c13 / det, c23 / det, c33 / det}};
    const Extended rhs[3] = {B0, B1 * q, B2 * q2};
    Extended cs[3];
    for (int i = 0; i < 3; ++i)
        cs[i] = inv[i][0] * rhs[0] + inv[i][1] * rhs[1] + inv[i][2] * rhs[2];
    const Extended scale[3] = {1, q, q2};
    for (int i = 0; i < 3; ++i) {
        p.c[i + 1] = cs[i] * scale[i];
        for (int j = 0; j < 3; ++j) p.inv[i + 1][j + 1] = inv[i][j] * scale[i] * scale[j];
    }
    p.c[1] += y0;
    const Extended S = m.YY - (cs[0] * rhs[0] + cs[1] * rhs[1] + cs[2] * rhs[2]);
    setSumSq(p, S, pointCount);
    p.fitted = true;
}

// The residuals of a window summed one by one: for a parabola that fits so
// well that S is lost in the rounding of sum(v^2) - C.b.
Extended residualSumSq(const Series& x, const LocalParabola& p) {
    Extended S = 0;
    for (int r = p.first; r <= p.last; ++r) {
        const Extended dt = x.t[std::size_t(r)] - p.tMean;
        const Extended e = x.y[std::size_t(r)] - (p.c[1] + (p.c[2] + p.c[3] * dt) * dt);
        S += e * e;
    }
    return S;
}

// The windows of width w starting at rows sFirst..sLast (all of them when
// sLast is 0): visit(parabola) for those whose rows all count.
template <class Visit>
void slideWidth(const Series& x, int w, Visit&& visit, int sFirst = 1, int sLast = 0) {
    if (sLast == 0) sLast = x.n - w;
    Sums sums;
    int base = 0;
    Extended c = 0, y0 = 0;
    auto term = [&](int r, Extended sign) {
        if (x.ok[std::size_t(r)]) sums.add(x.t[std::size_t(r)] - c, x.y[std::size_t(r)] - y0, sign);
    };
    LocalParabola p;
    for (int s = sFirst; s <= sLast; ++s) {
        const Extended span = x.t[std::size_t(s + w)] - x.t[std::size_t(s)];
        // A new origin once the window left the old one's rows, or moved far
        // from it compared with its own span (a gap in the times).
        const bool rebase = base == 0 || s - base > w || !(x.t[std::size_t(s + w)] - c <= 4 * span);
        if (rebase) {
            base = s;
            c = x.t[std::size_t(s)];
            y0 = x.ok[std::size_t(s)] ? x.y[std::size_t(s)] : 0;
            sums = Sums{};
            for (int r = s; r <= s + w; ++r) term(r, 1);
        } else {
            term(s - 1, -1);
            term(s + w, 1);
        }
        if (x.nextBad[std::size_t(s)] <= s + w) continue;
        p.first = s;
        p.last = s + w;
        solve(sums, c, y0, w + 1, p);
        // S is the small difference of two large sums; far below them (a
        // chance fit of a few points, a curve without noise) it is summed
        // again from the residuals.
        if (p.fitted && p.sumSq < kRecomputeBelow * sums.YY)
            setSumSq(p, residualSumSq(x, p), w + 1);
        visit(p);
    }
}

// A number written with 6 decimals as whole micro-units (saturated far
// beyond any time of the table).
long long microUnits(const std::string& text) {
    long long v = 0;
    bool neg = false, any = false;
    for (char ch : text) {
        if (ch == '-') neg = true;
        if (ch < '0' || ch > '9') continue;
        any = true;
        if (v > LLONG_MAX / 40) return neg ? -LLONG_MAX / 4 : LLONG_MAX / 4;
        v = v * 10 + (ch - '0');
    }
    if (!any) return 0;
    return neg ? -v : v;
}

// The text of a candidate line; `ratioAt` is where the kept line gets its
// extra blank. `t` and `sx` are the written time and time error in
// micro-units.
struct CandidateText {
    std::string line;
    std::size_t ratioAt = 0;
    long long t = 0, sx = 0;
};

void candidateText(const ExtremumCandidate& k, CandidateText& out) {
    const std::string t = fmtF(k.time, 14, 6), sx = fmtF(k.timeSigma, 10, 6);
    out.line = t + " " + fmtE23(k.value) + " " + sx;
    appendF(out.line, k.valueSigma, 10, 6);
    out.ratioAt = out.line.size();
    out.line += fmtE23(k.ratio) + " " + std::to_string(k.width) + (k.maximum ? " max" : " min");
    out.t = microUnits(t);
    out.sx = microUnits(sx);
}

// Fenwick tree of prefix maxima.
class PrefixMax {
  public:
    explicit PrefixMax(std::size_t n) : v_(n + 1, LLONG_MIN) {}
    void raise(std::size_t i, long long x) {  // 0-based place
        for (++i; i < v_.size(); i += i & (~i + 1)) v_[i] = std::max(v_[i], x);
    }
    long long upTo(std::size_t count) const {  // max of places 0..count-1
        long long m = LLONG_MIN;
        for (std::size_t i = count; i > 0; i -= i & (~i + 1)) m = std::max(m, v_[i]);
        return m;
    }

  private:
    std::vector<long long> v_;
};

}  // namespace

void forEachLocalParabola(const State& s, int w,
                          const std::function<void(const LocalParabola&)>& visit) {
    if (w < 3) return;
    const Series x(s.table);
    slideWidth(x, w, [&](const LocalParabola& p) { visit(p); });
}

bool vertexOf(const LocalParabola& p, Extended tFirst, Extended tLast, int w,
              ExtremumCandidate& out) {
    if (!p.fitted || p.c[3] == 0) return false;
    const Extended x0 = -p.c[2] / p.c[3] / 2;
    const Extended t = x0 + p.tMean;
    if (!(tFirst < t && t < tLast)) return false;
    if (!(3 * std::fabs(p.coefSigma[3]) < std::fabs(p.c[3]))) return false;
    const Extended X[4] = {0, 1, x0, x0 * x0};
    Extended qh = 0;
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) qh += p.inv[i][j] * X[i] * X[j];
    const Extended qx = p.inv[2][2] + 4 * x0 * p.inv[2][3] + 4 * x0 * x0 * p.inv[3][3];
    out.time = t;
    out.value = p.c[1] + p.c[2] * x0 + p.c[3] * x0 * x0;
    out.valueSigma = p.sigma0 * (qh > 0 ? std::sqrt(qh) : 0);
    out.timeSigma = p.sigma0 * (qx > 0 ? std::sqrt(qx) : 0) / std::fabs(2 * p.c[3]);
    out.ratio = std::fabs(p.c[3]) / std::fabs(p.coefSigma[3]);
    out.width = w;
    out.maximum = p.c[3] < 0;
    return std::isfinite(out.value) && std::isfinite(out.timeSigma) &&
           std::isfinite(out.valueSigma) && std::isfinite(out.ratio);
}

std::vector<bool> keepMostAccurate(const std::vector<long long>& t,
                                   const std::vector<long long>& sx) {
    const std::size_t k = t.size();
    std::vector<bool> keep(k, true);
    if (k < 2) return keep;
    // Open intervals (t - sx, t + sx); k goes when an interval with a
    // strictly smaller error overlaps it: one that starts before k's end
    // and ends after k's start. Errors are taken in increasing order, those
    // of one size all asked before any of them is entered; a tree of prefix
    // maxima over the starts holds the ends entered so far.
    using Item = std::pair<long long, uint32_t>;
    auto sorted = [&](auto value) {
        std::vector<Item> v(k);
        for (std::size_t i = 0; i < k; ++i) v[i] = {value(i), uint32_t(i)};
        std::sort(v.begin(), v.end());
        return v;
    };
    // The place of every start among the distinct starts.
    const std::vector<Item> starts = sorted([&](std::size_t i) { return t[i] - sx[i]; });
    std::vector<long long> distinct;
    std::vector<uint32_t> place(k);
    for (const Item& it : starts) {
        if (distinct.empty() || distinct.back() != it.first) distinct.push_back(it.first);
        place[it.second] = uint32_t(distinct.size() - 1);
    }
    // How many distinct starts lie before every end.
    std::vector<uint32_t> before(k);
    std::size_t p = 0;
    for (const Item& it : sorted([&](std::size_t i) { return t[i] + sx[i]; })) {
        while (p < distinct.size() && distinct[p] < it.first) ++p;
        before[it.second] = uint32_t(p);
    }
    const std::vector<Item> bySigma = sorted([&](std::size_t i) { return sx[i]; });
    PrefixMax ends(distinct.size());
    for (std::size_t g = 0; g < k;) {
        std::size_t h = g;
        while (h < k && bySigma[h].first == bySigma[g].first) ++h;
        for (std::size_t i = g; i < h; ++i) {
            const uint32_t c = bySigma[i].second;
            if (ends.upTo(before[c]) > t[c] - sx[c]) keep[c] = false;
        }
        for (std::size_t i = g; i < h; ++i) {
            const uint32_t c = bySigma[i].second;
            ends.raise(place[c], t[c] + sx[c]);
        }
        g = h;
    }
    return keep;
}

std::vector<std::size_t> halvingShellOrder(const std::vector<long long>& keys) {
    const std::size_t n = keys.size();
    // Keys travel with their indices, so that the passes read memory in order.
    std::vector<std::pair<long long, std::size_t>> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = {keys[i], i};
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            const auto item = a[i];
            std::size_t j = i;
            while (j >= gap && a[j - gap].first > item.first) {
                a[j] = a[j - gap];
                j -= gap;
            }
            a[j] = item;
        }
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = a[i].second;
    return order;
}

namespace {

// The candidate lines of one kind, written in the order of the pieces of
// work (widths, then start rows) while the pieces are fitted in parallel: a
// finished piece waits until every earlier one is written, so only a few
// pieces' text is held at a time.
// Per candidate its written time and time error and the place of its line
// are kept.
class OrderedLines {
  public:
    struct Key {
        long long t, sx;
        uint64_t at;  // offset of the line in its piece's text, then in the file
    };
    OrderedLines(const std::string& target, int pieces)
        : file_(target),
          text_(std::size_t(pieces)),
          keys_(std::size_t(pieces)),
          done_(std::size_t(pieces), 0),
          base_(std::size_t(pieces), 0) {}

    void finish(int i, std::string text, std::vector<Key> keys) {
        std::lock_guard<std::mutex> lock(m_);
        text_[std::size_t(i)] = std::move(text);
        keys_[std::size_t(i)] = std::move(keys);
        done_[std::size_t(i)] = 1;
        while (next_ < done_.size() && done_[next_]) {
            base_[next_] = written_;
            file_.write(text_[next_]);
            written_ += text_[next_].size();
            std::string().swap(text_[next_]);
            ++next_;
        }
    }
    SafeFile& file() { return file_; }
    // Every key in the order of the file, with the offset of its line there.
    std::vector<Key> keys() const {
        std::vector<Key> all;
        std::size_t n = 0;
        for (const auto& v : keys_) n += v.size();
        all.reserve(n);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            for (Key k : keys_[i]) {
                k.at += base_[i];
                all.push_back(k);
            }
        return all;
    }
    long long count() const {
        long long n = 0;
        for (const auto& v : keys_) n += (long long)v.size();
        return n;
    }

  private:
    SafeFile file_;
    std::mutex m_;
    std::vector<std::string> text_;
    std::vector<std::vector<OrderedLines::Key>> keys_;
    std::vector<uint8_t> done_;
    std::vector<uint64_t> base_;
    std::size_t next_ = 0;
    uint64_t written_ = 0;
};

// The line at `at` of a file (without its line end).
std::string lineAt(std::FILE* f, uint64_t at, const std::string& name) {
    if (std::fseek(f, long(at), SEEK_SET) != 0) throw IoError("Cannot read file \"" + name + "\"");
    std::string line;
    for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) line.push_back(char(c));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The kept candidates of one kind, in time order, from the written file of
// all of them; returns how many were kept.
long long writeKept(const OrderedLines& all, const std::string& source, SafeFile& out,
                    std::vector<std::string>& memo) {
    const std::vector<OrderedLines::Key> keys = all.keys();
    std::vector<long long> t(keys.size()), sx(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        t[i] = keys[i].t;
        sx[i] = keys[i].sx;
    }
    const std::vector<bool> keep = keepMostAccurate(t, sx);
    const std::vector<std::size_t> order = halvingShellOrder(t);
    std::FILE* f = std::fopen(source.c_str(), "rb");
    if (!f) throw IoError("Cannot open file \"" + source + "\"");
    std::string buf;
    long long kept = 0;
    try {
        for (std::size_t i : order) {
            if (!keep[i]) continue;
            std::string line = lineAt(f, keys[i].at, source);
            // ... value sigma_t sigma_m|ratio(23) w kind: a blank before the ratio.
            const std::size_t wAt = line.rfind(' ', line.size() >= 5 ? line.size() - 5 : 0);
            if (wAt != std::string::npos && wAt >= 23) line.insert(wAt - 23, " ");
            memo.push_back(line);
            buf += line + "\r\n";
            out.flushIfLarge(buf);
            ++kept;
        }
    } catch (...) {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
    out.write(buf);
    return kept;
}

// The fit model of the last local parabola.
void leaveLastParabola(State& s, const LocalParabola& p) {
    FitModel& m = s.fit;
    FitResult& r = s.fitResult;
    m.polyDeg = 2;
    m.trigDeg1 = m.trigDeg2 = m.trigDeg3 = 0;
    r.nParams = 3;
    r.tMean = r.chanTMean[1] = p.tMean;
    for (int k = 1; k <= 3; ++k) {
        r.fitCoef[std::size_t(k)][1] = p.c[k];
        r.fitCoefSigma[std::size_t(k)][1] = p.coefSigma[k];
        for (int j = 1; j <= 3; ++j) r.normMat[1][std::size_t(k)][std::size_t(j)] = p.inv[k][j];
    }
    for (int k = 4; k <= kMaxFitParams; ++k) r.fitCoef[std::size_t(k)][1] = 0;
    r.chanSumSq[1] = r.fitSumSq = p.sumSq;
    r.fitSigma0 = p.sigma0;
    r.fitNUsed = p.last - p.first + 1;
    r.fitDetRatio = p.detRatio;
}

// A kept line as a person reads it: the time and its error, the value and
// its error, the width of the window.
std::string compactLine(const std::string& line) {
    std::size_t p = line.find_first_not_of(' ');
    const std::size_t tEnd = line.find(' ', p);
    if (p == std::string::npos || tEnd == std::string::npos || tEnd + 25 > line.size()) return line;
    const std::string t = line.substr(p, tEnd - p);
    const auto value = parseNumber(line.substr(tEnd + 1, 23));
    p = tEnd + 25;
    // sigma_t and sigma_m: each ends six digits after its point.
    auto fixed6 = [&]() {
        const std::size_t dot = line.find('.', p);
        if (dot == std::string::npos) return std::string();
        const std::size_t b = line.find_first_not_of(' ', p);
        const std::string f = line.substr(b, dot + 7 - b);
        p = dot + 7;
        return f;
    };
    const std::string st = fixed6(), sm = fixed6();
    const std::size_t kindAt = line.rfind(' ');
    const std::size_t wAt = line.rfind(' ', kindAt - 1);
    return t + " +/- " + st + "   m=" + (value ? fmtFixedPrec(*value, 9, 5) : "?") + " +/- " + sm +
           "   w=" + line.substr(wAt + 1, kindAt - wAt - 1) + line.substr(kindAt);
}

void reportKept(Reporter& rep, const char* name, long long kept,
                const std::vector<std::string>& lines) {
    constexpr std::size_t kShown = 200;
    rep.memo(std::string(name) + ": " + std::to_string(kept) + " kept");
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) rep.memo(compactLine(lines[i]));
    if (lines.size() > kShown)
        rep.memo("... " + std::to_string(lines.size() - kShown) + " more in " + name);
}

}  // namespace

ExtremumSearchOutcome searchExtremum(State& s, Reporter& rep, const std::string& folder) {
    ExtremumSearchOutcome out;
    const Series x(s.table);
    const int n = x.n;
    // Pieces of equal numbers of windows (a width, or a run of its start
    // rows), in the order of the files: the progress follows the work.
    struct Piece {
        int w, sFirst, sLast;
    };
    std::vector<Piece> pieces;
    constexpr int kPiece = 2048;
    for (int w = 3; n >= 4 && w <= n / 2; ++w)
        for (int s0 = 1; s0 <= n - w; s0 += kPiece)
            pieces.push_back({w, s0, std::min(n - w, s0 + kPiece - 1)});
    const int count = int(pieces.size());
    const std::string maxName = folder + "max3.dat", minName = folder + "min3.dat";
    OrderedLines maxima(maxName, count), minima(minName, count);
    std::vector<LocalParabola> lastFit(pieces.size());
    std::vector<long long> fitted(pieces.size(), 0);
    if (count > 0) {
        ProgressScope progress(rep, "search extremum", count);
        const bool finished = parallelChunks(
            count, 1,
            [&](long long b, long long e) {
                for (long long i = b; i < e; ++i) {
                    const Piece& piece = pieces[std::size_t(i)];
                    const int w = piece.w;
                    std::string maxText, minText;
                    std::vector<OrderedLines::Key> maxKeys, minKeys;
                    ExtremumCandidate k;
                    CandidateText c;
                    auto visit = [&](const LocalParabola& p) {
                        ++fitted[std::size_t(i)];
                        if (p.fitted) lastFit[std::size_t(i)] = p;
                        const Extended tf = x.t[std::size_t(p.first)],
                                       tl = x.t[std::size_t(p.last)];
                        if (!vertexOf(p, tf, tl, w, k)) return;
                        candidateText(k, c);
                        std::string& text = k.maximum ? maxText : minText;
                        (k.maximum ? maxKeys : minKeys).push_back({c.t, c.sx, text.size()});
                        text += c.line;
                        text += "\r\n";
                    };
                    slideWidth(x, w, visit, piece.sFirst, piece.sLast);
                    maxima.finish(int(i), std::move(maxText), std::move(maxKeys));
                    minima.finish(int(i), std::move(minText), std::move(minKeys));
                }
            },
            &progress);
        if (!finished) {
            out.cancelled = true;
            rep.status("search extremum cancelled; no file was changed");
            return out;
        }
    }
    for (long long f : fitted) out.windows += f;
    out.maxima = maxima.count();
    out.minima = minima.count();
    commitAll({&maxima.file(), &minima.file()});

    // The files of all candidates are complete: the most accurate of
    // overlapping ones are taken from them.
    SafeFile maxKept(folder + "max3cline.dat"), minKept(folder + "min3cline.dat");
    std::vector<std::string> maxLines, minLines;
    parallelChunks(2, 1, [&](long long kind, long long) {  // maxima and minima side by side
        if (kind == 0)
            out.maximaKept = writeKept(maxima, maxName, maxKept, maxLines);
        else
            out.minimaKept = writeKept(minima, minName, minKept, minLines);
    });
    commitAll({&maxKept, &minKept});

    for (std::size_t i = lastFit.size(); i-- > 0;)
        if (lastFit[i].fitted) {
            leaveLastParabola(s, lastFit[i]);
            break;
        }

    rep.memo("search extremum: " + std::to_string(out.windows) + " parabolas, " +
             std::to_string(out.maxima) + " maxima and " + std::to_string(out.minima) +
             " minima found");
    reportKept(rep, "max3cline.dat", out.maximaKept, maxLines);
    reportKept(rep, "min3cline.dat", out.minimaKept, minLines);
    return out;
}

}  // namespace zyt
