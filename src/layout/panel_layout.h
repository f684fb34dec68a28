#pragma once
// Where things sit on the screen. Text rows and columns are 1-based, as printAt takes them; the panel
// is columns 60-80 right of the chart. Pixels are whole-screen pixels (8 x 14 per text cell).
// A place on the screen is named here once, so that moving it is one change.

namespace vdx {

// ---- Panel columns.

inline constexpr int kPanelColumn = 60;     // labels, values and prompts begin here
inline constexpr int kPanelTextWidth = 19;  // most panel texts fill columns 60-78
inline constexpr int kPanelRowWidth = 21;   // a whole panel row, columns 60-80

// ---- Rows 1-2: Z0 and f0.

inline constexpr int kReferenceRow = 1;           // "Z0=", later the value of Z0 from column 60
inline constexpr int kReferenceLabelColumn = 65;  // "Z0=" while it is typed
inline constexpr int kReferenceLabelWidth = 14;   // the cells blanked before "Z0="
inline constexpr int kFrequencyRow = 2;           // "f0(MHz)=", later the value of f0
// "!" after f0's "MHz" while f0 lies outside the frequencies of the load the start is read from: the
// start there is the load's end value, not a measured one.
inline constexpr int kLoadRangeMarkColumn = 77;

// ---- Rows 3-11: the readout of a point, each value after a 5-character label at column 60.

inline constexpr int kResistanceRow = 3;          // R
inline constexpr int kReactanceRow = 4;           // X, Cs or Ls by the component mode
inline constexpr int kImpedanceMagnitudeRow = 5;  // |z|
inline constexpr int kConductanceRow = 6;         // G
inline constexpr int kSusceptanceRow = 7;         // B, Cp or Lp by the component mode
inline constexpr int kReflectionRow = 8;          // |r|, Re r or dB by the reflection mode
inline constexpr int kPhaseRow = 9;               // phi, or Im r
inline constexpr int kQRow = 10;
inline constexpr int kSwrRow = 11;

// ---- Rows 12-21: the element list.

inline constexpr int kTableHeaderRow = 12;
// Element i (1..8) is listed on row i + 12.
inline constexpr int kListFirstRow = 13;
inline constexpr int kListLastRow = 20;
constexpr int listRow(int element) {
    return kListFirstRow - 1 + element;
}
// selectedRow when nothing is selected: the start/cursor row below the elements.
inline constexpr int kNoSelectionRow = 9;
inline constexpr int kStartListRow = 21;  // the start/cursor legend
static_assert(listRow(kNoSelectionRow) == kStartListRow);
inline constexpr int kListRowWidth = 13;     // kind, value and connection of a row, columns 60-72
inline constexpr int kKeyLabelColumn = 73;   // the pair of tuning keys of the row
inline constexpr int kExclusionColumn = 78;  // "X" when autotune leaves the element alone
inline constexpr int kSelectionColumn = 80;  // "*" on the selected row
// While Ctrl-K shows the frequency markers, the list rows below the last element list them, one a row
// over the row's cells and its key labels (columns 60-76).
inline constexpr int kMarkerRowWidth = 17;

// ---- Rows 22-25: prompts.

inline constexpr int kTitleRow = 22;       // the running command's title, or an auxiliary readout
inline constexpr int kEntryRow = 23;       // input label and field, or the confirmation mark
inline constexpr int kEscapeHintRow = 24;  // msgPressEscToQuit while a long operation runs
// The tuning step in force, "step 1 %", on row 24 whenever no hint is shown there.
inline constexpr int kTuningStepRow = 24;
inline constexpr int kTuningStepColumn = 60;
inline constexpr int kTuningStepWidth = 11;  // "step 0.1 %", "passo 10 %" and a blank
// The design's file name (without ".vdx") right of the step, "*" before it while there are unsaved
// changes; a longer name is cut, its last cell "~".
inline constexpr int kDesignNameRow = 24;
inline constexpr int kDesignNameColumn = 71;
inline constexpr int kDesignNameWidth = 10;
static_assert(kTuningStepColumn + kTuningStepWidth == kDesignNameColumn);
static_assert(kDesignNameColumn + kDesignNameWidth - 1 == 80, "the name ends at the screen's edge");
// Why a file was refused, across the chart's bottom text row inside the frame (columns 2-58), where
// there is room for a whole reason.
inline constexpr int kRefusalRow = 24;
inline constexpr int kRefusalFirstColumn = 2;
inline constexpr int kRefusalLastColumn = 58;
inline constexpr int kStatusRow = 25;  // status cell at column 60, key reminder from 61
inline constexpr int kStatusColumn = 60;
inline constexpr int kKeyReminderColumn = 61;

// Input fields right after a prompt label of 2, 3, 4 or 8 characters at column 60 ("N=", "±%=",
// "|r|=", "f0(MHz)="); "Z0=" at column 65 also ends at 67.
inline constexpr int kFieldAfter2Column = 62;
inline constexpr int kFieldAfter3Column = 63;
inline constexpr int kFieldAfter4Column = 64;
inline constexpr int kFieldAfter8Column = 68;
inline constexpr int kFieldAfter5Column = 65;
// The element editor's row-23 prompts begin behind a blank at 62; the field follows at 63.
inline constexpr int kEditorPromptColumn = 62;
inline constexpr int kEditorFieldColumn = 63;
// Where the editor echoes a key, right of the prompt that asked for it.
inline constexpr int kConnectionKeyColumn = 77;      // after "Conn. (Ser.-Para)"
inline constexpr int kLineConnectionKeyColumn = 78;  // in "Conn.(0 1 2 3 4)  "
inline constexpr int kKindKeyColumn = 80;            // after "Comp.type(Z-L-C-T-M)"
// The impedance file prompt: "File=" at 61, its number at 67.
inline constexpr int kFileLabelColumn = 61;
inline constexpr int kFileFieldColumn = 67;
// Counters on row 23: the sweep's marked points after "     K="; MonteCarlo's trial after "N=" and
// its marked points after "K=" in "N=       K=".
inline constexpr int kSweepMarkedColumn = 67;
inline constexpr int kMonteCarloTrialColumn = 62;
inline constexpr int kMonteCarloMarkedColumn = 71;
// A MonteCarlo tolerance prompt's last value, "(5)", at the right of row 23; its field stops before.
inline constexpr int kToleranceDefaultColumn = 74;

// The loss readout of a selected node (F6) over the start values, and in the band view on rows 24-25.
inline constexpr int kLossRow = 22;      // the dissipative loss from the node down to the load
inline constexpr int kMismatchRow = 23;  // the mismatch loss at the node
inline constexpr int kBandLossRow = 24, kBandMismatchRow = 25;
// Those two rows as pixels, columns 60-80, which the band view saves and puts back.
inline constexpr int kBandLossBlockTop = 322, kBandLossBlockBottom = 349;
// A lossy L or C (finite Q) is marked "q" in its list row, between the key labels and "X".
inline constexpr int kLossyMarkColumn = 77;
// The list of design files Ctrl-R shows over the chart, above its "N=": a heading, then a row per
// file with its mark column.
inline constexpr int kDesignListHeadingRow = 2;
inline constexpr int kDesignListFirstRow = 4, kDesignListLastRow = 21;
inline constexpr int kDesignListMarkColumn = 2, kDesignListColumn = 4, kDesignListLastColumn = 58;

// ---- Panel rows 22-23 as pixels.

// The block saved around a command that writes into the prompt rows (columns 60-80 and one pixel
// row more).
inline constexpr int kPanelBlockLeft = 472, kPanelBlockTop = 294, kPanelBlockRight = 639,
                     kPanelBlockBottom = 322;
// Row 23 alone, columns 60-80.
inline constexpr int kEntryRowTop = 308, kEntryRowBottom = 321;

// ---- Labels of the chart layers, top-left pixel of each label sprite.

struct PixelPlace {
    int x, y;
};
inline constexpr PixelPlace kLabelZPlace{398, 18};
inline constexpr PixelPlace kLabelYPlace{398, 28};
inline constexpr PixelPlace kLabelRPlace{408, 28};
inline constexpr PixelPlace kLabelQPlace{408, 18};
// The figures of the constant-Q arcs, beside the arcs.
inline constexpr PixelPlace kLabelQ05Place{240, 120};
inline constexpr PixelPlace kLabelQ1Place{248, 90};
inline constexpr PixelPlace kLabelQ2Place{248, 55};
inline constexpr PixelPlace kLabelQ5Place{248, 20};
// Their texts: the layer names and the Q figures, each as its sprite holds it.
inline constexpr const char* kLabelZText = "Z";
inline constexpr const char* kLabelYText = "Y";
inline constexpr const char* kLabelRText = "R";
inline constexpr const char* kLabelQText = "Q";
inline constexpr const char* kLabelQ05Text = ".5";
inline constexpr const char* kLabelQ1Text = "1 ";
inline constexpr const char* kLabelQ2Text = "2 ";
inline constexpr const char* kLabelQ5Text = "5 ";

// ---- Other screens.

// The labels are printed in the top-left cell and captured from there.
inline constexpr int kLabelPrintRow = 1, kLabelPrintColumn = 1;
// The language question.
inline constexpr int kLanguageTitleRow = 1, kLanguageTitleColumn = 21;
inline constexpr int kLanguageQuestionRow = 15, kLanguageQuestionColumn = 14;
// The product name printed while the screen mode is set up, before the first clear.
inline constexpr int kStartTitleRow = 2, kStartTitleColumn = 22;
// Below the help page: "please wait", "press a key to continue" and "press a key to exit".
inline constexpr int kHelpFootRow = 24;
inline constexpr int kWaitColumn = 2;
inline constexpr int kExitHintColumn = 15;
// Right of "press a key to exit": the key that turns to the second page.
inline constexpr int kMorePagesHintColumn = 43;
// The second help page: its lines from row 4, column 2, none past column 58 (inside the frame).
inline constexpr int kSecondPageFirstRow = 4, kSecondPageLastRow = 23;
inline constexpr int kSecondPageColumn = 2, kSecondPageWidth = 57;
// The element parameter box ("W") over the bottom of the chart: headings on row 22, values on 23.
inline constexpr int kParameterHeadRow = 22, kParameterValueRow = 23;
inline constexpr int kParameterKindColumn = 2, kParameterValueColumn = 5, kParameterLossColumn = 16,
                     kParameterSpeedColumn = 27, kParameterZtxColumn = 38;
// The numbers under the five line connections drawn over the chart.
inline constexpr int kConnectionLegendRow = 16, kConnectionLegendColumn = 7;

// ---- Colours.

inline constexpr int kTextColour = 15;    // ordinary text
inline constexpr int kHeaderColour = 14;  // table header, start/cursor legend, key reminder
inline constexpr int kFrameColour = 14;   // frames of the chart, boxes and pictures
inline constexpr int kNoticeColour = 12;  // notices, autotune exclusion marks
// The two colours a blinking mark alternates between.
inline constexpr int kBlinkRedColour = 12, kBlinkYellowColour = 14;
// The layer labels, each in the colour plane of its layer.
inline constexpr int kLabelZColour = 1, kLabelYColour = 2, kLabelRColour = 4, kLabelQColour = 8;
// The one-pixel sprites and the start-marker box, XOR-put on the chart in these colours.
inline constexpr int kCursorColour = 15, kMarkColour = 10, kEndMarkerColour = 14, kCircleDotColour = 2;
inline constexpr int kStartMarkerColour = 12;

}  // namespace vdx
