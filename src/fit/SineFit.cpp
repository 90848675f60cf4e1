/*
 * Fits a polynomial trend plus sinusoids to a channel's weighted points. A linear fit keeps the
 * frequencies fixed and solves the sqrt(weight)-scaled design matrix by column-pivoted QR. A
 * nonlinear fit flattens the model into a parameter vector via Layout, lets Eigen's
 * Levenberg-Marquardt drive SineFunctor, and unpacks the result. Locked-term frequencies are
 * rebuilt from integer weights on the free ones. After the fit, setSums and then setCovariance
 * derive sigma0 and the parameter covariance, which modelSigma and frequencyErrors use to report
 * errors.
 */
#include "fit/SineFit.h"

#include <Eigen/Dense>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>

#include "core/Errors.h"
#include "fit/Trig.h"

namespace zyt {
namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;

// 2 pi in double, for the double-precision fitting loops; modelValue uses the Extended kTwoPi with
// sinCosExtended instead.
constexpr double kTwoPiD = 6.283185307179586477;

// Where each parameter lies in the parameter vector: trend coefficients,
// free frequencies, then a and b of every term.
struct Layout {
    int nTrend = 0, nFree = 0, nTerms = 0;
    // Maps each term to its column among the free frequencies; locked terms get no column of their
    // own.
    std::vector<int> freeOf;  // term -> its free frequency, -1 when locked
    explicit Layout(const SineModel& m)
        : nTrend(int(m.trend.size())), nTerms(int(m.terms.size())) {
        // Free frequencies are numbered in term order: terms [free, locked, free] give freeOf [0,
        // -1, 1] and nFree 2.
        for (const SineTerm& t : m.terms) freeOf.push_back(t.locked() ? -1 : nFree++);
    }
    int freq(int j) const { return nTrend + j; }
    // With nTrend 2 and nFree 2, a(0) = 4, b(0) = 5 and a(1) = 6; with two terms, size() is 2 + 2
    // + 4 = 8.
    int a(int i) const { return nTrend + nFree + 2 * i; }
    int b(int i) const { return a(i) + 1; }
    int size() const { return nTrend + nFree + 2 * nTerms; }
};

// d f_i / d F_j for every term i and free frequency j (n1, n2 or 1).
std::vector<std::vector<int>> frequencyWeights(const SineModel& m, const Layout& L) {
    // Every entry starts at zero; each row then receives the integer coefficients of its term's
    // frequency on the free frequencies.
    std::vector<std::vector<int>> d(std::size_t(L.nTerms), std::vector<int>(std::size_t(L.nFree)));
    for (int i = 0; i < L.nTerms; ++i) {
        const SineTerm& t = m.terms[std::size_t(i)];
        if (!t.locked()) {
            d[std::size_t(i)][std::size_t(L.freeOf[std::size_t(i)])] = 1;
            continue;
        }
        // Relies on base1 and base2 naming unlocked terms, whose freeOf is not -1. For f3 = 2 f1 -
        // f2, row 2 becomes [2, -1]; += lets equal bases add up.
        d[std::size_t(i)][std::size_t(L.freeOf[std::size_t(t.base1)])] += t.n1;
        if (t.base2 >= 0) d[std::size_t(i)][std::size_t(L.freeOf[std::size_t(t.base2)])] += t.n2;
    }
    return d;
}

// Writes parameters in Layout order; a locked term contributes only its a and b, with no frequency
// slot.
VectorXd pack(const SineModel& m, const Layout& L) {
    VectorXd x(L.size());
    for (int k = 0; k < L.nTrend; ++k) x[k] = double(m.trend[std::size_t(k)]);
    for (int i = 0; i < L.nTerms; ++i) {
        const SineTerm& t = m.terms[std::size_t(i)];
        if (!t.locked()) x[L.freq(L.freeOf[std::size_t(i)])] = double(t.frequency);
        x[L.a(i)] = double(t.a);
        x[L.b(i)] = double(t.b);
    }
    return x;
}

// The frequency of every term from the free ones.
void setFrequencies(SineModel& m, const Layout& L, const std::vector<std::vector<int>>& d,
                    const VectorXd& x) {
    // A free term's row holds a single 1, so its frequency is copied; a locked term gets its
    // integer combination, computed in Extended.
    for (int i = 0; i < L.nTerms; ++i) {
        Extended f = 0;
        for (int j = 0; j < L.nFree; ++j)
            if (d[std::size_t(i)][std::size_t(j)] != 0)
                f += Extended(d[std::size_t(i)][std::size_t(j)]) * Extended(x[L.freq(j)]);
        m.terms[std::size_t(i)].frequency = f;
    }
}

// Only trend, amplitudes and frequencies change; t0, mid and half stay as the model had them.
void unpack(SineModel& m, const Layout& L, const std::vector<std::vector<int>>& d,
            const VectorXd& x) {
    for (int k = 0; k < L.nTrend; ++k) m.trend[std::size_t(k)] = x[k];
    for (int i = 0; i < L.nTerms; ++i) {
        m.terms[std::size_t(i)].a = x[L.a(i)];
        m.terms[std::size_t(i)].b = x[L.b(i)];
    }
    setFrequencies(m, L, d, x);
}

// The points in double precision, relative to the model's origin.
struct Points {
    VectorXd dt, x, sw, y;  // offset, trend argument, sqrt(weight), value
    Points(const ChannelPoints& p, const SineModel& m) {
        const Eigen::Index n = Eigen::Index(p.size());
        dt.resize(n), x.resize(n), sw.resize(n), y.resize(n);
        for (Eigen::Index k = 0; k < n; ++k) {
            // The subtraction happens in Extended before narrowing, so large Julian dates keep
            // their fractional precision in the double offset.
            const Extended d = p.t[std::size_t(k)] - m.t0;
            dt[k] = double(d);
            // With mid and half from emptyModel, x runs from -1 at the first point to 1 at the
            // last, which keeps powers of x well scaled.
            x[k] = double((d - m.mid) / m.half);
            // Scaling each residual by sqrt(w) turns the plain sum of squares into sum w r^2.
            sw[k] = double(std::sqrt(p.w[std::size_t(k)]));
            y[k] = double(p.y[std::size_t(k)]);
        }
    }
};

// The derivatives of the model at point k into g (parameter order).
void gradientAt(const SineModel& m, const Layout& L, const std::vector<std::vector<int>>& d,
                double dt, double x, double* g) {
    double xp = 1;
    // d(c_k x^k)/d c_k = x^k, built by successive multiplication.
    for (int k = 0; k < L.nTrend; ++k, xp *= x) g[k] = xp;
    // Zeroed first because every term that depends on a free frequency adds its share below.
    for (int j = 0; j < L.nFree; ++j) g[L.freq(j)] = 0;
    for (int i = 0; i < L.nTerms; ++i) {
        const SineTerm& t = m.terms[std::size_t(i)];
        const double arg = kTwoPiD * double(t.frequency) * dt;
        const double s = std::sin(arg), c = std::cos(arg);
        g[L.a(i)] = s;
        g[L.b(i)] = c;
        // d/df of a sin(2 pi f dt) + b cos(2 pi f dt) is 2 pi dt (a cos - b sin); the chain rule
        // then multiplies this by the term's weight on each free frequency.
        const double dF = kTwoPiD * dt * (double(t.a) * c - double(t.b) * s);
        for (int j = 0; j < L.nFree; ++j)
            if (d[std::size_t(i)][std::size_t(j)] != 0)
                g[L.freq(j)] += d[std::size_t(i)][std::size_t(j)] * dF;
    }
}

// Double-precision counterpart of modelValue, used inside the fitting loops.
double valueAt(const SineModel& m, double dt, double x) {
    double v = 0, xp = 1;
    for (Extended c : m.trend) v += double(c) * xp, xp *= x;
    for (const SineTerm& t : m.terms) {
        const double arg = kTwoPiD * double(t.frequency) * dt;
        v += double(t.a) * std::sin(arg) + double(t.b) * std::cos(arg);
    }
    return v;
}

// The weighted residuals and Jacobian for Levenberg-Marquardt.
struct SineFunctor {
    using Scalar = double;
    const Points& pts;
    // Held by reference, so the const evaluation methods can overwrite it with each trial
    // parameter vector.
    SineModel& model;  // scratch: the parameters of the last evaluation
    const Layout& L;
    const std::vector<std::vector<int>>& d;
    Reporter& rep;
    int inputs() const { return L.size(); }
    int values() const { return int(pts.y.size()); }
    int operator()(const VectorXd& p, VectorXd& f) const {
        unpack(model, L, d, p);
        for (Eigen::Index k = 0; k < pts.y.size(); ++k)
            f[k] = pts.sw[k] * (pts.y[k] - valueAt(model, pts.dt[k], pts.x[k]));
        // A nonzero return makes Eigen stop with UserAsked, which nonlinearSineFit turns into
        // FrequencyCancelled.
        return rep.cancelled() ? -1 : 0;
    }
    int df(const VectorXd& p, MatrixXd& J) const {
        unpack(model, L, d, p);
        std::vector<double> g(std::size_t(L.size()));
        for (Eigen::Index k = 0; k < pts.y.size(); ++k) {
            gradientAt(model, L, d, pts.dt[k], pts.x[k], g.data());
            // The residual is y - model, so its derivative is the negated, weighted model
            // gradient.
            for (int c = 0; c < L.size(); ++c) J(k, c) = -pts.sw[k] * g[std::size_t(c)];
        }
        return rep.cancelled() ? -1 : 0;
    }
};

double sumSquares(const Points& pts, const SineModel& m) {
    double s = 0;
    for (Eigen::Index k = 0; k < pts.y.size(); ++k) {
        const double r = pts.sw[k] * (pts.y[k] - valueAt(m, pts.dt[k], pts.x[k]));
        s += r * r;
    }
    return s;
}

void needMorePoints(const ChannelPoints& p, int params) {
    // Requires N > parameters, so the degrees of freedom in setSums stay positive.
    if ((long long)p.size() <= params)
        throw IoError("Channel " + std::to_string(p.channel) + " has " + std::to_string(p.size()) +
                      " usable points; a model of " + std::to_string(params) +
                      " parameters needs more");
}

// s0^2 (J'WJ)^-1 with the columns scaled to unit length first.
void setCovariance(SineFit& fit, const Points& pts) {
    SineModel& m = fit.model;
    const Layout L(m);
    const auto d = frequencyWeights(m, L);
    const int np = L.size();
    MatrixXd J(pts.y.size(), np);
    std::vector<double> g(static_cast<std::size_t>(np));
    for (Eigen::Index k = 0; k < pts.y.size(); ++k) {
        gradientAt(m, L, d, pts.dt[k], pts.x[k], g.data());
        for (int c = 0; c < np; ++c) J(k, c) = pts.sw[k] * g[std::size_t(c)];
    }
    // Scaling columns to unit norm improves the conditioning of J'J before the LDLT; the scale is
    // applied again on both sides when the covariance is written.
    VectorXd scale = J.colwise().norm().transpose();
    // A zero-norm column gets scale 1, avoiding a division by zero.
    for (int c = 0; c < np; ++c) scale[c] = scale[c] > 0 ? 1 / scale[c] : 1;
    const MatrixXd Js = J * scale.asDiagonal();
    const MatrixXd A = Js.transpose() * Js;
    const MatrixXd inv = A.ldlt().solve(MatrixXd::Identity(np, np));
    // Reads sigma0, so setSums must run before this function.
    const double s2 = double(fit.sigma0 * fit.sigma0);
    // Stored row-major, np by np, in the parameter order of Layout.
    m.covariance.assign(std::size_t(np) * std::size_t(np), 0.0);
    for (int i = 0; i < np; ++i)
        for (int j = 0; j < np; ++j)
            m.covariance[std::size_t(i * np + j)] = s2 * scale[i] * inv(i, j) * scale[j];
}

void setSums(SineFit& fit, const ChannelPoints& p, const Points& pts) {
    fit.sumSq = sumSquares(pts, fit.model);
    const long long dof = (long long)p.size() - fit.model.params();
    // sigma0 = sqrt(S / (N - m)); it falls back to 0 only when dof <= 0.
    fit.sigma0 = dof > 0 ? std::sqrt(fit.sumSq / Extended(dof)) : 0;
}

}  // namespace

