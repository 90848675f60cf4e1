#include "fit/PeriodogramKernel.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "fit/LeastSquares.h"
#include "fit/Trig.h"

namespace zyt {
namespace {

// Rows of one block: its columns stay in the first-level cache.
constexpr int kBlock = 512;
// Below this mean square (relative to the weights) a trigonometric column is
// rounding noise: the frequency makes it vanish at every point.
constexpr Extended kVanishingColumn = 1e-24L;
constexpr Extended kMinDetRatio = 1e-29L;

// At most this many sums share one pass over the rows (they stay in registers).
constexpr int kMaxPass = 12;

// The vectors of the three widths: SSE2 (any x86-64), AVX2 with fused
// multiply-add, AVX-512. Every function that takes or returns one is
// inlined, so the calling convention of such vectors never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

#define ZYT_INLINE inline __attribute__((always_inline))

// Where the sums of one frequency lie: polynomial x trigonometric,
// trigonometric x trigonometric (upper triangle by rows), y'' x trigonometric.
struct Layout {
    int nPoly, nt;
    int pt(int k, int j) const { return k * nt + j; }
    int tt(int j, int l) const { return nPoly * nt + j * nt - j * (j - 1) / 2 + (l - j); }
    int yt(int j) const { return nPoly * nt + nt * (nt + 1) / 2 + j; }
    int count() const { return yt(nt); }
};

struct Work {
    const PgSeries& ps;
    Extended omegaMin, dOmega;
    long long i0, i1;
    Layout lay;
    std::vector<Extended>& acc;  // (i1 - i0) * lay.count()
};

namespace plain {
using vec = double __attribute__((vector_size(16)));
constexpr int kW = 2;
ZYT_INLINE vec madd(vec a, vec b, vec c) {
    return a * b + c;
}
#include "fit/PeriodogramSums.inc"
}  // namespace plain

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
namespace wide {
using vec = double __attribute__((vector_size(32)));
constexpr int kW = 4;
ZYT_INLINE vec madd(vec a, vec b, vec c) {
    return _mm256_fmadd_pd(a, b, c);
}
#include "fit/PeriodogramSums.inc"
}  // namespace wide
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx2,fma"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")
#endif
namespace widest {
using vec = double __attribute__((vector_size(64)));
constexpr int kW = 8;
ZYT_INLINE vec madd(vec a, vec b, vec c) {
    return _mm512_fmadd_pd(a, b, c);
}
#include "fit/PeriodogramSums.inc"
}  // namespace widest
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

PgWidth processorWidth() {
    if (__builtin_cpu_supports("avx512f")) return PgWidth::avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return PgWidth::avx2;
    return PgWidth::sse2;
}

std::atomic<PgWidth> gWidth{processorWidth()};

// The small system of one frequency: S, or rejected.
PgFit solve(const PgSeries& ps, const Layout& lay, const Extended* sums) {
    const int np = ps.nPoly, nt = lay.nt, m = np + nt;
    FitResult::Mat A{};
    FitResult::Vec b{};
    for (int i = 0; i < np; ++i) {
        for (int j = 0; j < np; ++j)
            A[std::size_t(i + 1)][std::size_t(j + 1)] = ps.polyBlock[std::size_t(i * np + j)];
        b[std::size_t(i + 1)] = ps.polyRhs[std::size_t(i)];
    }
    for (int j = 0; j < nt; ++j) {
        const std::size_t cj = std::size_t(np + j + 1);
        for (int k = 0; k < np; ++k)
            A[std::size_t(k + 1)][cj] = A[cj][std::size_t(k + 1)] = sums[lay.pt(k, j)];
        for (int l = j; l < nt; ++l) {
            const std::size_t cl = std::size_t(np + l + 1);
            A[cj][cl] = A[cl][cj] = sums[lay.tt(j, l)];
        }
        b[cj] = sums[lay.yt(j)];
    }
    PgFit out;
    const Extended W = A[1][1];
    for (int j = 1; j <= nt; ++j)
        if (!(A[std::size_t(np + j)][std::size_t(np + j)] > kVanishingColumn * W)) {
            out.rejected = true;
            return out;
        }
    // Cholesky factor L L' = A: det / prod(diag) = prod(L_kk^2 / A_kk), the
    // engine's test once the polynomial block is accounted for.
    FitResult::Mat L{};
    Extended ratio = ps.ratioFactor;
    for (int k = 1; k <= m; ++k) {
        const std::size_t K = std::size_t(k);
        Extended d = A[K][K];
        for (int j = 1; j < k; ++j) d -= L[K][std::size_t(j)] * L[K][std::size_t(j)];
        if (!(d > 0)) {
            out.rejected = true;
            return out;
        }
        ratio *= d / A[K][K];
        L[K][K] = std::sqrt(d);
        for (int i = k + 1; i <= m; ++i) {
            const std::size_t I = std::size_t(i);
            Extended v = A[I][K];
            for (int j = 1; j < k; ++j) v -= L[I][std::size_t(j)] * L[K][std::size_t(j)];
            L[I][K] = v / L[K][K];
        }
    }
    if (!(ratio > kMinDetRatio)) {
        out.rejected = true;
        return out;
    }
    // c from L z = b, L' c = z.
    Extended c[kMaxFitParams + 1] = {};
    for (int i = 1; i <= m; ++i) {
        Extended v = b[std::size_t(i)];
        for (int j = 1; j < i; ++j) v -= L[std::size_t(i)][std::size_t(j)] * c[j];
        c[i] = v / L[std::size_t(i)][std::size_t(i)];
    }
    for (int i = m; i >= 1; --i) {
        Extended v = c[i];
        for (int j = i + 1; j <= m; ++j) v -= L[std::size_t(j)][std::size_t(i)] * c[j];
        c[i] = v / L[std::size_t(i)][std::size_t(i)];
    }
    Extended cb = 0, cAc = 0;
    for (int i = 1; i <= m; ++i) {
        cb += c[i] * b[std::size_t(i)];
        Extended row = 0;
        for (int j = 1; j <= m; ++j) row += A[std::size_t(i)][std::size_t(j)] * c[j];
        cAc += c[i] * row;
    }
    const Extended S = ps.yy - 2 * cb + cAc;
    out.S = S > 0 ? S : 0;
    out.amplitude = ps.symmetric ? std::fabs(c[np + 1])
                                 : std::sqrt(c[np + 1] * c[np + 1] + c[np + 2] * c[np + 2]);
    return out;
}

}  // namespace

