#pragma once
// A random ladder from the bytes of a fuzz input: every element kind with its connections, lossy L and
// C, lossy lines, measured blocks of a few points, now and then a kind code no design means.
#include <algorithm>
#include <memory>

#include "design/program_state.h"
#include "fuzz_input.h"
#include "rf/element_kinds.h"

namespace fuzz {

inline std::shared_ptr<const vdx::BlockData> randomBlock(Input& in) {
    auto block = std::make_shared<vdx::BlockData>();
    block->path = "b.s2p";
    block->referenceOhm = in.positive();
    double freq = 0;
    for (int n = in.below(3) + 1; n > 0; --n) {
        freq += in.positive();
        block->points.push_back({freq,
                                 {{in.value(), in.value()},
                                  {in.value(), in.value()},
                                  {in.value(), in.value()},
                                  {in.value(), in.value()}}});
    }
    return block;
}

inline vdx::Element randomElement(Input& in, bool blocks) {
    vdx::Element e;
    const int kinds = static_cast<int>(vdx::kElementKinds.size());
    const int pick = in.below(kinds + 2);
    if (pick < kinds) {
        const vdx::ElementKind& kind = vdx::kElementKinds[static_cast<std::size_t>(pick)];
        e.kind = kind.code;
        const std::string_view keys = vdx::connectionKeys(kind.connections);
        e.connection = keys[static_cast<std::size_t>(in.below(static_cast<int>(keys.size())))];
    } else if (pick == kinds && blocks) {
        e.kind = vdx::kKindBlock;
        e.connection = in.flag() ? vdx::kConnectionReversed : vdx::kConnectionBlank;
        e.block = randomBlock(in);
    } else {
        e.kind = in.byte();
        e.connection = in.byte();
    }
    e.value = in.value();
    e.ztx = in.value();
    e.speedFactor = in.flag() ? in.value() : 1.0;
    e.attenuation = in.flag() ? in.value() : 0.0;
    e.quality = in.flag() ? in.value() : 0.0;
    return e;
}

// Elements 1..elementCount of design; the rows beyond are left as a fresh design has them.
inline void randomLadder(Input& in, vdx::Design& design, bool blocks) {
    design.elementCount = in.below(vdx::kMaxElements + 1);
    std::fill(design.elementTable.begin(), design.elementTable.end(), vdx::Element{});
    for (int i = 1; i <= design.elementCount; ++i)
        design.elementTable[static_cast<std::size_t>(i)] = randomElement(in, blocks);
}

// The start of every mode (now and then one no design means), its entry and a table of a few rows;
// the stored start Γ is returned.
inline vdx::Gamma randomStart(Input& in, vdx::Design& design) {
    design.startImpedanceMode = in.below(8);
    vdx::StartEntry& e = design.startEntry;
    e.firstValue = in.value();
    e.secondValue = in.value();
    static constexpr char kUnits[] = {'X', 'B', 'C', 'L', 0};
    e.unitLetter = kUnits[in.below(5)];
    e.menuLetter = "CIAF"[in.below(4)];
    e.tableRows = in.below(4);
    double freq = 0;
    for (int i = 1; i <= e.tableRows; ++i) {
        freq += in.positive();
        e.table[static_cast<std::size_t>(i)] = {freq, in.value(), in.value()};
    }
    return in.flag() ? vdx::Gamma{in.value(), in.value()} : vdx::Gamma{in.below(3) - 1.0, 0.0};
}

inline void randomSettings(Input& in, vdx::Settings& settings) {
    settings.referenceImpedance = in.positive();
    settings.workingFrequency = in.positive();
    if (in.flag()) settings.lightSpeed = in.positive();
}

}  // namespace fuzz
