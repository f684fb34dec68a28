#pragma once
// Which part of a band export's text a call makes: the whole text with its heading, or rows only, so
// that a long band can be written a piece at a time with the rows formatted in one place.
namespace vdx {

enum class ExportPart { withHeading, rowsOnly };

}  // namespace vdx
