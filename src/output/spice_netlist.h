#pragma once
// The design as a SPICE netlist that ngspice runs: the ladder as a subcircuit between its ports (p1 the
// generator side, p2 the start's side), the start impedance as its load, a 1 A AC current source into
// the port and a linear AC sweep whose port voltage, Zin in ohm, the netlist writes with `wrdata`.
// Pure: records in, text out.
#include <optional>
#include <span>
#include <string>

#include "design/program_state.h"
#include "platform/status.h"
#include "rf/conversions.h"

namespace vdx {

// What is named in the netlist: the design for a comment, the file `wrdata` writes.
struct SpiceNames {
    std::string design;
    std::string dataFile;  // as spiceDataFileName makes it
};

// The netlist of the design's elements 1..elementCount with the start (storedStart for the kinds that
// keep it) over freqsMhz (equally spaced, at least one). Parts the program computes the same at every
// frequency are fixed at the working frequency, each with a comment line saying so: the unloaded Q of an
// L or C as a series R, the X of a Z element, and a start given as Γ, as R + jX or by a table as R with
// the L or C of its X. Lines are lossless T elements; a lossy line is a T element and a matched
// resistive attenuator of its loss, which together are exactly the line of constant attenuation and
// real Zt. The transformer is an ideal one of controlled sources. Texts from the design are reduced to
// printable ASCII in comments, so that none can start a line of its own. A netlist that would hold a
// number that is not finite (the resistors of a line of some thousands of dB, the L or C of a reactance
// at a frequency far too low for it, a band beyond 1e302 MHz), which ngspice cannot read, is refused,
// naming the element, the start or the band it belongs to.
Result<std::string> spiceNetlistText(const Design& design, const Settings& settings, Gamma storedStart,
                                     std::span<const double> freqsMhz, const SpiceNames& names);

// Why the design has no netlist: a measured two-port block, which no netlist part holds. Nothing for a
// design that has one.
std::optional<std::string> spiceRefusal(const Design& design);

// The file `wrdata` writes for the netlist at netlistPath: its name without folder and without its
// extension, then ".data", every character other than letters, digits and "._+-" made "_". ngspice
// writes it in the folder it runs in.
std::string spiceDataFileName(const std::string& netlistPath);

}  // namespace vdx
