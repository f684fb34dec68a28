#pragma once
// The one record of all program state. Data only: routines live with their subsystems.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "design/design_history.h"
#include "design/extension_block.h"
#include "design/grid_picture.h"
#include "design/network_size.h"
#include "layout/constants.h"
#include "layout/panel_layout.h"
#include "platform/raster.h"
#include "rf/element.h"
#include "rf/ladder_memo.h"
#include "rf/readout_math.h"
#include "rf/start_entry.h"
#include "text/messages.h"

namespace vdx {

// The texts the element editor collects; ztx, speed and attenuation carry over between dialogs.
struct EditorTexts {
    std::string kindText, valueText, connectionText, ztxText, speedText, attenuationText;
};

inline constexpr int kMarkedPointPlaces = 5051;

// The complex calculator's terms, kept for the whole run and stored with a network.
struct CalculatorState {
    std::array<double, 2> first{};  // rectangular: re, im; polar: magnitude, angle in degrees
    std::array<double, 2> second{};
    int firstPolar = 0;  // 0 rectangular ("i"), 1 polar ("f")
    int secondPolar = 0;
    char operation = '+';            // '+', '-', '*', '/', 'E' (exp of the first term), 'L' (ln)
    std::array<double, 2> result{};  // re, im of the last result
    int selectedField = 0;           // 0..3
};

// The last construction circle: centre and radius in the reflection plane, and its dot count.
struct CircleRecord {
    Gamma centre;
    double radius = 0;
    int pointCount = 0;
};

// componentMode: what readout rows 4 and 7 show beside R and G ("O").
enum ComponentMode : int {
    kShowReactance = 0,    // X and B
    kShowCapacitance = 1,  // Cs and Cp
    kShowInductance = 2,   // Ls and Lp
};

// reflectionMode: what readout rows 8 and 9 show ("P").
enum ReflectionMode : int {
    kShowPolar = 0,      // |r| and phi
    kShowCartesian = 1,  // Re and Im of the reflection coefficient
    kShowDecibel = 2,    // dB and phi
};

// The configuration and the working conditions: defaults, then the configuration file; kept across a
// restart (Z0 and f0 are asked anew for every network).
struct Settings {
    double lightSpeed = 299.792;  // m*MHz
    double configuredPointsPerArc = 20;
    double pointsPerArc = 20;
    std::string filePrefix;
    char language = 0;  // 'I' or 'E' once chosen
    // Where the language chosen at start is kept for the next run; empty: nowhere (set from the
    // environment by the program's main, so that a test never touches a real home).
    std::string userSettingsFolder;
    int repeatRateAtStart = 32;
    int repeatRateAtExit = 32;
    std::array<int, 4> layerColours = {1, 2, 4, 56};
    int tuningStep = 100;  // units of 1/10000
    int savedTuningStep = 100;
    double workingFrequency = 1;    // MHz
    double referenceImpedance = 0;  // ohm, never 0 once asked
    // Display modes (kept across a restart).
    int componentMode = kShowReactance;
    int reflectionMode = kShowPolar;
    // Standard values for L and C: 0 off, else the E series 6, 12, 24, 48, 96 or 192 (rf/e_series).
    int standardSeries = 0;
    // Whether vdx.cfg named the series (its item 11): then it wins over the one kept for the user.
    bool standardSeriesConfigured = false;
};

// The design itself: the start and the elements, which of them autotune leaves alone, and what the
// design file's extension block holds (for the features that need more than its 127 lines).
struct Design {
    int elementCount = 0;
    int startImpedanceMode = kStartReflection;
    StartEntry startEntry;
    std::array<Element, kElementRows> elementTable{};
    std::array<int, kMaxElements + 1> autotuneExcluded{};
    int excludedCount = 0;
    Extensions extensions;
};

// What the engine computed and drew: node 0 is the start point, node i the output of element i; the
// arc store holds each element's points as drawn (row 0: the start point's pixel position).
struct EngineCache {
    // The range of elements last asked for, which a design file stores; the tuning keys leave the range
    // of the recomputation they make pending here. The engine itself takes its range as a parameter.
    int computeFrom = 0;
    int computeTo = 0;
    std::array<std::array<double, 3>, 21> gammaTable{};  // real, imaginary, drawn flag
    std::array<std::array<double, kArcStoreNumbers>, kElementRows> arcPointStore{};
    double drawnPointsPerArc = 20;
    Gamma outputGamma;
    double qPenalty = 0;
    double qWeight = 0;
    double endPointX = 0, endPointY = 0;
    int forceFullCompute = 0;  // 1 while an autotune cycle runs, whose computations take whole ladders
    // Lowest element changed by a tuning key and not recomputed since (0: none). Whatever range a
    // later caller asks for, the engine starts no later than this, so no node stays stale.
    int staleFrom = 0;
    int recomputePending = 0;
    // What the last walks of the ladder computed, which the next walk takes where it still holds.
    LadderMemo ladderMemo;
};

// The cursor, the selection and the readout of the point last computed for (its gamma is the current
// reflection coefficient).
struct PanelState {
    int elementSelected = 0;
    int selectedRow = kNoSelectionRow;
    int inputRightLimit = 79;
    bool tuningStepShown = false;  // row 24 shows the tuning step (the full program, not a bare one)
    bool loadRangeMarked = false;  // the "!" after f0: the start there is beyond the load's data
    double cursorX = kChartCentreX;
    double cursorY = kChartCentreY;
    int cursorMovedPending = 0;
    Readout readout;
    // A point typed with Ctrl-G (rf/typed_point.h: its kind as a number, its two values, the Z0 they
    // were typed at): while the cursor stays on its pixel and Z0 stays, the readout shows the typed
    // values exactly, not those of the pixel's centre.
    bool cursorTyped = false;
    double typedX = 0, typedY = 0;
    int typedKind = 0;
    double typedFirst = 0, typedSecond = 0, typedZ0 = 0;
};

// What "Y", the sweep and MonteCarlo mark, and the construction circle.
struct Marks {
    double markX = kChartCentreX;
    double markY = kChartCentreY;
    std::array<std::array<std::int16_t, 2>, kMarkedPointPlaces> markedPoints{};
    int markedCount = 0;
    // One bit per screen pixel: set where an odd number of marks ("Y", sweep, MonteCarlo, "^") lie,
    // so that a design brought back by undo can show them again. Cleared with the screen.
    std::array<std::uint64_t, kScreenWidth * kScreenHeight / 64> markParity{};
    int circleState = 0;
    CircleRecord circle;
    // Which grids the chart shows, Z, Y, R and Q, as the XOR toggles left them: none once the screen is
    // cleared, Z after a design is drawn. The screen's XOR parity alone shows or hides a layer; this
    // follows it, so that a design brought back by undo shows the layers as they were.
    std::array<bool, 4> layersShown{};
};

// MonteCarlo: the nominal elements saved around a run, and the one random generator, seeded once with a
// fixed seed so that a sequence of runs repeats after every start.
struct MonteCarloState {
    std::array<Element, kElementRows> monteCarloCopy{};
    std::uint64_t randomState = 0x2545F4914F6CDD1DULL;
    // The tolerances of the last run in percent, by tolerance slot: the defaults of the next run.
    std::array<double, 6> lastTolerancesPercent{};
    // The generator's state before and after the last F10 run on a design with a band requirement, for the
    // band view's curves of its trials; equal while there was none.
    std::uint64_t lastRunFrom = 0, lastRunTo = 0;
};

// Tables and images made at start.
struct Pictures {
    std::array<std::array<std::int16_t, 4>, 235> qArcTable{};
    GridLists gridLists{};
    std::array<int, 3> gridListLengths = kGridListLengths;
    Image labelZ, labelY, labelR, labelQ, labelQ05, labelQ1, labelQ2, labelQ5;
    Image dotColour2, cursorDot, endMarkerDot, markDot, startMarkerBox;
};

// Screen regions saved by commands that write over them.
struct ScreenSaves {
    int panelSaved = 0;
    Image elementBoxSave;
    std::array<Image, 3> chartStrips;
    Image panelBlock;
    // Rows 22-23 as they were before a node's loss readout went over them, and that readout as
    // shown, so that only the readout's own rows are given back.
    Image underLossRows, lossRows;
};

// The amplifier circles Ctrl-A drew over the chart: every pixel it toggled and with which colour bits,
// so that the next Ctrl-A takes exactly those off whatever changed in between, and the points keys 1,
// 2 and 3 put the cursor on (ΓMS, ΓML, Γopt; none where there is none).
struct AmplifierLayer {
    bool shown = false;
    std::vector<std::array<int, 3>> pixels;  // x, y, colour bits
    std::array<std::optional<Gamma>, 3> targets{};
    Image panelRows;  // rows 22 and 23 as they were, put back when the circles go
};

// The frequency markers Ctrl-K keeps shown: the pixels they toggled (chart viewport), which the engine
// takes off before it redraws the arcs and puts back where the design then puts them, and the list
// rows the panel shows them on (first..last, none when first is 0).
struct MarkerLayer {
    bool shown = false;
    std::vector<std::array<int, 2>> pixels;
    int listFirstRow = 0, listLastRow = 0;
};

// The file the design was last saved to or opened from, and whether it has changed since.
struct DesignFileState {
    std::string name;          // as the title shows it ("12.vdx", "amp.vdx"); "" for a design never saved
    std::string path;          // where a save without a prompt writes it; "" for none
    NetworkRecord baseline;    // the design as last saved or opened
    bool baselineSet = false;  // false: the next look at the design takes it as the baseline
    bool unsaved = false;      // the design differs from the baseline
    bool shown = false;        // the title and the panel show name and mark as they are now
};

// The one record of all program state, in named parts; a routine takes the narrowest part it needs.
struct ProgramState {
    Settings settings;
    Design design;
    EngineCache engine;
    PanelState panel;
    Marks marks;
    ScreenSaves saves;
    Pictures pictures;
    MessageTable messages;
    EditorTexts editorTexts;
    CalculatorState calculator;
    MonteCarloState monteCarlo;
    // The designs Ctrl-Z and Ctrl-Y step through.
    DesignHistory history;
    AmplifierLayer amplifier;
    DesignFileState designFile;
    MarkerLayer markers;
};

// The drawn flag of node i: for i >= 1 the arc of element i is on the chart, for 0 the start point is set
// and its marker shown.
inline bool nodeDrawn(const EngineCache& e, int i) {
    return e.gammaTable[static_cast<std::size_t>(i)][2] != 0;
}
inline void setNodeDrawn(EngineCache& e, int i, bool drawn) {
    e.gammaTable[static_cast<std::size_t>(i)][2] = drawn ? 1 : 0;
}

}  // namespace vdx
