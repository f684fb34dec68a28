#include "platform/key_script.h"

#include <cctype>
#include <charconv>
#include <map>

#include "platform/cp437.h"
#include "platform/escape.h"
#include "platform/keys.h"

namespace vdx {
namespace {

const std::map<std::string, std::string>& namedKeys() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> t = {
            {"Enter", std::string(1, kKeyEnter)},
            {"Esc", std::string(1, kKeyEsc)},
            {"Bksp", std::string(1, kKeyBackspace)},
            {"Tab", std::string(1, kKeyTab)},
            {"Space", " "},
            {"LBrace", "{"},
            {"Up", extendedKey(kScanUp)},
            {"Down", extendedKey(kScanDown)},
            {"Left", extendedKey(kScanLeft)},
            {"Right", extendedKey(kScanRight)},
            {"Home", extendedKey(kScanHome)},
            {"End", extendedKey(kScanEnd)},
            {"PgUp", extendedKey(kScanPgUp)},
            {"PgDn", extendedKey(kScanPgDn)},
            {"Ins", extendedKey(kScanIns)},
            {"Del", extendedKey(kScanDel)},
            {"Ctrl-Up", extendedKey(kScanCtrlUp)},
            {"Ctrl-Down", extendedKey(kScanCtrlDown)},
            {"Ctrl-Left", extendedKey(kScanCtrlLeft)},
            {"Ctrl-Right", extendedKey(kScanCtrlRight)},
            {"Close", extendedKey(kScanCloseWindow)},
        };
        for (int n = 1; n <= 12; ++n) t["F" + std::to_string(n)] = functionKey(n);
        for (char c = 'A'; c <= 'Z'; ++c) t[std::string("Ctrl-") + c] = ctrlKey(c);
        return t;
    }();
    return table;
}

std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

struct Position {
    int line = 1, column = 1;
};

std::string tooManyKeys() {
    return "more than " + std::to_string(kMaxScriptKeys) + " keys in all";
}

std::string where(Position at) {
    return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column);
}

// The name a key is written by in a script; empty for a single character typed as itself.
std::string nameOfKey(const std::string& key) {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> n;
        for (const auto& [name, value] : namedKeys()) n.emplace(value, name);  // first name wins
        return n;
    }();
    if (key.size() == 1 && key[0] != '{' && key[0] != '\n' && key[0] != '\r') return {};
    const auto found = names.find(key);
    return found == names.end() ? std::string() : found->second;
}

}  // namespace

bool operator==(const ScriptStep& a, const ScriptStep& b) {
    return a.kind == b.kind && a.key == b.key && a.seconds == b.seconds && a.path == b.path;
}

std::string keyScriptText(const std::vector<ScriptStep>& steps) {
    std::string out;
    for (const ScriptStep& step : steps) {
        switch (step.kind) {
            case ScriptStep::Kind::key: {
                const std::string name = nameOfKey(step.key);
                MouseClick click;
                MouseWheel wheel;
                if (mouseClickOf(step.key, click)) {
                    out += "{click " + std::to_string(click.xPx) + "," + std::to_string(click.yPx) + "}";
                } else if (mouseWheelOf(step.key, wheel)) {
                    out += "{wheel " + std::to_string(wheel.notches) + (wheel.shift ? " shift}" : "}");
                } else if (!name.empty()) {
                    out += "{" + name + "}";
                } else {
                    const auto code = static_cast<unsigned char>(step.key[0]);
                    // A byte read from a UTF-8 character goes back as that character; a lone
                    // byte from 0x80 to 0xBF is typed as itself.
                    out += code >= 0xC0 ? utf8OfCp437(code) : step.key;
                }
                break;
            }
            case ScriptStep::Kind::wait: {
                char number[32];
                const auto result = std::to_chars(number, number + sizeof number, step.seconds);
                out += "{wait " + std::string(number, result.ptr) + "}";
                break;
            }
            case ScriptStep::Kind::shot:
                out += "{shot " + step.path + "}";
                break;
            case ScriptStep::Kind::text:
                out += "{text " + step.path + "}";
                break;
            case ScriptStep::Kind::burstBegin:
                out += "{burst}";
                break;
            case ScriptStep::Kind::burstEnd:
                out += "{/burst}";
                break;
        }
        // Line breaks keep a long printed script readable; the parser ignores them.
        if (step.kind != ScriptStep::Kind::key) out += "\n";
    }
    return out;
}

