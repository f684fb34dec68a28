#pragma once
// What each element kind is, in one table: its code and letter, the unit of its value, the further
// values and the connections it takes, the editor's prompts for them, its MonteCarlo tolerances, its
// drawing in the schematic view and its formula. The editor, the list, the parameter box, the
// schematic, MonteCarlo and the hardcopy all read it. A new kind is a row here and its formula in
// rf/elements.cpp (and a drawing in commands/schematic.cpp when no glyph fits).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "rf/element.h"
#include "text/messages.h"
#include "text/number_entry.h"

namespace vdx {

// A text of the bilingual table, named by its field: messages.*key.
using MessageKey = std::string MessageTable::*;

// The connection codes a kind takes, and so how the editor asks for one.
enum class ConnectionChoice {
    seriesOrParallel,  // "S" or "P", one key after "Conn. (Ser.-Para)"
    lineConnection,    // "0".."4" picked from the five line drawings over the chart
    none,              // nothing asked; stored as a blank
};

// The keys that give each choice's connection codes; a blank for none.
constexpr std::string_view connectionKeys(ConnectionChoice choice) {
    switch (choice) {
        case ConnectionChoice::seriesOrParallel:
            return "SP";
        case ConnectionChoice::lineConnection:
            return "01234";
        case ConnectionChoice::none:
            break;
    }
    return " ";
}

// The drawings of the schematic view. Every glyph but the transformer needs its kind's connection:
// "S" or "P" for the lumped ones, the line's code for a line.
enum class SchematicGlyph {
    box,          // a box in the signal rail or across the rails
    inductorBox,  // that box with a small letter L inside
    plates,       // capacitor plates
    line,         // the five line drawings
    transformer,  // the crossed windings, whatever the connection
};

// The tolerances MonteCarlo asks, in the order of kToleranceQuestions; none for a value that no
// tolerance varies.
enum class ToleranceSlot { z, c, l, lineLength, lineImpedance, n, none };
inline constexpr std::size_t kToleranceSlotCount = 6;

struct ToleranceQuestion {
    ToleranceSlot slot;
    MessageKey label;
    // 0 to 100 %, else a beep and the question again; unchecked, a tolerance may turn a value negative.
    bool rangeChecked;
};
inline constexpr std::array<ToleranceQuestion, kToleranceSlotCount> kToleranceQuestions = {{
    {ToleranceSlot::z, &MessageTable::msgTolZ, true},
    {ToleranceSlot::c, &MessageTable::msgTolC, false},
    {ToleranceSlot::l, &MessageTable::msgTolL, true},
    {ToleranceSlot::lineLength, &MessageTable::msgTolLineLength, true},
    {ToleranceSlot::lineImpedance, &MessageTable::msgTolLineImpedance, true},
    {ToleranceSlot::n, &MessageTable::msgTolN, true},
}};

// Which formula of rf/elements gives the kind's output.
enum class KindFormula { impedance, inductor, capacitor, line, transformer };

struct ElementKind {
    double code;            // in the element table and the design file: the letter's character code
    char letter;            // the editor's key, and the character the list, the box and the hardcopy show
    std::string_view unit;  // of the value, as msgValuePrompt names it
    const NumberField* valueField;  // how the value is typed: its unit, prefixes and unit names
    ConnectionChoice connections;
    // The editor's prompts for the further values, nullptr for a value the kind does not have. Every
    // kind has a value, asked with msgValuePrompt.
    MessageKey secondPrompt;  // ztx
    MessageKey speedPrompt;   // speedFactor, asked with the line connection
    MessageKey lossPrompt;    // attenuation, asked with the line connection
    ToleranceSlot valueTolerance;
    ToleranceSlot secondTolerance;  // none exactly when there is no second value
    SchematicGlyph glyph;
    KindFormula formula;

    constexpr bool hasSecondValue() const { return secondPrompt != nullptr; }
    constexpr bool hasSpeedFactor() const { return speedPrompt != nullptr; }
    constexpr bool hasAttenuation() const { return lossPrompt != nullptr; }
};

// In the order the editor's prompt lists the letters.
inline constexpr std::array kElementKinds = {
    ElementKind{kKindImpedance, 'Z', "ohm", &kOhmField, ConnectionChoice::seriesOrParallel,
                &MessageTable::msgReactancePrompt, nullptr, nullptr, ToleranceSlot::z, ToleranceSlot::z,
                SchematicGlyph::box, KindFormula::impedance},
    ElementKind{kKindInductor, 'L', "uH", &kMicrohenryField, ConnectionChoice::seriesOrParallel, nullptr,
                nullptr, nullptr, ToleranceSlot::l, ToleranceSlot::none, SchematicGlyph::inductorBox,
                KindFormula::inductor},
    ElementKind{kKindCapacitor, 'C', "pF", &kPicofaradField, ConnectionChoice::seriesOrParallel, nullptr,
                nullptr, nullptr, ToleranceSlot::c, ToleranceSlot::none, SchematicGlyph::plates,
                KindFormula::capacitor},
    ElementKind{kKindLine, 'T', "m", &kMetreField, ConnectionChoice::lineConnection,
                &MessageTable::msgLineImpedancePrompt, &MessageTable::msgVelocityPrompt,
                &MessageTable::msgAttenuationPrompt, ToleranceSlot::lineLength, ToleranceSlot::lineImpedance,
                SchematicGlyph::line, KindFormula::line},
    ElementKind{kKindTransformer, 'M', "N", &kUnitlessField, ConnectionChoice::none, nullptr, nullptr,
                nullptr, ToleranceSlot::n, ToleranceSlot::none, SchematicGlyph::transformer,
                KindFormula::transformer},
};

// The row of a kind code (an element's `kind`) or of an editor key; nullptr when no kind has it, as
// for a code a design file may hold.
constexpr const ElementKind* elementKindOfCode(double code) {
    for (const ElementKind& k : kElementKinds)
        if (k.code == code) return &k;
    return nullptr;
}
constexpr const ElementKind* elementKindOfLetter(char letter) {
    for (const ElementKind& k : kElementKinds)
        if (k.letter == letter) return &k;
    return nullptr;
}

}  // namespace vdx
