#pragma once
// A measured two-port (a block of the ladder): its S-parameters and noise parameters over frequency, as a
// Touchstone two-port file gives them, and their values at one frequency. Between two points each
// S-parameter is interpolated linearly in its real and imaginary parts (so is Γopt; NFmin in dB and Rn
// linearly); outside the points there is no value: a block is never extrapolated. Pure.
#include <complex>
#include <optional>
#include <string>
#include <vector>

namespace vdx {

// The four S-parameters of a two-port, port 1 and port 2 as the file numbers them.
struct SParameters {
    std::complex<double> s11, s21, s12, s22;
};

struct BlockPoint {
    double freqMhz = 0;
    SParameters s;
};

struct NoisePoint {
    double freqMhz = 0;
    double nfMinDb = 0;
    std::complex<double> gammaOpt;  // to the file's reference resistance
    double rnOhm = 0;               // the equivalent noise resistance
};

struct BlockData {
    std::string path;  // the file it was read from, as read
    double referenceOhm = 50;
    std::vector<BlockPoint> points;  // strictly increasing frequency, at least one
    std::vector<NoisePoint> noise;   // strictly increasing frequency; empty without noise data
};

// The S-parameters at freqMhz, to the file's reference resistance; none outside the points' range.
std::optional<SParameters> blockAt(const BlockData& data, double freqMhz);
// The noise parameters at freqMhz (freqMhz of the result is freqMhz); none outside their range or
// without noise data.
std::optional<NoisePoint> noiseAt(const BlockData& data, double freqMhz);

// The same two-port to another real reference resistance (both ports alike): S' = (S - rI)(I - rS)⁻¹
// with r = (toOhm - fromOhm) / (toOhm + fromOhm).
SParameters renormalised(const SParameters& s, double fromOhm, double toOhm);
// Γ to the reference toOhm of the impedance whose Γ to fromOhm is g.
std::complex<double> renormalisedGamma(std::complex<double> g, double fromOhm, double toOhm);
// The two-port turned round: port 1 becomes port 2.
SParameters flipped(const SParameters& s);

}  // namespace vdx
