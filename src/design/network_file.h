#pragma once
// The network file (".vdx"): the whole working design as 127 lines of text, one value a line, in one
// fixed order, and after them the extension block of a design that has one (docs/network_file.md).
// The writer and the reader are pure; loadDesignFile opens and reads a file for every place that takes
// a design from one. The commands around them are in commands/network_commands.h.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "design/network_record.h"
#include "design/program_state.h"
#include "platform/file_io.h"
#include "platform/status.h"

namespace vdx {

inline constexpr std::string_view kNetworkSignature = "K.ORDANIX";
// The lines of a whole design file, the signature included.
inline constexpr int kNetworkFileLines = 127;
// The most of a design file that is read: its 127 lines take a few kilobytes and the fullest extension
// block some 830 kB. A longer file reads as one that ends at its last whole line within the limit.
inline constexpr std::size_t kMaxNetworkFileBytes = std::size_t{1} << 20;

// The parts of the program state a design file holds: what a load writes and a save reads. The whole
// state converts to them, so that a caller holding one passes it as it is, while the readers, the
// fuzzers and the export need only these parts.
struct DesignParts {
    Settings& settings;
    Design& design;
    EngineCache& engine;
    PanelState& panel;
    CalculatorState& calculator;

    DesignParts(Settings& settings, Design& design, EngineCache& engine, PanelState& panel,
                CalculatorState& calculator)
        : settings(settings), design(design), engine(engine), panel(panel), calculator(calculator) {}
    DesignParts(ProgramState& s)  // not explicit: a state is its parts
        : DesignParts(s.settings, s.design, s.engine, s.panel, s.calculator) {}
};

struct ConstDesignParts {
    const Settings& settings;
    const Design& design;
    const EngineCache& engine;
    const PanelState& panel;
    const CalculatorState& calculator;

    ConstDesignParts(const Settings& settings, const Design& design, const EngineCache& engine,
                     const PanelState& panel, const CalculatorState& calculator)
        : settings(settings), design(design), engine(engine), panel(panel), calculator(calculator) {}
    ConstDesignParts(const ProgramState& s)
        : ConstDesignParts(s.settings, s.design, s.engine, s.panel, s.calculator) {}
    ConstDesignParts(const DesignParts& p)
        : ConstDesignParts(p.settings, p.design, p.engine, p.panel, p.calculator) {}
};

struct NetworkFileRead {
    bool signatureMatches = false;
    // Lines taken, the signature included: 127 for a whole file, less when the file ends early or a
    // line does not hold what it should. The record's later lines are left as they were.
    int linesRead = 0;
    NetworkRecord record;
};

// The record a save writes: the state as it is, the shown start quantities being the entered ones (the
// panel rounds them only in print). An impedance-table start must be turned into a plain impedance first
// (saveNetwork does).
NetworkRecord networkRecordOf(ConstDesignParts s);
// The 127 lines, each ended by CR LF, numbers in the free format with one trailing blank; then the
// extension block, when the record has one.
std::string networkFileText(const NetworkRecord& record);
std::string networkFileText(ConstDesignParts s);

// Reads line 1 and, when it is exactly the signature, lines 2 to 127, stopping at the first line that
// is missing or holds no number where one belongs. An element count that is not a whole number from
// 0 to 8, or a reference impedance of 0, also stops it there. Line ends may be CR LF, LF or CR. After
// all 127 lines, a line 128 that is exactly the marker begins the extension block, read to the end.
NetworkFileRead readNetworkFile(std::string_view content);

// The design file at path, read through files (at most kMaxNetworkFileBytes): what its lines hold, or
// why there is none: the file could not be read (ErrorKind::notFound or io, with the system's reason),
// or its first line is not the signature (ErrorKind::malformed). The command line, Ctrl-R and the
// export all read their design so. The load file the block names is given as the path to read it by.
Result<NetworkFileRead> loadDesignFile(const std::string& path, FileSystem& files = realFileSystem());

// What reading the file of a whole record gives: every line taken. Undo and redo show their designs
// through it, exactly as a load of the record's file would.
NetworkFileRead wholeFileRead(const NetworkRecord& record);

// The start point a design file stores (lines 17 to 19): its Γ, and whether the design has one.
struct StoredStart {
    Gamma gamma;
    bool set = false;
};

// The part of a file's record that a computation of the design needs: f0 and Z0 into settings (a Z0
// of 0 keeps the one they hold), the start entry and kind, the elements (they count only when all
// their lines are among the linesRead) and the extensions into design, and the stored start.
// applyNetworkFile applies the same to the parts, and the rest.
void applyDesignRecord(const NetworkRecord& r, int linesRead, Settings& settings, Design& design,
                       StoredStart& start);

// Puts the lines read into the parts over what they hold (the reset of a load has happened before), so
// that whatever the file was the design is usable: only elements whose records were read completely
// count, the computed range is the file's when a design can have it (else the whole network), flags are 0 or
// 1, letters and the operation are ones the program knows, and a start kind other than 0 to 5 becomes a fixed
// one. The design's extensions become the file's (none for a file without a block). Returns the record of the
// resulting design, with the shown quantities of the file where it had them.
NetworkRecord applyNetworkFile(const NetworkFileRead& read, DesignParts s);

// Turns a start that follows an impedance table into the plain R + jX it has at the working frequency.
void fixTableStart(DesignParts s);
// The record a save would write now, the design left as it is (a table start as its plain R + jX).
NetworkRecord savedRecordOf(ConstDesignParts s);

}  // namespace vdx