int SineModel::freeFrequencies() const {
    int n = 0;
    for (const SineTerm& t : terms) n += t.locked() ? 0 : 1;
    return n;
}

int SineModel::params() const {
    // Trend degree 1 (2 coefficients) with 3 terms, one of them locked, gives 2 + 2 + 6 = 10
    // parameters.
    return int(trend.size()) + freeFrequencies() + 2 * int(terms.size());
}

SineModel emptyModel(const ChannelPoints& p, int trendDeg) {
    SineModel m;
    m.t0 = p.t0;
    const Extended lo = p.first() - p.t0, hi = p.last() - p.t0;
    m.mid = (lo + hi) / 2;
    // A single point, or points all at one time, gives hi == lo; half then becomes 1 so the trend
    // argument stays finite.
    m.half = hi > lo ? (hi - lo) / 2 : 1;
    m.trend.assign(std::size_t(trendDeg + 1), 0.0L);
    return m;
}

SineFit linearSineFit(const ChannelPoints& p, const SineModel& start) {
    SineFit fit;
    fit.model = start;
    // Cleared so that modelSigma and the covariance-based errors give 0 rather than values left
    // over from start.
    fit.model.covariance.clear();
    SineModel& m = fit.model;
    // Columns are the trend, then a sin/cos pair per term; fixed frequencies add no columns.
    const int nt = int(m.trend.size()), nc = nt + 2 * int(m.terms.size());
    needMorePoints(p, m.params());
    const Points pts(p, m);
    MatrixXd X(pts.y.size(), nc);
    for (Eigen::Index k = 0; k < pts.y.size(); ++k) {
        double xp = 1;
        for (int c = 0; c < nt; ++c, xp *= pts.x[k]) X(k, c) = pts.sw[k] * xp;
        for (std::size_t i = 0; i < m.terms.size(); ++i) {
            const double arg = kTwoPiD * double(m.terms[i].frequency) * pts.dt[k];
            X(k, nt + 2 * int(i)) = pts.sw[k] * std::sin(arg);
            X(k, nt + 2 * int(i) + 1) = pts.sw[k] * std::cos(arg);
        }
    }
    const VectorXd rhs = pts.sw.cwiseProduct(pts.y);
    // Minimises ||sqrt(w)(y - X c)||; column pivoting copes with nearly dependent columns, such as
    // close frequencies.
    const VectorXd c = X.colPivHouseholderQr().solve(rhs);
    for (int k = 0; k < nt; ++k) m.trend[std::size_t(k)] = c[k];
    for (std::size_t i = 0; i < m.terms.size(); ++i) {
        m.terms[i].a = c[nt + 2 * int(i)];
        m.terms[i].b = c[nt + 2 * int(i) + 1];
    }
    setSums(fit, p, pts);
    return fit;
}

