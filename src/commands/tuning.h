#pragma once
// Live tuning from the keyboard: every key rescales one number by the tuning step and leaves the
// recomputation to the main loop, which runs it once the keyboard falls idle.
#include <array>
#include <string_view>

#include "program/program.h"

namespace vdx {

// Element i (1..8): value times 1 + s/10000 or 1 - s/10000; with standard values on, an L or C goes
// to the next or previous value of the series instead. Element 0 is the working frequency,
// stepped by s/100 MHz ("+" and "-"). An element beyond the network does nothing.
void tuneValueUp(Program& p, int i);
void tuneValueDown(Program& p, int i);
// The second parameter (X of a Z element, Zt of a line) of element i (1..8), shown in its list row.
void tuneZtxUp(Program& p, int i);
void tuneZtxDown(Program& p, int i);

// F7: the step cycles 1 % -> 0.1 % -> 10 % -> 1 %; it becomes the step autotune returns to.
void changeTuningStep(Program& p);
// "/": the selected element is left alone by autotune, or taken back.
void toggleAutotuneExclusion(Program& p);

// One command per tuning key, for the key table.
template <int kElement>
void tuneValueUpKey(Program& p) {
    tuneValueUp(p, kElement);
}
template <int kElement>
void tuneValueDownKey(Program& p) {
    tuneValueDown(p, kElement);
}
template <int kElement>
void tuneZtxUpKey(Program& p) {
    tuneZtxUp(p, kElement);
}
template <int kElement>
void tuneZtxDownKey(Program& p) {
    tuneZtxDown(p, kElement);
}

using TuningCommand = void (*)(Program&);

struct TuningKey {
    std::string_view key;
    TuningCommand command;
};

// The 32 element keys: for element n, value up, value down, ztx up, ztx down.
inline constexpr std::array<TuningKey, 32> kTuningKeys = {{
    {"A", tuneValueUpKey<1>}, {"Z", tuneValueDownKey<1>}, {"a", tuneZtxUpKey<1>}, {"z", tuneZtxDownKey<1>},
    {"S", tuneValueUpKey<2>}, {"X", tuneValueDownKey<2>}, {"s", tuneZtxUpKey<2>}, {"x", tuneZtxDownKey<2>},
    {"D", tuneValueUpKey<3>}, {"C", tuneValueDownKey<3>}, {"d", tuneZtxUpKey<3>}, {"c", tuneZtxDownKey<3>},
    {"F", tuneValueUpKey<4>}, {"V", tuneValueDownKey<4>}, {"f", tuneZtxUpKey<4>}, {"v", tuneZtxDownKey<4>},
    {"G", tuneValueUpKey<5>}, {"B", tuneValueDownKey<5>}, {"g", tuneZtxUpKey<5>}, {"b", tuneZtxDownKey<5>},
    {"H", tuneValueUpKey<6>}, {"N", tuneValueDownKey<6>}, {"h", tuneZtxUpKey<6>}, {"n", tuneZtxDownKey<6>},
    {"J", tuneValueUpKey<7>}, {"M", tuneValueDownKey<7>}, {"j", tuneZtxUpKey<7>}, {"m", tuneZtxDownKey<7>},
    {"K", tuneValueUpKey<8>}, {",", tuneValueDownKey<8>}, {"k", tuneZtxUpKey<8>}, {";", tuneZtxDownKey<8>},
}};

// The command of a tuning key, or nullptr.
constexpr TuningCommand tuningKeyCommand(std::string_view key) {
    for (const TuningKey& binding : kTuningKeys)
        if (binding.key == key) return binding.command;
    return nullptr;
}

}  // namespace vdx
