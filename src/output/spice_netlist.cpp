#include "output/spice_netlist.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "design/start_values.h"
#include "layout/constants.h"
#include "rf/elements.h"
#include "rf/lossy.h"
#include "text/exact_number.h"

namespace vdx {
namespace {

// ngspice's own π: a reactance fixed at f0 comes out exactly there.
constexpr double kSpicePi = std::numbers::pi;
// Keeps the far end of an open stub (and an open start) at a defined DC level, which the operating
// point before the AC sweep needs; it changes Zin by about Zt / 1e15.
constexpr double kOpenEndOhm = 1e15;

// Printable ASCII only: a line break or a byte ngspice might read otherwise cannot leave the comment.
std::string commentText(std::string_view text) {
    std::string safe(text);
    for (char& ch : safe)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7e) ch = '?';
    return safe;
}

std::string number(double v) {
    return seventeenDigits(v);
}

// An inductor or capacitor in henry or farad; none for a reactance of 0.
struct Reactive {
    char letter = 0;
    double value = 0;
};

// The L or C that has the reactance x ohm at f0.
Reactive reactiveAt(double xOhm, double f0Mhz) {
    const double omega = 2 * kSpicePi * f0Mhz * 1e6;
    if (xOhm > 0) return {'L', xOhm / omega};
    if (xOhm < 0) return {'C', -1 / (omega * xOhm)};
    return {};
}

class Netlist {
  public:
    explicit Netlist(std::string& out) : out_(out) {}

    void line(std::string_view text) {
        out_ += text;
        out_ += '\n';
    }
    void comment(std::string_view text) { line("* " + std::string(text)); }

    std::string node() { return "n" + std::to_string(++nodes_); }

    void part(char letter, const std::string& a, const std::string& b, const std::string& value) {
        out_ += letter;
        out_ += std::to_string(++parts_) + ' ' + a + ' ' + b + ' ' + value + '\n';
    }
    void part(char letter, const std::string& a, const std::string& b, double v) {
        part(letter, a, b, value(v));
    }

    // A number of a part or of the analysis. No netlist holds one that is not finite: the first is
    // noted with what it belongs to, and the netlist is then refused.
    std::string value(double v) {
        if (!std::isfinite(v) && !fault_) fault_ = owner_;
        return number(v);
    }
    void setOwner(std::string owner) { owner_ = std::move(owner); }
    const std::optional<std::string>& fault() const { return fault_; }
    void shortCircuit(const std::string& a, const std::string& b) { part('V', a, b, "0"); }

    // R + reactive between a and b, a resistance of 0 (or one not finite) and a missing reactive left
    // out; nothing at all is a short.
    void impedance(const std::string& a, const std::string& b, double rOhm, Reactive x) {
        const bool hasR = rOhm != 0 && std::isfinite(rOhm);
        if (!hasR && !x.letter) return shortCircuit(a, b);
        const std::string middle = !hasR ? a : x.letter ? node() : b;
        if (hasR) part('R', a, middle, rOhm);
        if (x.letter) part(x.letter, middle, b, x.value);
    }

    // The transformer: V(a) = N V(b), and N times a's current into b, sensed by a 0 V source.
    void transformer(const std::string& a, const std::string& b, double turns) {
        const std::string sense = node();
        part('E', a, sense, b + " 0 " + value(turns));
        const std::string senseSource = "V" + std::to_string(++parts_);
        line(senseSource + ' ' + sense + " 0 0");
        part('F', "0", b, senseSource + ' ' + value(turns));
    }

    // A line of Zt and nepers lossNp and delay seconds from port (a, ref) to port (b, ref2): a matched
    // Pi attenuator of the loss (exactly the loss of a line of the same Zt), then the lossless T.
    void transmissionLine(const std::string& a, const std::string& ref, const std::string& b,
                          const std::string& ref2, double ztOhm, double lossNp, double delayS) {
        std::string from = a;
        if (lossNp != 0) {
            from = node();
            const double shunt = ztOhm / std::tanh(lossNp / 2);
            part('R', a, ref, shunt);
            part('R', a, from, ztOhm * std::sinh(lossNp));
            part('R', from, ref, shunt);
        }
        part('T', from, ref, b + ' ' + ref2, "Z0=" + value(ztOhm) + " TD=" + value(delayS));
    }

  private:
    void part(char letter, const std::string& a, const std::string& b, const std::string& c,
              const std::string& value) {
        part(letter, a, b, c + ' ' + value);
    }