SineFit nonlinearSineFit(const ChannelPoints& p, const SineModel& start, Reporter& rep) {
    needMorePoints(p, start.params());
    const Points pts(p, start);
    SineFit fit;
    fit.model = start;
    const Layout L(start);
    const auto d = frequencyWeights(start, L);
    // A separate scratch model lets the functor mutate freely while fit.model keeps start until
    // the final unpack.
    SineModel scratch = start;
    SineFunctor f{pts, scratch, L, d, rep};
    Eigen::LevenbergMarquardt<SineFunctor> lm(f);
    lm.parameters.ftol = 1e-13;
    lm.parameters.xtol = 1e-13;
    // For example, 8 parameters allow 900 evaluations.
    lm.parameters.maxfev = 100 * (L.size() + 1);
    VectorXd x = pack(start, L);
    const double before = sumSquares(pts, start);
    const auto status = lm.minimize(x);
    if (status == Eigen::LevenbergMarquardtSpace::UserAsked) throw FrequencyCancelled();
    fit.iterations = int(lm.iter);
    unpack(fit.model, L, d, x);
    const double after = sumSquares(pts, fit.model);
    // The negated comparison also rejects a NaN sum, which compares false with everything.
    if (!(after <= before) || !std::isfinite(after)) {
        fit.model = start;
        fit.converged = false;
    } else {
        // Reaching the evaluation limit keeps the improved parameters but reports no convergence.
        fit.converged = status != Eigen::LevenbergMarquardtSpace::TooManyFunctionEvaluation;
    }
    // Order matters: setCovariance scales by the sigma0 that setSums computes.
    setSums(fit, p, pts);
    setCovariance(fit, pts);
    return fit;
}

