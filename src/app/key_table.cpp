#include "app/key_table.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "commands/amplifier_circles.h"
#include "commands/autotune.h"
#include "commands/band_optimise_command.h"
#include "commands/band_requirement_command.h"
#include "commands/band_view.h"
#include "commands/calculator.h"
#include "commands/circles.h"
#include "commands/design_commands.h"
#include "commands/desktop_commands.h"
#include "commands/display_modes.h"
#include "commands/element_editor.h"
#include "commands/element_quality.h"
#include "commands/export_command.h"
#include "commands/frequency.h"
#include "commands/frequency_markers_command.h"
#include "commands/help.h"
#include "commands/layers.h"
#include "commands/match_command.h"
#include "commands/montecarlo.h"
#include "commands/network_commands.h"
#include "commands/quit_question.h"
#include "commands/schematic.h"
#include "commands/standard_series.h"
#include "commands/start_impedance.h"
#include "commands/tuning.h"
#include "commands/typed_cursor.h"
#include "commands/yield_view.h"
#include "layout/panel_layout.h"
#include "output/hardcopy.h"
#include "panel/cursor_readout.h"
#include "platform/keys.h"

namespace vdx {
namespace {

// The command of one arrow key: move with that arrow's scan code.
template <void (*kMove)(Program&, int), int kArrow>
void arrowCommand(Program& p) {
    kMove(p, kArrow);
}
void chartClick(Program& p, const InputEvent& event) {
    moveCursorToClick(p, event.click.xPx, event.click.yPx);
}
void panelClick(Program& p, const InputEvent& event) {
    clickElementList(p, event.click.xPx, event.click.yPx);
}
void wheelTurn(Program& p, const InputEvent& event) {
    wheelTune(p, event.wheel.notches, event.wheel.shift);
}

// The help lines, in English as --help shows them.
constexpr KeyHelp kArrowsHelp{"arrows", "move the cursor one pixel; the panel shows the point under it"};
constexpr KeyHelp kLayersHelp{"F1, F2, F3, F4",
                              "impedance, admittance and polar grids, constant-Q arcs on or off"};
constexpr KeyHelp kF5Help{"F5", "enter the working frequency f0"};
constexpr KeyHelp kF6Help{"F6", "select the next element and show the impedance at its output"};
constexpr KeyHelp kF7Help{"F7", "change the tuning step (1 %, 0.1 %, 10 %)"};
constexpr KeyHelp kF8Help{"F8",
                          "add an element (Z, L, C, line T, transformer M) or rewrite the selected one"};
constexpr KeyHelp kF9Help{"F9", "set the start impedance at the cursor"};
constexpr KeyHelp kF10Help{"F10", "MonteCarlo over the component tolerances; marks every output point"};
constexpr KeyHelp kMarksHelp{"^", "hide or show the marks of the sweep and MonteCarlo"};
constexpr KeyHelp kModesHelp{"P, O", "cycle the reflection and the component display mode"};
constexpr KeyHelp kCircleHelp{"T", "construction circle: its centre, then a point on it"};
constexpr KeyHelp kUncircleHelp{"t", "remove the last circle"};
constexpr KeyHelp kStartHelp{"I", "type the start impedance, or read it from an impedance table"};
constexpr KeyHelp kHardcopyHelp{"W", "hardcopy of the screen for an Epson or HP printer"};
constexpr KeyHelp kSchematicHelp{"=", "schematic of the network"};
constexpr KeyHelp kMarkHelp{"Y", "mark a point"};
constexpr KeyHelp kCalculatorHelp{"$", "complex-number calculator"};
constexpr KeyHelp kAutotuneHelp{"#", "autotune: move the network's output onto the cursor"};
constexpr KeyHelp kSweepHelp{"!", "sweep a band and mark the locus of the output (Esc stops it)"};
constexpr KeyHelp kStepHelp{"+, -", "step the working frequency up, down"};
constexpr KeyHelp kParametersHelp{"U", "show the parameters of the selected element"};
constexpr KeyHelp kExcludeHelp{"/", "leave the selected element out of autotune, or take it back"};
constexpr KeyHelp kPointsHelp{"Ctrl-P", "set the number of points per arc"};
constexpr KeyHelp kFilesHelp{"Ctrl-S, Ctrl-R", "save, load the design as N.vdx"};
// In the order of each element's four keys in kTuningKeys.
constexpr std::array<KeyHelp, 4> kTuningHelp = {{
    {"A S D F G H J K", "tune element 1 to 8 up by the tuning step"},
    {"Z X C V B N M ,", "tune element 1 to 8 down by the tuning step"},
    {"a s d f g h j k", "tune the reactance or line impedance of element 1 to 8 up"},
    {"z x c v b n m ;", "tune the reactance or line impedance of element 1 to 8 down"},
}};
constexpr KeyHelp kEndHelp{"q, r", "quit; start a new network (each after a confirmation)"};
constexpr KeyHelp kHelpHelp{"?", "show the help page", "mostra la pagina di aiuto"};
constexpr KeyHelp kBandHelp{
    "R", "band view: return loss and SWR of the output across a band; C: F10 trials",
    "vista di banda: perdita di ritorno e ROS all'uscita lungo una banda; C: prove F10"};
constexpr KeyHelp kMatchHelp{"L",
                             "match: every L, Pi, T, stub and quarter-wave network from the ladder's\n"
                             "output to the centre or the cursor; Enter appends the one selected\n"
                             "(R: replaces the ladder from the selected element)",
                             "adattamento: ogni rete L, Pi, T, a stub e a quarto d'onda dall'uscita della "
                             "rete al centro o al cursore; Enter accoda quella scelta (R: rimpiazza la rete "
                             "dall'elemento selezionato)"};
constexpr KeyHelp kDelHelp{"Del", "delete the selected element (F6 selects)",
                           "cancella l'elemento selezionato (F6 seleziona)"};
constexpr KeyHelp kAmplifierHelp{"Ctrl-A", "amplifier circles of the selected block",
                                 "cerchi dell'amplificatore del blocco selezionato"};
constexpr KeyHelp kOptimumHelp{"1, 2, 3", "with them: cursor to GMS, GML, Gopt",
                               "con i cerchi: cursore su GMS, GML, Gopt"};
constexpr KeyHelp kUndoHelp{"Ctrl-Z, Ctrl-Y", "undo, redo a change of the design (up to 100 steps)",
                            "annulla, ripete una modifica della rete (fino a 100 passi)"};
constexpr KeyHelp kCtrlArrowsHelp{"Ctrl+arrows", "move the cursor 8 pixels", "sposta il cursore di 8 pixel"};
constexpr KeyHelp kF11Help{"F11", "full screen on or off (as Alt-Enter)",
                           "attiva o disattiva lo schermo intero (come Alt-Enter)"};
constexpr KeyHelp kF12Help{"F12", "save the screen as vdx-shot-NNN.png in the current folder",
                           "salva lo schermo come vdx-shot-NNN.png nella cartella corrente"};
constexpr KeyHelp kSeriesHelp{"E, e", "E: E series of L and C; e: snap all to it",
                              "E: serie E di L e C; e: porta tutti i valori alla serie"};
constexpr KeyHelp kExportHelp{"Ctrl-E", "export the design as .s1p, .csv, .s2p, .cir (ngspice) or .svg",
                              "esporta la rete come .s1p, .csv, .s2p, .cir (ngspice) o .svg"};
constexpr KeyHelp kQualityHelp{"Q", "Q of the selected L or C (0 = ideal)",
                               "Q dell'L o del C selezionato (0 = ideale)"};
constexpr KeyHelp kBandRequirementHelp{"Ctrl-B, Ctrl-O", "band requirement: f1, f2, SWR max; optimise to it",
                                       "requisito di banda: f1, f2, ROS max; ottimizza su di esso"};
constexpr KeyHelp kMarkersHelp{"Ctrl-K, Ctrl-F", "frequency markers on the arcs, on/off; their MHz",
                               "marcatori di frequenza sugli archi, acceso/spento; i loro MHz"};
constexpr KeyHelp kMouseHelp{
    "mouse",
    "left click on the chart: cursor there; on an element's row: select it;\n"
    "wheel: tune the selected element (with Shift: its second value)",
    "clic sinistro sulla carta: vi porta il cursore; sulla riga di un elemento: lo "
    "seleziona; rotella: regola l'elemento selezionato (con Shift: il secondo valore)"};
constexpr KeyHelp kTypedCursorHelp{"Ctrl-G", "cursor at a typed point, shown exactly",
                                   "cursore in un punto digitato, mostrato esatto"};
constexpr KeyHelp kCloseHelp{"close, Alt-F4", "quit, asking to save unsaved changes",
                             "esce, chiedendo di salvare le modifiche non salvate"};

// Row makers, so that each row reads as key, help, command.
constexpr KeyRow rowOf(KeyKind kind, int code, std::string_view name, const KeyHelp& help, unsigned flags) {
    KeyRow row;
    row.kind = kind;
    row.code = code;
    row.name = name;
    row.help = &help;
    row.flags = flags;
    return row;
}
constexpr KeyRow printable(std::string_view key, const KeyHelp& help, KeyCommand command,
                           unsigned flags = kOnHelpPage, int tunes = kNotTuning) {
    KeyRow row = rowOf(KeyKind::character, static_cast<unsigned char>(key[0]), key, help, flags);
    row.command = command;
    row.tunes = tunes;
    return row;
}
constexpr KeyRow confirmedKey(std::string_view key, const KeyHelp& help, ConfirmedCommand command,
                              CommandResult onConfirm) {
    KeyRow row = rowOf(KeyKind::character, static_cast<unsigned char>(key[0]), key, help, kOnHelpPage);
    row.confirmed = command;
    row.onConfirm = onConfirm;
    return row;
}
constexpr KeyRow ctrlLetter(std::string_view name, char letter, const KeyHelp& help, KeyCommand command,
                            unsigned flags = kOnHelpPage) {
    KeyRow row = rowOf(KeyKind::character, letter - 'A' + 1, name, help, flags);
    row.command = command;
    return row;
}
constexpr KeyRow namedKey(std::string_view name, int scan, const KeyHelp& help, KeyCommand command,
                          unsigned flags = kPlain) {
    KeyRow row = rowOf(KeyKind::extended, scan, name, help, flags);
    row.command = command;
    return row;
}
template <int kArrow>
constexpr KeyRow arrow() {
    return namedKey("arrows", kArrow, kArrowsHelp, arrowCommand<moveCursor, kArrow>,
                    kMovesCursor | kOnHelpPage);
}
template <int kCtrlArrow, int kArrow>
constexpr KeyRow ctrlArrow() {
    return namedKey("Ctrl+arrows", kCtrlArrow, kCtrlArrowsHelp, arrowCommand<moveCursorFar, kArrow>,
                    kMovesCursor);
}
constexpr KeyRow fKey(int n, std::string_view name, const KeyHelp& help, FunctionKeyHandler handler) {
    KeyRow row = rowOf(KeyKind::functionKey, n, name, help, kOnHelpPage);
    row.command = handler;
    return row;
}
constexpr KeyRow mouse(KeyKind kind, EventCommand command, unsigned flags = kPlain, int tunes = kNotTuning) {
    KeyRow row = rowOf(kind, 0, "mouse", kMouseHelp, flags);
    row.onEvent = command;
    row.tunes = tunes;
    return row;
}

// The window's close button and Alt-F4, which reach the table only while there are unsaved changes.
constexpr KeyRow closeKey() {
    KeyRow row = rowOf(KeyKind::extended, kScanCloseWindow, "close", kCloseHelp, kPlain);
    row.confirmed = closeWindowCommand;
    row.onConfirm = CommandResult::quit;
    return row;
}

// The help page's keys up to its tuning keys.
constexpr std::array kHelpPageKeys = {
    arrow<kScanUp>(),
    arrow<kScanDown>(),
    arrow<kScanLeft>(),
    arrow<kScanRight>(),
    fKey(1, "F1", kLayersHelp, toggleLayerZ),
    fKey(2, "F2", kLayersHelp, toggleLayerY),
    fKey(3, "F3", kLayersHelp, toggleLayerR),
    fKey(4, "F4", kLayersHelp, toggleLayerQ),
    fKey(5, "F5", kF5Help, enterWorkingFrequency),
    fKey(6, "F6", kF6Help, selectNextElement),
    fKey(7, "F7", kF7Help, changeTuningStep),
    fKey(8, "F8", kF8Help, editElement),
    fKey(9, "F9", kF9Help, setStartFromCursor),
    fKey(10, "F10", kF10Help, monteCarloWithYield),
    printable("^", kMarksHelp, toggleMarks),
    printable("P", kModesHelp, cycleReflectionMode),
    printable("O", kModesHelp, cycleComponentMode),
    printable("T", kCircleHelp, circlePoint),
    printable("t", kUncircleHelp, redrawLastCircle),
    printable("I", kStartHelp, enterStartImpedance),
    printable("W", kHardcopyHelp, hardcopyCommand),
    printable("=", kSchematicHelp, schematicCommand),
    printable("Y", kMarkHelp, markPoint),
    printable("$", kCalculatorHelp, calculatorCommand, kDispatchAfter | kOnHelpPage),
    printable("#", kAutotuneHelp, autotune),
    printable("!", kSweepHelp, frequencySweep),
    printable("+", kStepHelp, stepFrequencyUp, kRecomputesItself | kOnHelpPage, 0),
    printable("-", kStepHelp, stepFrequencyDown, kRecomputesItself | kOnHelpPage, 0),
    printable("U", kParametersHelp, showElementParameters),
    printable("/", kExcludeHelp, toggleAutotuneExclusion),
    ctrlLetter("Ctrl-P", 'P', kPointsHelp, setPointsPerArc),
    ctrlLetter("Ctrl-S", 'S', kFilesHelp, saveNetwork),
    ctrlLetter("Ctrl-R", 'R', kFilesHelp, loadNetwork),
};

// The rest: the help page's last row, then the keys it does not show.
constexpr std::array kLaterKeys = {
    confirmedKey("q", kEndHelp, quitWithQuestion, CommandResult::quit),
    confirmedKey("r", kEndHelp, restartWithQuestion, CommandResult::restart),
    printable("?", kHelpHelp, helpPagesCommand, kGoesOnToRecompute),
    printable("R", kBandHelp, bandViewCommand, kPlain),
    printable("L", kMatchHelp, matchCommand, kPlain),
    namedKey("Del", kScanDel, kDelHelp, deleteSelectedElement),
    ctrlLetter("Ctrl-Z", 'Z', kUndoHelp, undoCommand, kPlain),
    ctrlLetter("Ctrl-Y", 'Y', kUndoHelp, redoCommand, kPlain),
    ctrlLetter("Ctrl-A", 'A', kAmplifierHelp, amplifierCirclesCommand, kPlain),
    printable("1", kOptimumHelp, cursorToSimultaneousSource, kPlain),
    printable("2", kOptimumHelp, cursorToSimultaneousLoad, kPlain),
    printable("3", kOptimumHelp, cursorToNoiseOptimum, kPlain),
    ctrlArrow<kScanCtrlUp, kScanUp>(),
    ctrlArrow<kScanCtrlDown, kScanDown>(),
    ctrlArrow<kScanCtrlLeft, kScanLeft>(),
    ctrlArrow<kScanCtrlRight, kScanRight>(),
    namedKey("F11", kScanF11, kF11Help, nullptr, kWindowKey),
    namedKey("F12", kScanF12, kF12Help, savePictureCommand),
    ctrlLetter("Ctrl-E", 'E', kExportHelp, exportCommand, kPlain),
    mouse(KeyKind::clickOnChart, chartClick, kMovesCursor),
    mouse(KeyKind::clickElsewhere, panelClick),
    mouse(KeyKind::wheel, wheelTurn, kPlain, kTunesSelectedElement),
    printable("E", kSeriesHelp, chooseStandardSeries, kPlain),
    printable("e", kSeriesHelp, snapAllToStandardCommand, kPlain),
    printable("Q", kQualityHelp, setElementQuality, kPlain),
    closeKey(),
    ctrlLetter("Ctrl-G", 'G', kTypedCursorHelp, typedCursorCommand, kPlain),
    ctrlLetter("Ctrl-B", 'B', kBandRequirementHelp, bandRequirementCommand, kPlain),
    ctrlLetter("Ctrl-O", 'O', kBandRequirementHelp, bandOptimiseCommand, kPlain),
    ctrlLetter("Ctrl-K", 'K', kMarkersHelp, frequencyMarkersCommand, kPlain),
    ctrlLetter("Ctrl-F", 'F', kMarkersHelp, markerFrequenciesCommand, kPlain),
};

constexpr auto kKeyTable = [] {
    std::array<KeyRow, kHelpPageKeys.size() + kTuningKeys.size() + kLaterKeys.size()> table{};
    std::size_t n = 0;
    for (const KeyRow& row : kHelpPageKeys) table[n++] = row;
    for (std::size_t k = 0; k < kTuningKeys.size(); ++k) {
        const TuningKey& tuning = kTuningKeys[k];
        table[n++] = printable(tuning.key, kTuningHelp[k % 4], tuning.command, kOnHelpPage,
                               static_cast<int>(k / 4) + 1);
    }
    for (const KeyRow& row : kLaterKeys) table[n++] = row;
    return table;
}();

// No input reaches two rows: checked as the table is compiled.
constexpr bool inputsAreApart() {
    for (std::size_t i = 0; i < kKeyTable.size(); ++i)
        for (std::size_t j = i + 1; j < kKeyTable.size(); ++j)
            if (kKeyTable[j].kind == kKeyTable[i].kind && kKeyTable[j].code == kKeyTable[i].code)
                return false;
    return true;
}
static_assert(inputsAreApart(), "no input reaches two rows");

constexpr std::array<FunctionKeyHandler, 11> kFunctionKeyHandlers = [] {
    std::array<FunctionKeyHandler, 11> handlers{};
    for (const KeyRow& row : kKeyTable)
        if (row.kind == KeyKind::functionKey) handlers[static_cast<std::size_t>(row.code)] = row.command;
    return handlers;
}();

}  // namespace

// Each row runs one thing (a window key nothing) and has its help line and name; every one of F1..F10
// has a row. Checked by the key table's test: GCC does not always take a function's address as a
// constant where a static_assert would need it.
bool keyTableIsSound() {
    for (const KeyRow& row : kKeyTable) {
        const int commands = (row.command ? 1 : 0) + (row.onEvent ? 1 : 0) + (row.confirmed ? 1 : 0);
        if (commands != ((row.flags & kWindowKey) ? 0 : 1) || !row.help || row.name.empty()) return false;
    }
    return std::count(kFunctionKeyHandlers.begin() + 1, kFunctionKeyHandlers.end(), nullptr) == 0;
}

namespace {

// The row kind and code an input answers to; false when no row can.
bool kindAndCodeOf(const InputEvent& event, KeyKind& kind, int& code) {
    code = 0;
    switch (event.kind) {
        case InputEvent::Kind::none:
            return false;
        case InputEvent::Kind::key:
            if (event.key.size() == 1) {
                kind = KeyKind::character;
                code = static_cast<unsigned char>(event.key[0]);
                return true;
            }
            kind = KeyKind::extended;
            code = scanCodeOf(event.key);
            return code != 0;
        case InputEvent::Kind::click:
            kind = insideChartOnScreen(event.click.xPx, event.click.yPx) ? KeyKind::clickOnChart
                                                                         : KeyKind::clickElsewhere;
            return true;
        case InputEvent::Kind::wheel:
            kind = KeyKind::wheel;
            return true;
    }
    return false;
}

constexpr std::size_t kHelpLabelWidth = 21;
constexpr std::string_view kHelpIndent = "  ";

void appendHelpLine(std::string& text, const KeyHelp& help) {
    text += kHelpIndent;
    text += help.label;
    text.append(help.label.size() < kHelpLabelWidth ? kHelpLabelWidth - help.label.size() : 1, ' ');
    for (const char c : help.text) {
        text += c;
        if (c == '\n') text.append(kHelpIndent.size() + kHelpLabelWidth, ' ');
    }
    text += '\n';
}

// The help lines of the rows on one page or not, each KeyHelp once, in the table's order.
std::vector<const KeyHelp*> helpOf(bool onHelpPage) {
    std::vector<const KeyHelp*> shown;
    for (const KeyRow& row : kKeyTable)
        if (((row.flags & kOnHelpPage) != 0) == onHelpPage &&
            std::find(shown.begin(), shown.end(), row.help) == shown.end())
            shown.push_back(row.help);
    return shown;
}

// The words of a text, its line breaks taken as spaces, on lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (!word.empty()) {
            if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) lines.emplace_back();
            if (!lines.back().empty()) lines.back() += ' ';
            lines.back() += word;
        }
        at = end + 1;
    }
    return lines;
}

}  // namespace

