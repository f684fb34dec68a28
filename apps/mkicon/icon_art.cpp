#include "icon_art.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>

namespace vdx {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr int kCurveSteps = 256;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kDisc{0.06, 0.06, 0.12};
constexpr Rgb kGrid{0.33, 1.0, 1.0};
constexpr Rgb kRim{1.0, 1.0, 0.33};
constexpr Rgb kArc{1.0, 0.33, 0.33};
constexpr Rgb kMarker{1.0, 1.0, 1.0};

Complex gammaOfImpedance(Complex z) {
    return (z - 1.0) / (z + 1.0);
}

// Distances in pixels from every pixel centre to the nearest stroke drawn into it.
class DistanceField {
  public:
    explicit DistanceField(int size) : size_(size), d_(static_cast<std::size_t>(size) * size, 1e9) {}

    void segment(double ax, double ay, double bx, double by, double reach) {
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
        const int x1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - reach)));
        const int y1 = std::min(size_ - 1, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double px = x + 0.5 - ax, py = y + 0.5 - ay;
                const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
                const double d = std::hypot(px - t * dx, py - t * dy);
                double& slot = d_[static_cast<std::size_t>(y) * size_ + x];
                slot = std::min(slot, d);
            }
        }
    }

    double at(int x, int y) const { return d_[static_cast<std::size_t>(y) * size_ + x]; }

  private:
    int size_;
    std::vector<double> d_;
};

class IconPainter {
  public:
    explicit IconPainter(int size)
        : size_(size), radius_(iconChartRadius(size)), rgba_(static_cast<std::size_t>(size) * size * 4, 0) {}

    // A curve of reflection coefficients gamma(t), t from 0 to 1, stroked `width` pixels wide.
    void stroke(const std::function<Complex(double)>& gamma, double width, Rgb colour, double opacity) {
        DistanceField field(size_);
        double px = 0, py = 0;
        for (int i = 0; i <= kCurveSteps; ++i) {
            const Complex g = gamma(static_cast<double>(i) / kCurveSteps);
            const double x = size_ / 2.0 + radius_ * g.real(), y = size_ / 2.0 - radius_ * g.imag();
            if (i > 0) field.segment(px, py, x, y, width / 2 + 1);
            px = x;
            py = y;
        }
        // Coverage falls from 1 to 0 over the pixel at the stroke's edge, which smooths it.
        paint([&](int x, int y) { return std::clamp(width / 2 + 0.5 - field.at(x, y), 0.0, 1.0); }, colour,
              opacity);
    }

    void disc(Complex centre, double pixels, Rgb colour) {
        const double cx = size_ / 2.0 + radius_ * centre.real(), cy = size_ / 2.0 - radius_ * centre.imag();
        paint(
            [&](int x, int y) {
                return std::clamp(pixels + 0.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
            },
            colour, 1.0);
    }

    double radius() const { return radius_; }
    std::vector<std::uint8_t> rgba() && { return std::move(rgba_); }

  private:
    // Lays the colour over what is there with the coverage the function gives for each pixel.
    void paint(const std::function<double(int, int)>& coverage, Rgb colour, double opacity) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const double a = coverage(x, y) * opacity;
                if (a <= 0) continue;
                std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * size_ + x) * 4];
                const double below = p[3] / 255.0;
                const double out = a + below * (1 - a);
                const double c[3] = {colour.r, colour.g, colour.b};
                for (int k = 0; k < 3; ++k) {
                    const double mixed = (c[k] * a + p[k] / 255.0 * below * (1 - a)) / out;
                    p[k] = static_cast<std::uint8_t>(std::lround(255 * mixed));
                }
                p[3] = static_cast<std::uint8_t>(std::lround(255 * out));
            }
        }
    }

    int size_;
    double radius_;
    std::vector<std::uint8_t> rgba_;
};

// t in [0, 1] spread over the whole real line, denser near 0.
double wholeLine(double t) {
    return std::tan(kPi * (t - 0.5) * 0.999);
}
double halfLine(double t) {
    return std::tan(kPi / 2 * t * 0.999);
}

}  // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    if (size < kMinIconSize || size > kMaxIconSize) return {};
    IconPainter icon(size);
    const double px = size / 256.0;  // line widths grow with the icon but stay visible when small
    const double grid = std::max(1.0, 2.5 * px), rim = std::max(1.6, 6 * px), arc = std::max(2.2, 9 * px);

    icon.disc(0, icon.radius(), kDisc);
    icon.stroke([](double t) { return gammaOfImpedance(halfLine(t)); }, grid, kGrid, 0.85);
    for (const double r : {0.5, 1.0, 2.0})
        icon.stroke([r](double t) { return gammaOfImpedance(Complex(r, wholeLine(t))); }, grid, kGrid, 0.85);
    for (const double x : {0.5, 1.0, 2.0, -0.5, -1.0, -2.0})
        icon.stroke([x](double t) { return gammaOfImpedance(Complex(halfLine(t), x)); }, grid, kGrid, 0.85);
    icon.stroke([](double t) { return std::polar(1.0, 2 * kPi * t); }, rim, kRim, 1.0);

    // 25 - j30 ohm on 50 ohm: a series inductor up the r = 0.5 circle to 0.5 + j0.5, then a
    // parallel capacitor along the g = 1 circle to the centre.
    icon.stroke([](double t) { return gammaOfImpedance(Complex(0.5, -0.6 + 1.1 * t)); }, arc, kArc, 1.0);
    icon.stroke([](double t) { return gammaOfImpedance(1.0 / Complex(1.0, -1.0 + t)); }, arc, kArc, 1.0);
    icon.disc(gammaOfImpedance(Complex(0.5, -0.6)), arc * 0.9, kArc);
    icon.disc(0, arc * 0.8, kMarker);
    return std::move(icon).rgba();
}

}  // namespace vdx
