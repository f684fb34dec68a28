#include "rf/band_optimiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include "rf/e_series.h"

namespace vdx {
namespace {

// Of the first simplexes, in ln(value): about 20 %, 2 %, 0.2 % and 0.025 %.
constexpr std::array<double, 4> kFirstSteps = {0.2, 0.02, 0.002, 0.00025};
constexpr double kRestartStep = 0.05;  // of the simplex each restart builds around the best point
constexpr int kMaxRestarts = 20;
constexpr double kSpreadDone = 1e-13;  // of |Γ| across the simplex
constexpr double kSizeDone = 1e-10;    // of the simplex in ln(value)
constexpr double kGainWorthARestart = 1e-12;
constexpr double kFirstCoordinateStep = 0.02;
constexpr double kLastCoordinateStep = 1e-9;
constexpr int kWatchEvery = 64;  // evaluations between two looks of the watch

using Point = std::vector<double>;  // ln(value / start value) of each moving element

class Run {
  public:
    Run(BandLadder& ladder, const BandOptimiserInput& input, const BandOptimiserWatch& watch)
        : ladder_(ladder), input_(input), watch_(watch), values_(input.values.begin(), input.values.end()) {
        for (std::size_t i = 0; i < input.values.size(); ++i)
            if (i < input.free.size() && input.free[i] && input.values[i] != 0 &&
                std::isfinite(input.values[i]))
                moving_.push_back(i);
        best_ = values_;
        bestWorst_ = startWorst_ = worstOf(values_);
    }

    bool over() const { return stopped_ || evaluations_ >= kMaxEvaluations; }
    std::size_t dimension() const { return moving_.size(); }

    // The worst |Γ| at a point of the search, which also becomes the best when it is.
    double at(const Point& u) {
        for (std::size_t k = 0; k < moving_.size(); ++k) {
            const std::size_t i = moving_[k];
            values_[i] = input_.values[i] * std::exp(std::clamp(u[k], -kLimit, kLimit));
        }
        return consider(values_);
    }

    // The worst |Γ| of values, which become the best when they are.
    double consider(const std::vector<double>& values) {
        const double worst = worstOf(values);
        if (worst < bestWorst_) {
            bestWorst_ = worst;
            best_ = values;
        }
        if (evaluations_ % kWatchEvery == 0 && watch_ && !watch_({evaluations_, bestWorst_, best_}))
            stopped_ = true;
        return worst;
    }

    // The best values as a point of the search (clamped to its bounds).
    Point bestPoint() const {
        Point u(moving_.size());
        for (std::size_t k = 0; k < moving_.size(); ++k)
            u[k] = std::clamp(std::log(best_[moving_[k]] / input_.values[moving_[k]]), -kLimit, kLimit);
        return u;
    }

    double bestWorst() const { return bestWorst_; }
    const std::vector<double>& best() const { return best_; }
    void restoreStartAsBest() {
        best_.assign(input_.values.begin(), input_.values.end());
        bestWorst_ = startWorst_;
    }
    BandOptimiserResult result() const { return {best_, startWorst_, bestWorst_, evaluations_, stopped_}; }
    const std::vector<std::size_t>& moving() const { return moving_; }

  private:
    double worstOf(const std::vector<double>& values) {
        ++evaluations_;
        const double worst = ladder_.worstReflection(values, input_.seconds);
        return std::isnan(worst) ? 1 : worst;
    }

