#pragma once
// The lines, items, numbers and option line of Touchstone texts, shared by the one-port and the two-port
// readers. Pure.
#include <algorithm>
#include <array>
#include <complex>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace vdx::touchstone_text {

enum class Parameter { s, y, z, h, g };
enum class Format { ri, ma, db };

struct Options {
    double mhzPerUnit = 1e3;  // GHz
    Parameter parameter = Parameter::s;
    Format format = Format::ma;
    double referenceOhm = 50;
};

struct Fault {
    int line = 0;
    std::string reason;
};

// The items of a line split at blanks. Only the first few are kept; `count` says how many there were.
struct Items {
    static constexpr std::size_t kKept = 12;
    std::array<std::string_view, kKept> item{};
    std::size_t count = 0;
};

// Lines of a content: LF, CR LF and a lone CR each end one.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t stop = std::min(text_.find_first_of("\r\n", pos_), text_.size());
        line = text_.substr(pos_, stop - pos_);
        const bool crLf = stop + 1 < text_.size() && text_[stop] == '\r' && text_[stop + 1] == '\n';
        pos_ = stop + (crLf ? 2 : 1);
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

char lowerAscii(char c);
bool sameText(std::string_view a, std::string_view b);
bool isBlank(char c);
std::string_view trimmed(std::string_view s);
Items itemsOf(std::string_view line);
// A whole item as a finite decimal number ("1", "-.5", "+2.5E-3").
std::optional<double> numberOf(std::string_view item);
// Text of the file in a message: cut short, and safe to show on a terminal.
std::string quoted(std::string_view item);
std::string bracketed(std::string_view keyword);

// One point's two numbers as a complex value of the file's format; angles in degrees.
std::complex<double> valueOf(double a, double b, Format format);
// The keyword of a "[...]" line in lower case with single blanks, and what follows it.
bool keywordOf(std::string_view line, std::string& keyword, std::string_view& rest);
// The option line's fields into options; H and G parameters only for a two-port file.
Status readOptionLine(std::string_view line, Options& options, bool twoPort);

}  // namespace vdx::touchstone_text
