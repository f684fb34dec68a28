#pragma once
// The network file (".vdx"): the whole working design as 127 lines of text, one value a line, in one
// fixed order (docs/network_file.md). The writer and the reader are pure; the commands around them
// are in app/network_commands.h.
#include <array>
#include <string>
#include <string_view>

#include "design/network_record.h"
#include "design/program_state.h"

namespace vdx {

inline constexpr std::string_view kNetworkSignature = "K.ORDANIX";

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
NetworkRecord networkRecordOf(const ProgramState& s);
// The 127 lines, each ended by CR LF; numbers in the free format with one trailing blank.
std::string networkFileText(const NetworkRecord& record);
std::string networkFileText(const ProgramState& s);

// Reads line 1 and, when it is exactly the signature, lines 2 to 127, stopping at the first line that
// is missing or holds no number where one belongs. An element count that is not a whole number from
// 0 to 8, or a reference impedance of 0, also stops it there. Line ends may be CR LF, LF or CR.
NetworkFileRead readNetworkFile(std::string_view content);
// Why a file whose first line is not the signature is refused.
inline constexpr const char* kNotADesignFile = "not a design file (its first line is not the signature)";

// Puts the lines read into the state over what it holds (the reset of a load has happened before), so
// that whatever the file was the state is usable: only elements whose records were read completely
// count, the engine range is the whole network, flags are 0 or 1, letters and the operation are ones
// the program knows, and a start kind other than 0 to 5 becomes a fixed one. Returns the record of the
// resulting design, with the shown quantities of the file where it had them.
NetworkRecord applyNetworkFile(const NetworkFileRead& read, ProgramState& s);

// Turns a start that follows an impedance table into the plain R + jX it has at the working frequency.
void fixTableStart(ProgramState& s);
// The record a save would write now, the state left as it is (a table start as its plain R + jX).
NetworkRecord savedRecordOf(const ProgramState& s);

}  // namespace vdx