    static inline const double kLimit = std::log(kMaxStretch);
    BandLadder& ladder_;
    const BandOptimiserInput& input_;
    const BandOptimiserWatch& watch_;
    std::vector<std::size_t> moving_;
    std::vector<double> values_, best_;
    double startWorst_ = 0, bestWorst_ = 0;
    int evaluations_ = 0;
    bool stopped_ = false;
};

// Nelder–Mead (reflection 1, expansion 2, contraction 1/2, shrink 1/2) from a simplex of u0 and
// u0 + step along each axis, until the simplex has shrunk or the run is over.
void nelderMead(Run& run, const Point& u0, double step) {
    const std::size_t n = u0.size();
    std::vector<Point> x(n + 1, u0);
    std::vector<double> f(n + 1);
    for (std::size_t j = 0; j < n; ++j) x[j + 1][j] += step;
    for (std::size_t j = 0; j <= n && !run.over(); ++j) f[j] = run.at(x[j]);
    std::vector<std::size_t> order(n + 1);
    const auto along = [n](const Point& from, const Point& to, double t) {
        Point p(n);
        for (std::size_t k = 0; k < n; ++k) p[k] = from[k] + t * (to[k] - from[k]);
        return p;
    };
    while (!run.over()) {
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
        const std::size_t bestIndex = order[0], worstIndex = order[n], secondWorst = order[n - 1];
        double size = 0;
        for (std::size_t j = 0; j <= n; ++j)
            for (std::size_t k = 0; k < n; ++k) size = std::max(size, std::fabs(x[j][k] - x[bestIndex][k]));
        if (f[worstIndex] - f[bestIndex] <= kSpreadDone && size <= kSizeDone) return;
        Point centre(n, 0.0);
        for (std::size_t j = 0; j <= n; ++j)
            if (j != worstIndex)
                for (std::size_t k = 0; k < n; ++k) centre[k] += x[j][k] / static_cast<double>(n);
        const Point reflected = along(centre, x[worstIndex], -1);
        const double fr = run.at(reflected);
        if (fr < f[bestIndex]) {
            const Point expanded = along(centre, x[worstIndex], -2);
            const double fe = run.at(expanded);
            x[worstIndex] = fe < fr ? expanded : reflected;
            f[worstIndex] = std::min(fe, fr);
            continue;
        }
        if (fr < f[secondWorst]) {
            x[worstIndex] = reflected;
            f[worstIndex] = fr;
            continue;
        }
        const bool outside = fr < f[worstIndex];
        const Point contracted = along(centre, outside ? reflected : x[worstIndex], 0.5);
        const double fc = run.at(contracted);
        if (fc < std::min(fr, f[worstIndex])) {
            x[worstIndex] = contracted;
            f[worstIndex] = fc;
            continue;
        }
        for (std::size_t j = 0; j <= n && !run.over(); ++j) {
            if (j == bestIndex) continue;
            x[j] = along(x[bestIndex], x[j], 0.5);
            f[j] = run.at(x[j]);
        }
    }
}

// Each coordinate a step either way, the step halved when none helps.
void coordinateSearch(Run& run) {
    Point u = run.bestPoint();
    double fu = run.bestWorst();
    for (double step = kFirstCoordinateStep; step > kLastCoordinateStep && !run.over();) {
        bool gained = false;
        for (std::size_t k = 0; k < u.size() && !run.over(); ++k)
            for (const double sign : {1.0, -1.0}) {
                Point trial = u;
                trial[k] += sign * step;
                const double ft = run.at(trial);
                if (ft >= fu) continue;
                u = trial, fu = ft, gained = true;
                break;
            }
        if (!gained) step /= 2;
    }
}

// Rounds the standard values to their series, then steps each along it while a neighbour is better.
void onStandardValues(Run& run, const BandOptimiserInput& input) {
    std::vector<std::size_t> rounded;
    for (const std::size_t i : run.moving())
        if (i < input.standard.size() && input.standard[i]) rounded.push_back(i);
    if (input.standardSeries == 0 || rounded.empty()) return;
    std::vector<double> values = run.best();
    for (const std::size_t i : rounded)
        if (const std::optional<double> v = nearestStandardValue(values[i], input.standardSeries))
            values[i] = *v;
    run.restoreStartAsBest();
    double worst = run.consider(values);
    for (bool gained = true; gained && !run.over();) {
        gained = false;
        for (const std::size_t i : rounded)
            for (const auto neighbour : {nextStandardValue, previousStandardValue}) {
                const std::optional<double> v = neighbour(values[i], input.standardSeries);
                if (!v) continue;
                std::vector<double> trial = values;
                trial[i] = *v;
                const double ft = run.consider(trial);
                if (ft >= worst) continue;
                values = trial, worst = ft, gained = true;
            }
    }
}

}  // namespace

BandOptimiserResult optimiseBand(BandLadder& ladder, const BandOptimiserInput& input,
                                 const BandOptimiserWatch& watch) {
    Run run(ladder, input, watch);
    if (run.dimension() == 0) return run.result();
    // From the start with a wide simplex and with ever narrower ones, so that a nearer valley is not
    // passed over for a farther one; each search restarted from the best point so far.
    for (const double first : kFirstSteps) {
        nelderMead(run, Point(run.dimension(), 0.0), first);
        for (int restart = 0; restart < kMaxRestarts && !run.over(); ++restart) {
            const double before = run.bestWorst();
            nelderMead(run, run.bestPoint(), kRestartStep);
            if (run.bestWorst() > before - kGainWorthARestart) break;
        }
    }
    coordinateSearch(run);
    onStandardValues(run, input);
    return run.result();
}

}  // namespace vdx