// Full Extended precision, including the sine and cosine, for predictions outside the fitting
// loops.
Extended modelValue(const SineModel& m, Extended t) {
    const Extended dt = t - m.t0, x = (dt - m.mid) / m.half;
    Extended v = 0, xp = 1;
    for (Extended c : m.trend) v += c * xp, xp *= x;
    for (const SineTerm& term : m.terms) {
        Extended s, c;
        sinCosExtended(kTwoPi * term.frequency * dt, &s, &c);
        v += term.a * s + term.b * c;
    }
    return v;
}

Extended modelSigma(const SineModel& m, Extended t) {
    const Layout L(m);
    const int np = L.size();
    // No covariance, or one of the wrong size as after linearSineFit, yields 0.
    if (m.covariance.size() != std::size_t(np) * std::size_t(np)) return 0;
    const auto d = frequencyWeights(m, L);
    const Extended dt = t - m.t0;
    std::vector<double> g(static_cast<std::size_t>(np));
    gradientAt(m, L, d, double(dt), double((dt - m.mid) / m.half), g.data());
    double q = 0;
    for (int i = 0; i < np; ++i)
        for (int j = 0; j < np; ++j)
            q += g[std::size_t(i)] * m.covariance[std::size_t(i * np + j)] * g[std::size_t(j)];
    // Rounding can make q slightly negative; that case is reported as 0.
    return q > 0 ? std::sqrt(q) : 0;
}

