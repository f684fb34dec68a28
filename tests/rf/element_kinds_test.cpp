// The table of element kinds against itself and against the places that must agree with it: the
// codes the file stores, the formulas of rf/elements, the editor's prompts and MonteCarlo's
// questions. Each failure names the row, so a kind added halfway shows where it was forgotten.
#include "rf/element_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "rf/elements.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

std::string nameOf(const ElementKind& k) {
    return std::string("kind ") + k.letter;
}

TEST(ElementKinds, CodesAndLettersAreUniqueAndFoundBack) {
    std::set<double> codes;
    std::set<char> letters;
    for (const ElementKind& k : kElementKinds) {
        EXPECT_TRUE(codes.insert(k.code).second) << nameOf(k) << ": code used twice";
        EXPECT_TRUE(letters.insert(k.letter).second) << nameOf(k) << ": letter used twice";
        // The file stores the letter's character code; the editor's key is an upper-case letter.
        EXPECT_EQ(k.code, static_cast<unsigned char>(k.letter)) << nameOf(k);
        EXPECT_TRUE(k.letter >= 'A' && k.letter <= 'Z') << nameOf(k);
        EXPECT_EQ(elementKindOfCode(k.code), &k) << nameOf(k);
        EXPECT_EQ(elementKindOfLetter(k.letter), &k) << nameOf(k);
    }
    // Codes a file may hold that are no kind, and keys that are none.
    for (const double code : {0.0, 32.0, 1000.0, -90.0, 90.5, std::nan("")})
        EXPECT_EQ(elementKindOfCode(code), nullptr) << code;
    for (const char letter : {'\0', ' ', 'z', 'l', 'Q', 'S'})
        EXPECT_EQ(elementKindOfLetter(letter), nullptr) << letter;
}

// Every kind, with every connection it takes and values that are none of the singular ones, moves Γ:
// its formula exists and rf/elements finds it from the code.
TEST(ElementKinds, EveryKindHasAFormulaForEveryConnectionItTakes) {
    const ElementContext ctx{50, 100, 299.792};
    const Gamma in{0.2, -0.3};
    for (const ElementKind& k : kElementKinds) {
        for (const char key : connectionKeys(k.connections)) {
            const Element e = test::makeElement(k.code, static_cast<unsigned char>(key), 2.5, 30, 0.66, 0.1);
            const PreparedElement pe = prepareElement(e, ctx);
            EXPECT_NE(pe.procedure, ElementProcedure::none) << nameOf(k) << " connection " << key;
            const Gamma out = elementOutput(pe, in, 1);
            EXPECT_TRUE(std::isfinite(out.re) && std::isfinite(out.im)) << nameOf(k) << " connection " << key;
            EXPECT_GT(std::hypot(out.re - in.re, out.im - in.im), 1e-3) << nameOf(k) << " connection " << key;
        }
    }
}

// The value prompt names the unit of every kind, in both languages.
TEST(ElementKinds, ValuePromptNamesEveryUnit) {
    for (const Language language : {Language::english, Language::italian}) {
        const std::string& prompt = messageTableFor(language).msgValuePrompt;
        const auto open = prompt.find('('), close = prompt.rfind(')');
        ASSERT_NE(open, std::string::npos) << prompt;
        ASSERT_NE(close, std::string::npos) << prompt;
        std::set<std::string> units;
        std::string unit;
        for (const char c : prompt.substr(open + 1, close - open - 1)) {
            if (c != '-') {
                unit += c;
                continue;
            }
            units.insert(unit);
            unit.clear();
        }
        units.insert(unit);
        for (const ElementKind& k : kElementKinds)
            EXPECT_TRUE(units.contains(std::string(k.unit)))
                << nameOf(k) << " unit " << k.unit << ": " << prompt;
    }
}

// The editor asks a kind's second value wherever it takes one and the speed factor and the loss only in
// the line dialog; a second value is exactly what MonteCarlo varies with the second tolerance. Every
// prompt has its text in both languages.
TEST(ElementKinds, FurtherValuesAgreeWithTheirPromptsAndTolerances) {
    for (const ElementKind& k : kElementKinds) {
        EXPECT_EQ(k.hasSecondValue(), k.secondTolerance != ToleranceSlot::none) << nameOf(k);
        EXPECT_NE(k.valueTolerance, ToleranceSlot::none) << nameOf(k);
        if (k.connections != ConnectionChoice::lineConnection) {
            EXPECT_FALSE(k.hasSpeedFactor()) << nameOf(k);
            EXPECT_FALSE(k.hasAttenuation()) << nameOf(k);
        }
        for (const MessageKey key : {k.secondPrompt, k.speedPrompt, k.lossPrompt}) {
            if (key == nullptr) continue;
            for (const Language language : {Language::english, Language::italian})
                EXPECT_FALSE((messageTableFor(language).*key).empty()) << nameOf(k);
        }
    }
}

// MonteCarlo asks each tolerance once; a slot left out would vary nothing, one asked twice would take
// the later answer.
TEST(ElementKinds, EveryToleranceIsAskedOnce) {
    std::set<ToleranceSlot> asked;
    for (const ToleranceQuestion& q : kToleranceQuestions) {
        EXPECT_NE(q.slot, ToleranceSlot::none);
        EXPECT_LT(static_cast<std::size_t>(q.slot), kToleranceSlotCount);
        EXPECT_TRUE(asked.insert(q.slot).second) << static_cast<int>(q.slot);
        for (const Language language : {Language::english, Language::italian})
            EXPECT_FALSE((messageTableFor(language).*q.label).empty()) << static_cast<int>(q.slot);
    }
    EXPECT_EQ(asked.size(), kToleranceSlotCount);
}

}  // namespace
}  // namespace vdx