std::span<const KeyRow> keyTable() {
    return kKeyTable;
}

const KeyRow* findKeyRow(const InputEvent& event) {
    KeyKind kind = KeyKind::character;
    int code = 0;
    if (!kindAndCodeOf(event, kind, code)) return nullptr;
    for (const KeyRow& row : kKeyTable)
        if (row.kind == kind && row.code == code) return &row;
    return nullptr;
}

const std::array<FunctionKeyHandler, 11>& functionKeyHandlers() {
    return kFunctionKeyHandlers;
}

std::string keyHelpText() {
    std::string text;
    for (const bool onHelpPage : {true, false}) {
        text += onHelpPage ? "Keys of the help page (?):\n" : "Keys beside those of the help page (?):\n";
        for (const KeyHelp* help : helpOf(onHelpPage)) appendHelpLine(text, *help);
    }
    return text;
}

std::vector<HelpPage> helpPagesOf(const std::vector<std::vector<std::string>>& entries,
                                  std::size_t linesPerPage) {
    std::vector<HelpPage> pages;
    if (linesPerPage == 0) return pages;
    for (const std::vector<std::string>& entry : entries)
        for (std::size_t i = 0; i < entry.size(); ++i) {
            const bool fits =
                !pages.empty() && pages.back().size() + (i == 0 ? entry.size() : 1) <= linesPerPage;
            if (!fits) pages.emplace_back();
            pages.back().push_back(entry[i]);
        }
    return pages;
}

std::vector<HelpPage> laterHelpPages(Language language) {
    std::vector<std::vector<std::string>> entries;
    for (const KeyHelp* help : helpOf(false)) {
        std::string label(help->label);
        label.resize(kSecondPageLabelWidth, ' ');
        std::vector<std::string>& entry = entries.emplace_back();
        // A row without an Italian text shows its English one.
        const std::string_view text =
            language == Language::italian && !help->italian.empty() ? help->italian : help->text;
        for (const std::string& line : wrapped(text, kSecondPageWidth - kSecondPageLabelWidth)) {
            entry.push_back(label + line);
            label.assign(kSecondPageLabelWidth, ' ');
        }
    }
    return helpPagesOf(entries, static_cast<std::size_t>(kSecondPageLastRow - kSecondPageFirstRow + 1));
}

void helpPagesCommand(Program& p) {
    static const std::vector<HelpPage> english = laterHelpPages(Language::english);
    static const std::vector<HelpPage> italian = laterHelpPages(Language::italian);
    showHelpPages(p, p.state.settings.language == 'I' ? italian : english);
}

}  // namespace vdx
