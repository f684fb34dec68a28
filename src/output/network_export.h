#pragma once
// The matching network handed on: its S-parameters as a Touchstone two-port (".s2p") and the whole
// design as a SPICE netlist (".cir", output/spice_netlist), both over the band of a request read as
// `--export` reads it, both written through a temporary file.
#include <span>
#include <string>

#include "design/touchstone.h"
#include "output/band_export.h"
#include "platform/file_io.h"
#include "platform/status.h"
#include "rf/scattering.h"

namespace vdx {

// Touchstone 1.1: "! " comment lines, "# MHz S RI R <z0>", then per frequency "freq S11 S21 S12 S22",
// each as real and imaginary part, all numbers with 17 significant digits. Line ends LF.
std::string touchstoneTwoPortText(std::span<const double> freqsMhz, std::span<const SParameters> s,
                                  double z0Ohm, const ExportHeading& heading);

// That text of the design's ladder at freqsMhz; a ladder without finite S-parameters at one of them is
// refused, naming designPath and the frequency.
Result<std::string> twoPortFileText(const Design& design, const Settings& settings,
                                    std::span<const double> freqsMhz, const ExportHeading& heading,
                                    const std::string& designPath);

// The S-parameters of the design's ladder alone (port 1 its output, port 2 the start's side) over the
// request's band; the start is not needed. A failure is one line naming the file or option; OUT is
// then not written.
Status exportTwoPort(const ExportRequest& request, const std::string& configPath,
                     FileSystem& files = realFileSystem());

// The design, start included, as a netlist for ngspice over the request's band.
Status exportSpiceNetlist(const ExportRequest& request, const std::string& configPath,
                          FileSystem& files = realFileSystem());

}  // namespace vdx