std::vector<Extended> modelResiduals(const ChannelPoints& p, const SineModel& m) {
    std::vector<Extended> r(p.size());
    for (std::size_t k = 0; k < p.size(); ++k) r[k] = p.y[k] - modelValue(m, p.t[k]);
    return r;
}

std::vector<FoundFrequency> frequencyErrors(const SineFit& fit, const ChannelPoints& p) {
    const SineModel& m = fit.model;
    const Layout L(m);
    const int np = L.size();
    const bool haveCov = m.covariance.size() == std::size_t(np) * std::size_t(np);
    // Without a covariance, every covariance-based error comes out 0.
    auto C = [&](int i, int j) -> Extended {
        return haveCov ? Extended(m.covariance[std::size_t(i * np + j)]) : 0;
    };
    const auto d = frequencyWeights(m, L);
    // The weighted rms of the residuals, the white-noise estimates' s.
    const std::vector<Extended> r = modelResiduals(p, m);
    Extended sw = 0, swr = 0;
    for (std::size_t k = 0; k < r.size(); ++k) sw += p.w[k], swr += p.w[k] * r[k] * r[k];
    const Extended s = sw > 0 ? std::sqrt(swr / sw) : 0;
    const Extended N = Extended(p.size()), T = p.span();
    constexpr Extended kPi = 3.141592653589793238462643383279502884L;

    std::vector<FoundFrequency> out;
    for (int i = 0; i < L.nTerms; ++i) {
        const SineTerm& t = m.terms[std::size_t(i)];
        FoundFrequency f;
        f.frequency = t.frequency;
        Extended vf = 0;
        // Variance of d_i . F: for f3 = 2 f1 - f2 this is 4 C11 - 4 C12 + C22.
        for (int j = 0; j < L.nFree; ++j)
            for (int k = 0; k < L.nFree; ++k)
                vf += Extended(d[std::size_t(i)][std::size_t(j)] * d[std::size_t(i)][std::size_t(k)]) *
                      C(L.freq(j), L.freq(k));
        f.sigmaF = vf > 0 ? std::sqrt(vf) : 0;
        const Extended A = std::hypot(t.a, t.b);
        f.amplitude = A;
        Extended ph = std::atan2(t.b, t.a);
        // Phase is kept in [0, 2 pi).
        if (ph < 0) ph += kTwoPi;
        f.phase = ph;
        // At A = 0 the phase gradient is undefined, so the errors stay 0.
        if (A > 0) {
            // A = |(a, b)|, phi = atan2(b, a): gradients (a, b)/A and (-b, a)/A^2.
            const Extended ga[2] = {t.a / A, t.b / A};
            const Extended gp[2] = {-t.b / (A * A), t.a / (A * A)};
            const int idx[2] = {L.a(i), L.b(i)};
            Extended va = 0, vp = 0;
            for (int u = 0; u < 2; ++u)
                for (int v = 0; v < 2; ++v) {
                    va += ga[u] * C(idx[u], idx[v]) * ga[v];
                    vp += gp[u] * C(idx[u], idx[v]) * gp[v];
                }
            f.sigmaA = va > 0 ? std::sqrt(va) : 0;
            f.sigmaPhase = vp > 0 ? std::sqrt(vp) : 0;
            if (N > 0 && T > 0) {
                // For N = 100, s = 1, A = 0.5 and T = 10: sigmaA = 0.141, sigmaPhase = 0.283 rad
                // and sigmaF = 2.449 / 157.08 = 0.0156.
                f.whiteSigmaF = std::sqrt(Extended(6)) * s / (kPi * std::sqrt(N) * A * T);
                f.whiteSigmaA = std::sqrt(2 / N) * s;
                f.whiteSigmaPhase = f.whiteSigmaA / A;
            }
        }
        // Free terms get an empty lock; locked ones get their combination, such as "2f1".
        f.lock = t.locked() ? termName(m, std::size_t(i)) : "";
        out.push_back(f);
    }
    return out;
}

std::string termName(const SineModel& m, std::size_t i) {
    const SineTerm& t = m.terms[i];
    auto name = [](int k) { return "f" + std::to_string(k + 1); };
    if (!t.locked()) return name(int(i));
    // Coefficient 1 is omitted and -1 becomes "-"; n1 = 2 with base1 0 gives "2f1".
    std::string s = (t.n1 == 1 ? "" : t.n1 == -1 ? "-" : std::to_string(t.n1)) + name(t.base1);
    if (t.base2 >= 0) {
        // The sign comes from n2 and the magnitude follows it: n2 = -3 with base2 1 appends
        // "-3f2".
        s += t.n2 < 0 ? "-" : "+";
        const int n = std::abs(t.n2);
        s += (n == 1 ? "" : std::to_string(n)) + name(t.base2);
    }
    return s;
}

}  // namespace zyt