    std::string& out_;
    int nodes_ = 0;
    int parts_ = 0;
    std::string owner_;
    std::optional<std::string> fault_;
};

std::string elementName(int index) {
    return "element " + std::to_string(index);
}

// Whether an element takes the signal from one node to another (else it hangs from a node to ground).
bool inSignalPath(const PreparedElement& pe) {
    switch (pe.procedure) {
        case ElementProcedure::series:
        case ElementProcedure::transformer:
            return true;
        case ElementProcedure::line:
            return pe.lineConnection == LineConnection::cascade ||
                   pe.lineConnection == LineConnection::seriesOpenStub ||
                   pe.lineConnection == LineConnection::seriesShortStub;
        case ElementProcedure::block:
            return true;
        case ElementProcedure::parallel:
        case ElementProcedure::none:
            break;
    }
    return false;
}

// R and the L or C of an element's lumped part, with its comment line when a value is fixed at f0.
struct Lumped {
    double rOhm = 0;
    Reactive x;
};

Lumped lumpedPart(Netlist& n, const PreparedElement& pe, const Element& e, int index) {
    const std::string f0 = number(pe.freqMhz) + " MHz";
    switch (pe.lumpedKind) {
        case LumpedKind::impedance:
            if (pe.ztx != 0)
                n.comment(elementName(index) + ": X = " + number(pe.ztx) + " ohm as its L or C at " + f0);
            return {pe.value, reactiveAt(pe.ztx, pe.freqMhz)};
        case LumpedKind::inductor: {
            const Impedance z = lossyInductorImpedance(pe.value, pe.freqMhz, e.quality);
            if (z.r != 0)
                n.comment(elementName(index) + ": Q = " + number(e.quality) + " as a series R at " + f0);
            return {z.r, {'L', pe.value * 1e-6}};
        }
        case LumpedKind::capacitor: {
            const Impedance z = lossyCapacitorImpedance(pe.value, pe.freqMhz, e.quality);
            if (z.r != 0 && std::isfinite(z.r))
                n.comment(elementName(index) + ": Q = " + number(e.quality) + " as a series R at " + f0);
            return {z.r, {'C', pe.value * 1e-12}};
        }
        case LumpedKind::nothing:
            break;
    }
    return {};
}

// Element index between gen (its output) and load (its input); a shunt element hangs from gen = load.
void writeElement(Netlist& n, const PreparedElement& pe, const Element& e, int index, const std::string& gen,
                  const std::string& load, double lightSpeed) {
    switch (pe.procedure) {
        case ElementProcedure::series: {
            const Lumped part = lumpedPart(n, pe, e, index);
            return n.impedance(gen, load, part.rOhm, part.x);
        }
        case ElementProcedure::parallel: {
            // The parallel Z of 0 + j0 adds the program's stand-in admittance of 1e-35, nothing here.
            if (pe.lumpedKind == LumpedKind::impedance && pe.value == 0 && pe.ztx == 0)
                return n.comment(elementName(index) + ": a parallel Z of 0 adds nothing");
            if (pe.lumpedKind == LumpedKind::nothing) return;
            const Lumped part = lumpedPart(n, pe, e, index);
            return n.impedance(gen, "0", part.rOhm, part.x);
        }
        case ElementProcedure::transformer:
            return n.transformer(gen, load, pe.value);
        case ElementProcedure::line:
            break;
        case ElementProcedure::block:  // refused before a netlist is made (spiceRefusal)
            return n.comment(elementName(index) + ": a measured block, left out");
        case ElementProcedure::none:
            return;
    }
    const double lengthM = pe.value / pe.speedFactor;
    const double lossNp = pe.alphaNpPerM * lengthM;
    const double delayS = lengthM / (lightSpeed * 1e6);
    const double zt = pe.ztx;
    const bool open = pe.lineConnection == LineConnection::seriesOpenStub ||
                      pe.lineConnection == LineConnection::parallelOpenStub;
    switch (pe.lineConnection) {
        case LineConnection::cascade:
            return n.transmissionLine(gen, "0", load, "0", zt, lossNp, delayS);
        case LineConnection::seriesOpenStub:
        case LineConnection::seriesShortStub:
        case LineConnection::parallelOpenStub:
        case LineConnection::parallelShortStub:
            break;
    }
    const bool series = pe.lineConnection == LineConnection::seriesOpenStub ||
                        pe.lineConnection == LineConnection::seriesShortStub;
    const std::string ref = series ? load : "0";
    const std::string far = open ? n.node() : ref;
    n.comment(elementName(index) + (open ? ": a stub ended open" : ": a stub ended short"));
    n.transmissionLine(gen, ref, far, ref, zt, lossNp, delayS);
    if (open) n.part('R', far, ref, kOpenEndOhm);
}

void writeLadder(Netlist& n, std::span<const Element> elements, const ElementContext& ctx) {
    std::vector<PreparedElement> prepared;
    int lastInPath = -1;
    for (const Element& e : elements) {
        prepared.push_back(prepareElement(e, ctx));
        if (inSignalPath(prepared.back())) lastInPath = static_cast<int>(prepared.size()) - 1;
    }
    n.line(".subckt ladder p1 p2");
    std::string node = "p2";
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        n.setOwner(elementName(index));
        if (!inSignalPath(prepared[i])) {
            writeElement(n, prepared[i], elements[i], index, node, node, ctx.lightSpeed);
            continue;
        }
        const std::string gen = static_cast<int>(i) == lastInPath ? "p1" : n.node();
        writeElement(n, prepared[i], elements[i], index, gen, node, ctx.lightSpeed);
        node = gen;
    }
    if (node != "p1") n.shortCircuit("p1", node);
    n.line(".ends ladder");
}

