#pragma once
// The bytes of a fuzz input read as the parts of a random design: each call takes what it needs from
// the front, and an input that runs out gives zeros, so every input makes some design.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return used_ < size_ ? data_[used_++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    // 0 .. count - 1.
    int below(int count) { return static_cast<int>(byte() % static_cast<unsigned>(count)); }

    // Any double, NaN, infinities and subnormals included.
    double anyDouble() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        return std::bit_cast<double>(bits);
    }

    // Mostly a number of the size parts have: 4 significant digits times a power of ten from 1e-18 to
    // 1e13, either sign; one time in eight any double (any finite one with finiteOnly, as a design file
    // holds them), or a zero.
    double value() {
        const std::uint8_t how = byte();
        if (how % 8 == 0) {
            const double v = how & 8 ? anyDouble() : 0.0;
            return !finiteOnly || std::isfinite(v) ? v : 0.0;
        }
        const double digits = static_cast<double>((byte() << 8 | byte()) % 10000);
        const double v = digits * std::pow(10.0, (how >> 3) % 32 - 18);
        return how % 8 == 1 ? -v : v;
    }
    // A value above 0 (a frequency, a resistance): value() made positive, 1 where that is not.
    double positive() {
        const double v = std::fabs(value());
        return v > 0 && std::isfinite(v) ? v : 1.0;
    }

    // Up to maxBytes of any bytes.
    std::string text(std::size_t maxBytes) {
        std::string s(static_cast<std::size_t>(byte()) % (maxBytes + 1), '\0');
        for (char& c : s) c = static_cast<char>(byte());
        return s;
    }

    bool finiteOnly = false;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

}  // namespace fuzz