bool setPeriodogramWidth(PgWidth w) {
    const PgWidth best = processorWidth();
    if (w == PgWidth::automatic) w = best;
    if (int(w) > int(best)) return false;
    gWidth = w;
    return true;
}

void setFrequencyStep(PgSeries& ps, Extended dOmega) {
    ps.cd.assign(std::size_t(ps.nPad), 0.0);
    ps.sd.assign(std::size_t(ps.nPad), 0.0);
    for (int r = 0; r < ps.n; ++r) {
        Extended sn, cs;
        sinCosExtended(dOmega * ps.u[std::size_t(r)], &sn, &cs);
        ps.cd[std::size_t(r)] = double(cs);
        ps.sd[std::size_t(r)] = double(sn);
    }
}

void periodogramSums(const PgSeries& ps, Extended omegaMin, Extended dOmega, long long i0,
                     long long i1, PgFit* out) {
    if (i1 <= i0) return;
    const Layout lay{ps.nPoly, ps.trigColumns()};
    std::vector<Extended> acc(std::size_t(i1 - i0) * std::size_t(lay.count()), 0.0L);
    const Work wk{ps, omegaMin, dOmega, i0, i1, lay, acc};
    switch (gWidth.load(std::memory_order_relaxed)) {
        case PgWidth::avx512:
            widest::accumulate(wk);
            break;
        case PgWidth::avx2:
            wide::accumulate(wk);
            break;
        default:
            plain::accumulate(wk);
            break;
    }
    for (long long i = i0; i < i1; ++i)
        out[i - i0] = solve(ps, lay, acc.data() + std::size_t(i - i0) * std::size_t(lay.count()));
}

}  // namespace zyt