// The start impedance from node load to ground.
void writeStart(Netlist& n, const Design& design, const Settings& settings, Gamma storedStart) {
    n.setOwner("the start");
    const StartEntry& e = design.startEntry;
    const double f0 = settings.workingFrequency;
    const Reactive second{e.unitLetter, e.unitLetter == 'L' ? e.secondValue * 1e-6 : e.secondValue * 1e-12};
    const bool part = e.unitLetter == 'L' || e.unitLetter == 'C';
    switch (part ? design.startImpedanceMode : kStartFixed) {
        case kStartSeriesCapacitance:
        case kStartSeriesInductance:
            n.comment("start: R with a series " + std::string(1, e.unitLetter));
            return n.impedance("load", "0", e.firstValue, second);
        case kStartParallelCapacitance:
        case kStartParallelInductance:
            n.comment("start: G with a parallel " + std::string(1, e.unitLetter));
            if (e.firstValue != 0) n.part('R', "load", "0", 1 / e.firstValue);
            return n.impedance("load", "0", 0, second);
        default:
            break;
    }
    const Gamma g = startGammaAt(design, settings, storedStart, f0);
    if (g.re == 1 && g.im == 0) {
        n.comment("start: open");
        return n.part('R', "load", "0", kOpenEndOhm);
    }
    const Impedance z = impedanceFromGamma(g, settings.referenceImpedance);
    n.comment("start: R = " + number(z.r) + " ohm, X = " + number(z.x) + " ohm as its L or C at " +
              number(f0) + " MHz");
    n.impedance("load", "0", z.r, reactiveAt(z.x, f0));
}

}  // namespace

std::string spiceDataFileName(const std::string& netlistPath) {
    std::string name = netlistPath.substr(netlistPath.find_last_of('/') + 1);
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    name += ".data";
    for (char& ch : name) {
        const bool kept = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                          ch == '.' || ch == '_' || ch == '+' || ch == '-';
        if (!kept) ch = '_';
    }
    return name;
}

Result<std::string> spiceNetlistText(const Design& design, const Settings& settings, Gamma storedStart,
                                     std::span<const double> freqsMhz, const SpiceNames& names) {
    std::string out;
    Netlist n(out);
    n.comment(std::string(kProductName) + " netlist of " + commentText(names.design) + ", for ngspice");
    n.comment("Zin in ohm = V(port): 1 A into port, the ladder's p2 ends in the start impedance");
    const int count = std::clamp(design.elementCount, 0, kMaxElements);
    const ElementContext ctx{settings.referenceImpedance, settings.workingFrequency, settings.lightSpeed};
    writeLadder(n, std::span<const Element>(design.elementTable).subspan(1, static_cast<std::size_t>(count)),
                ctx);
    n.line("X1 port load ladder");
    writeStart(n, design, settings, storedStart);
    n.line("I1 0 port DC 0 AC 1");
    const double from = freqsMhz.empty() ? settings.workingFrequency : freqsMhz.front();
    const double to = freqsMhz.empty() ? from : freqsMhz.back();
    const std::string write = "wrdata " + commentText(names.dataFile) + " v(port)";
    // ngspice sweeps a single point for "lin 2": two points are two analyses, the second appended.
    const bool twoPoints = freqsMhz.size() == 2;
    n.setOwner("the band");
    if (!twoPoints)
        n.line(".ac lin " + std::to_string(std::max<std::size_t>(freqsMhz.size(), 1)) + ' ' +
               n.value(from * 1e6) + ' ' + n.value(to * 1e6));
    n.line(".control");
    n.line("set numdgt=17");
    if (twoPoints) {
        for (const double f : {from, to}) {
            n.line("ac lin 1 " + n.value(f * 1e6) + ' ' + n.value(f * 1e6));
            n.line(write);
            if (f == from) n.line("set appendwrite");
        }
    } else {
        n.line("run");
        n.line(write);
    }
    n.line("quit 0");
    n.line(".endc");
    n.line(".end");
    if (n.fault())
        return Status::failure(ErrorKind::malformed, *n.fault() + " has a netlist value that is not finite");
    return out;
}

std::optional<std::string> spiceRefusal(const Design& design) {
    for (int i = 1; i <= design.elementCount; ++i)
        if (design.elementTable[static_cast<std::size_t>(i)].kind == kKindBlock)
            return "element " + std::to_string(i) + " is a measured block, which a netlist cannot hold";
    return std::nullopt;
}

}  // namespace vdx
