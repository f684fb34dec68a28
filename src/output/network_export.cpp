/*
 * Writes a saved design's network over a band, either as two-port Touchstone data or as a SPICE
 * netlist. Both exports begin with readBandDesign, which yields the settings, design, start and
 * frequencies together. The two-port path then describes the elements alone, while the netlist
 * also needs a start impedance and has the files behind it read again. Each builds its complete
 * text before writeExportText is called, so a failed calculation writes nothing.
 */
#include "output/network_export.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/network_file.h"
#include "layout/constants.h"
#include "output/spice_netlist.h"
#include "platform/escape.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

// A design read for a band: its records and the band's frequencies.
struct BandDesign {
    Settings settings;
    Design design;  // its start entry holds a measured load's table, on the heap
    StoredStart start;
    std::string path;
    std::vector<double> freqs;
};

Result<BandDesign> readBandDesign(const ExportRequest& request, const std::string& configPath,
                                  FileSystem& files) {
    Result<NamedDesignFile> file = readNamedDesignFile(request.designPath, configPath, files);
    if (!file) return file.status();
    BandDesign read;
    read.settings = file->settings;
    read.path = file->path;
    // Has to come before requestedBand: a missing band end is derived from the working frequency,
    // which must be the design's and not the configuration's.
    applyDesignRecord(file->read.record, file->read.linesRead, read.settings, read.design, read.start);
    Result<std::vector<double>> band = requestedBand(request, read.settings.workingFrequency, read.path);
    if (!band) return band.status();
    read.freqs = std::move(*band);
    return read;
}

// Elements are counted from 1, so slot 0 is skipped. The clamp keeps a damaged count within the
// table: -2 gives an empty span. The result is a view and must not outlive design.
std::span<const Element> ladderOf(const Design& design) {
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    return std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count));
}

bool finite(std::complex<double> v) {
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}

// The blank goes before each number, so the values can follow the frequency directly and the row
// ends without one.
void appendComplex(std::string& out, std::complex<double> v) {
    out += ' ';
    appendSeventeenDigits(out, v.real());
    out += ' ';
    appendSeventeenDigits(out, v.imag());
}

}  // namespace

std::string touchstoneTwoPortText(std::span<const double> freqsMhz, std::span<const SParameters> s,
                                  double z0Ohm, const ExportHeading& heading) {
    std::string out;
    // Room for nine numbers a row at about 20 characters each, plus the heading; it only saves
    // reallocations, and longer text still fits.
    out.reserve(freqsMhz.size() * 180 + 256);
    out += "! ";
    out += kProductName;
    out += " two-port export: port 1 the network's output, port 2 the start's side\n! design: " +
           commentSafe(heading.design) + "\n";
    out += "# MHz S RI R " + seventeenDigits(z0Ohm) + "\n";
    for (std::size_t i = 0; i < freqsMhz.size() && i < s.size(); ++i) {
        appendSeventeenDigits(out, freqsMhz[i]);
        appendComplex(out, s[i].s11);
        // Touchstone's two-port rows put S21 before S12. In the other order a reader would
        // silently exchange the two directions of transmission.
        appendComplex(out, s[i].s21);
        appendComplex(out, s[i].s12);
        appendComplex(out, s[i].s22);
        out += '\n';
    }
    return out;
}

Result<std::string> twoPortFileText(const Design& design, const Settings& settings,
                                    std::span<const double> freqsMhz, const ExportHeading& heading,
                                    const std::string& designPath) {
    const double z0 = settings.referenceImpedance;
    // The frequency of 0 is only a placeholder that the loop replaces before each use.
    ElementContext ctx{z0, 0, settings.lightSpeed};
    std::vector<SParameters> s(freqsMhz.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        ctx.freqMhz = freqsMhz[i];
        s[i] = scatteringParameters(ladderChainMatrix(ladderOf(design), ctx), z0);
        // One NaN or infinite part in any of the four parameters ends the export and names the
        // first frequency where it occurs.
        if (!finite(s[i].s11) || !finite(s[i].s12) || !finite(s[i].s21) || !finite(s[i].s22))
            return Status::failure(ErrorKind::malformed, terminalSafe(designPath) +
                                                             ": the network has no finite S-parameters at " +
                                                             seventeenDigits(freqsMhz[i]) + " MHz");
    }
    return touchstoneTwoPortText(freqsMhz, s, z0, heading);
}

Status exportTwoPort(const ExportRequest& request, const std::string& configPath, FileSystem& files) {
    const Result<BandDesign> read = readBandDesign(request, configPath, files);
    if (!read) return read.status();
    // The load name is left empty because the S-parameters do not depend on the start.
    const Result<std::string> text = twoPortFileText(read->design, read->settings, read->freqs,
                                                     ExportHeading{request.designPath, ""}, read->path);
    return text ? writeExportText(request.outPath, *text) : text.status();
}

Status exportSpiceNetlist(const ExportRequest& request, const std::string& configPath, FileSystem& files) {
    Result<BandDesign> read = readBandDesign(request, configPath, files);
    if (!read) return read.status();
    // Tested before useExportStart, whose own message would advise --load, while this export
    // passes it no load name.
    if (!read->start.set)
        return Status::failure(ErrorKind::malformed,
                               terminalSafe(read->path) + ": the design has no start impedance");
    // A design that follows a measured load reads it again, as `--export` does.
    if (const Status used =
            useExportStart(read->design, true, read->settings.filePrefix, read->path, "", files);
        !used)
        return used;
    // Asked only after the blocks and the load have been read again, so the answer concerns the
    // design as the netlist will use it.
    if (const std::optional<std::string> refused = spiceRefusal(read->design))
        return Status::failure(ErrorKind::malformed, terminalSafe(read->path) + ": " + *refused);
    const Result<std::string> text =
        spiceNetlistText(read->design, read->settings, read->start.gamma, read->freqs,
                         SpiceNames{request.designPath, spiceDataFileName(request.outPath)});
    // The netlist's message does not carry the design's path, so it is put in front here.
    if (!text) return Status::failure(ErrorKind::malformed, terminalSafe(read->path) + ": " + text.message());
    return writeExportText(request.outPath, *text);
}

}  // namespace vdx
