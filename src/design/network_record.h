#pragma once
// One design as the network file holds it; also what the undo history keeps.
#include <array>
#include <string>

#include "design/extension_block.h"
#include "design/network_size.h"
#include "rf/element.h"

namespace vdx {

// The values of a file, line by line, as the file holds them (codes and flags as numbers, letters as
// texts), and the extension block after them. Lines 15 and 16 are the start quantities as they were
// shown, which the panel shows again.
struct NetworkRecord {
    double workingFrequency = 0;                                  // 2, MHz
    double referenceImpedance = 0;                                // 3, ohm
    double elementCount = 0;                                      // 4
    double startImpedanceMode = 0;                                // 5
    double computeFrom = 0;                                       // 6
    double computeTo = 0;                                         // 7
    double elementSelected = 0;                                   // 8
    std::string unitLetter;                                       // 9: "X", "C", "L", "B" or empty
    double secondValue = 0;                                       // 10, as entered
    double firstValue = 0;                                        // 11, as entered
    double polarMagnitude = 0;                                    // 12
    double polarAngleDeg = 0;                                     // 13
    std::string menuLetter;                                       // 14: "C", "I", "A", "F" or empty
    double shownSecond = 0;                                       // 15
    double shownFirst = 0;                                        // 16
    double startRe = 0, startIm = 0, startSet = 0;                // 17-19
    double startX = 0, startY = 0;                                // 20-21, chart pixels
    std::array<double, 2> calculatorFirst{};                      // 22-23
    std::array<double, 2> calculatorSecond{};                     // 24-25
    double calculatorSecondPolar = 0;                             // 26
    double calculatorFirstPolar = 0;                              // 27
    std::string calculatorOperation;                              // 28
    std::array<std::array<double, 3>, kElementRows> secondary{};  // 29-61: ztx, speed, attenuation
    std::array<std::array<double, 6>, kElementRows> main{};       // 62-127: kind, value, connection, 3 more
    Extensions extensions;                                        // 128 on: "[extensions]", key=value
};

}  // namespace vdx
