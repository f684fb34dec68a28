#pragma once
// The bilingual message table: every language-dependent text of the panel and the start-up screens.
#include <string>

namespace vdx {

enum class Language { italian, english };

// Texts are code page 437 bytes, exact to the character: leading and trailing blanks are part of a text
// because it is written over whatever stood in its cells before. Most panel texts are 19 characters,
// filling columns 60-78.
struct MessageTable {
    std::string msgPleaseWait;          // 49 characters, start-up screen
    std::string msgPressKeyToContinue;  // 43 characters, start-up screen
    std::string msgTableHeader;         // element list header, row 12
    std::string msgKeyReminder;         // row 25, same in both languages
    std::string msgSwrLabel;            // readout row 11, before the value
    std::string msgValuePrompt;
    std::string msgReactancePrompt;
    std::string msgLineImpedancePrompt;
    std::string msgVelocityPrompt;
    std::string msgAttenuationPrompt;
    std::string msgStartSourceMenu;
    std::string msgReflectionTitle;
    std::string msgStartFreqPrompt;
    std::string msgStopFreqPrompt;
    std::string msgFreqStepPrompt;
    std::string msgStepsPerMarker;  // same in both languages
    std::string msgPrinterMenu;
    std::string msgSizeMenu;
    std::string msgPressKeyToExit;  // under the help page
    std::string msgErrorBanner;     // calculator error, 54 or 55 characters
    std::string msgTolZ;
    std::string msgTolC;
    std::string msgTolL;
    std::string msgTolLineLength;
    std::string msgTolLineImpedance;
    std::string msgTolN;
    std::string msgPressEscToQuit;
    std::string msgBufferFull;
    std::string msgLoadNet;
    std::string msgSaveNet;
    std::string msgPointsPerArc;
    std::string msgFileNotFound;
    std::string msgConfirm;
    std::string msgAutotuning;
    std::string msgSaveFailed;       // a network file could not be written
    std::string msgPrintFailed;      // a hardcopy could not be handed to the printer
    std::string msgBadFile;          // a measured-load file was refused
    std::string msgPictureSaved;     // F12 wrote the screen as a picture file
    std::string msgBadPicture;       // a chart picture file was refused at start
    std::string msgTuningStep;       // before the tuning step in force, row 24
    std::string msgBadNumber;        // a field refused what was typed; it asks again
    std::string msgMatchTarget;      // "L": the first prompt, 24 characters from column 57
    std::string msgMatchQ;           // "L": the loaded Q of Pi and T, its default after it
    std::string msgNoSolution;       // "L": a kind of network has none, its reason after it
    std::string msgTooManyElements;  // "L": the solution would make more than 8 elements
    std::string msgLoadMissing;      // row 22: a design's load file could not be read again,
    std::string msgLoadFixedUsed;    // row 23: so its start is the R + jX saved with it
    // "E": the prompt, the field after it; "e" while standard values are off; "e": the return loss
    // at f0 before the snap (row 22) and after it (row 23).
    std::string msgStandardSeries;
    std::string msgStandardSeriesOff;
    std::string msgSnapBefore;
    std::string msgSnapAfter;
    // "L" with an element selected: where a solution goes, the element's number after the second.
    std::string msgMatchAppend;
    std::string msgMatchReplace;
    std::string msgExportMenu;      // Ctrl-E, row 22: the first formats (the others on row 23)
    std::string msgExportTitle;     // Ctrl-E, row 22 before the format chosen
    std::string msgExportName;      // Ctrl-E, row 23: the label of the file name
    std::string msgExportFailed;    // Ctrl-E: the file could not be written
    std::string msgQualityPrompt;   // "Q": the selected L or C's unloaded Q, its field right after it
    std::string msgLossLabel;       // the dissipative loss from a node to the load, before "+#.### dB"
    std::string msgMismatchLabel;   // the mismatch loss 10 log10(1 - |r|^2) at a node
    std::string msgBadBlockName;    // a block's file name would leave the folder or is no name
    std::string msgOutOfRange;      // a node after a block outside its file's frequencies
    std::string msgSaveChanges;     // quitting with unsaved changes, over rows 22-23
    std::string msgDesignList;      // Ctrl-R: the heading of the list of design files
    std::string msgCursorAt;        // Ctrl-G: the title over the two values of the point
    std::string msgVersusTarget;    // band view: before the target the mismatch is measured against
    std::string msgBandOptimising;  // Ctrl-O: the title while it runs
    std::string msgSpecMet;         // Ctrl-O: after the worst SWR before and after
    std::string msgSpecNotMet;
};

// The table of one language; built once, valid for the whole run.
const MessageTable& messageTableFor(Language language);

}  // namespace vdx