namespace {

// With countOnly the keys are counted and not kept, so that a script of too many keys is refused
// before any memory goes to them.
Result<std::vector<ScriptStep>> parseSteps(std::string_view source, bool countOnly) {
    std::vector<ScriptStep> steps;
    Position at;
    bool inBurst = false;
    Position burstAt;
    auto fail = [](Position pos, const std::string& what) -> Result<std::vector<ScriptStep>> {
        return Status::failureAtLine(pos.line, what + " at " + where(pos));
    };
    std::size_t keys = 0;
    auto addKey = [&](std::string key) {
        ++keys;
        if (countOnly) return;
        ScriptStep step;
        step.key = std::move(key);
        steps.push_back(std::move(step));
    };

    std::size_t i = 0;
    while (i < source.size()) {
        const char c = source[i];
        if (c == '\n' || c == '\r') {
            ++i;
            if (c == '\n') {
                ++at.line;
                at.column = 1;
            }
            continue;
        }
        if (c != '{') {
            // One typed character, which may be a multi-byte UTF-8 sequence.
            std::size_t len = 1;
            const auto lead = static_cast<unsigned char>(c);
            if (lead >= 0xC0) len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            len = std::min(len, source.size() - i);
            const std::string cp = len == 1 ? std::string(1, c) : cp437OfUtf8(source.substr(i, len));
            if (cp.size() != 1 || (len > 1 && cp == "?")) return fail(at, "character with no keyboard code");
            if (keys >= kMaxScriptKeys) return fail(at, tooManyKeys());
            addKey(cp);
            i += len;
            ++at.column;
            continue;
        }
        const Position tokenAt = at;
        const std::size_t close = source.find('}', i);
        const std::size_t lineEnd = source.find('\n', i);
        if (close == std::string_view::npos || (lineEnd != std::string_view::npos && lineEnd < close))
            return fail(tokenAt, "unclosed \"{\"");
        const std::string body = trim(source.substr(i + 1, close - i - 1));
        at.column += static_cast<int>(close - i + 1);
        i = close + 1;

        const std::size_t space = body.find(' ');
        const std::string word = space == std::string::npos ? body : body.substr(0, space);
        const std::string argument =
            space == std::string::npos ? std::string() : trim(body.substr(space + 1));
        if (word == "wait") {
            double seconds = 0.0;
            const auto [end, ec] =
                std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
            if (ec != std::errc() || end != argument.data() + argument.size() || !(seconds >= 0.0) ||
                seconds > 1e6)
                return fail(tokenAt, "{wait S} needs a number of seconds");
            ScriptStep step;
            step.kind = ScriptStep::Kind::wait;
            step.seconds = seconds;
            steps.push_back(step);
        } else if (word == "shot" || word == "text") {
            if (argument.empty()) return fail(tokenAt, "{" + word + " FILE} needs a file name");
            ScriptStep step;
            step.kind = word == "shot" ? ScriptStep::Kind::shot : ScriptStep::Kind::text;
            step.path = argument;
            steps.push_back(step);
        } else if (word == "click") {
            // Screen pixels: "{click 234,173}".
            int xPx = 0, yPx = 0;
            const std::size_t comma = argument.find(',');
            const std::string xText = trim(argument.substr(0, comma));
            const std::string yText =
                comma == std::string::npos ? std::string() : trim(argument.substr(comma + 1));
            const auto [xEnd, xError] = std::from_chars(xText.data(), xText.data() + xText.size(), xPx);
            const auto [yEnd, yError] = std::from_chars(yText.data(), yText.data() + yText.size(), yPx);
            if (xError != std::errc() || yError != std::errc() || xEnd != xText.data() + xText.size() ||
                yEnd != yText.data() + yText.size() || xPx < 0 || yPx < 0 || xPx > 32767 || yPx > 32767)
                return fail(tokenAt, "{click X,Y} needs two pixel numbers");
            addKey(mouseClickKey(xPx, yPx));
        } else if (word == "wheel") {
            // "{wheel 3}" up three notches, "{wheel -1}" down one, "{wheel 2 shift}" with Shift held.
            const std::size_t blank = argument.find(' ');
            const std::string count = argument.substr(0, blank);
            const std::string extra =
                blank == std::string::npos ? std::string() : trim(argument.substr(blank + 1));
            int notches = 0;
            const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), notches);
            if (ec != std::errc() || end != count.data() + count.size() || notches == 0 ||
                notches < -kMaxWheelNotches || notches > kMaxWheelNotches ||
                (!extra.empty() && extra != "shift"))
                return fail(tokenAt,
                            "{wheel N} needs a number of notches from -100 to 100 (and maybe shift)");
            addKey(mouseWheelKey(notches, extra == "shift"));
        } else if (body == "burst" || body == "/burst") {
            const bool begin = body == "burst";
            if (begin == inBurst)
                return fail(tokenAt, begin ? "{burst} inside a burst" : "{/burst} without {burst}");
            inBurst = begin;
            burstAt = tokenAt;
            ScriptStep step;
            step.kind = begin ? ScriptStep::Kind::burstBegin : ScriptStep::Kind::burstEnd;
            steps.push_back(step);
        } else {
            std::string name = body;
            int count = 1;
            if (const std::size_t star = body.find('*'); star != std::string::npos) {
                name = trim(body.substr(0, star));
                const std::string digits = trim(body.substr(star + 1));
                const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
                if (ec != std::errc() || end != digits.data() + digits.size() || count < 0 || count > 100000)
                    return fail(tokenAt, "bad repeat count in {" + terminalSafe(body) + "}");
            }
            const auto found = namedKeys().find(name);
            if (found == namedKeys().end()) return fail(tokenAt, "unknown key {" + terminalSafe(body) + "}");
            if (static_cast<std::size_t>(count) > kMaxScriptKeys - keys) return fail(tokenAt, tooManyKeys());
            if (countOnly)
                keys += static_cast<std::size_t>(count);
            else
                for (int n = 0; n < count; ++n) addKey(found->second);
        }
    }
    if (inBurst) return fail(burstAt, "{burst} without {/burst}");
    return steps;
}

}  // namespace

Result<std::vector<ScriptStep>> parseKeyScript(std::string_view source) {
    Result<std::vector<ScriptStep>> counted = parseSteps(source, true);
    if (!counted) return counted;
    return parseSteps(source, false);
}

}  // namespace vdx
