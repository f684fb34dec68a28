// Message texts of both languages, byte for byte as the program shows them.
#include "text/messages.h"

namespace vdx {

namespace {

MessageTable englishTable() {
    return MessageTable{
        .msgPleaseWait = "                       please wait               ",
        .msgPressKeyToContinue = "                  press a key to continue  ",
        .msgTableHeader = "Type Val Conn Key Sel",
        .msgKeyReminder = "q=quit r=new ?=help",
        .msgSwrLabel = "SWR= ",
        .msgValuePrompt = "Value (ohm-uH-pF-m-N)",
        .msgReactancePrompt = "reactance X (ohm)",
        .msgLineImpedancePrompt = "Line impedance (ohm)",
        .msgVelocityPrompt = "    Speed factor   ",
        .msgAttenuationPrompt = "Attenuation  (dB/m)",
        .msgStartSourceMenu = "A)dm I)mp C)or F)ile",
        .msgReflectionTitle = "Coefficient of ref",
        .msgStartFreqPrompt = "start freq. (MHz)",
        .msgStopFreqPrompt = "stop  freq. (MHz)",
        .msgFreqStepPrompt = "freq. step  (MHz)",
        .msgStepsPerMarker = " steps per marker  ",
        .msgPrinterMenu = "E)pson / H)p laser",
        .msgSizeMenu = "G) big or P) small",
        .msgPressKeyToExit = "     press a key to exit",
        .msgErrorBanner = "        *******        E R R O R       *******        ",
        .msgTolZ = "  Tolerance of Z   ",
        .msgTolC = "  Tolerance of C   ",
        .msgTolL = "  Tolerance of L   ",
        .msgTolLineLength = "  Tol. lenght of T ",
        .msgTolLineImpedance = "Tol. impedance of T",
        .msgTolN = "  Tolerance of N   ",
        .msgPressEscToQuit = "press <ESC> to quit",
        .msgBufferFull = "    Buffer full    ",
        .msgLoadNet = "Load net from disk ",
        .msgSaveNet = "Save net on def-disk",
        .msgPointsPerArc = "  Points per arc   ",
        .msgFileNotFound = "  File not found   ",
        .msgConfirm = "Press <Y> to confirm",
        .msgAutotuning = "    Autotuning     ",
        .msgSaveFailed = "  Save failed      ",
        .msgPrintFailed = "  Print failed     ",
        .msgBadFile = "  Bad file         ",
        .msgPictureSaved = "  Picture saved    ",
        .msgBadPicture = "  Bad vdx.pic      ",
        .msgTuningStep = "step ",
        .msgBadNumber = "  Bad number       ",
        .msgMatchTarget = "Target C=centre K=cursor",
        .msgMatchQ = "Q Pi,T ",
        .msgNoSolution = "No solution",
        .msgTooManyElements = " Max. 8 elements   ",
        .msgLoadMissing = "Load file missing: ",
        .msgLoadFixedUsed = "fixed R+jX used    ",
    };
}

// "\x85" is a grave-accented a in code page 437.
MessageTable italianTable() {
    return MessageTable{
        .msgPleaseWait = "                     prego attendere             ",
        .msgPressKeyToContinue = "            premere un tasto per continuare",
        .msgTableHeader = "Tipo Val Conn Key Sel",
        .msgKeyReminder = "q=quit r=new ?=help",
        .msgSwrLabel = "ROS= ",
        .msgValuePrompt = "Valore(ohm-uH-pF-m-N)",
        .msgReactancePrompt = "reattanza X (ohm)",
        .msgLineImpedancePrompt = "Imp. di linea (ohm)",
        .msgVelocityPrompt = "Fattore di velocit\x85",
        .msgAttenuationPrompt = "Fat. perdita (dB/m)",
        .msgStartSourceMenu = "A)mm I)mp C)dr F)ile",
        .msgReflectionTitle = "Coeff. di rifless.",
        .msgStartFreqPrompt = "f iniziale in MHz",
        .msgStopFreqPrompt = "f  finale  in MHz",
        .msgFreqStepPrompt = "incremento in MHz",
        .msgStepsPerMarker = " steps per marker  ",
        .msgPrinterMenu = "E)pson o H)p laser",
        .msgSizeMenu = "G)rande o P)iccola",
        .msgPressKeyToExit = "premere un tasto per uscire ",
        .msgErrorBanner = "        *******       E R R O R E       *******        ",
        .msgTolZ = "  Tolleranza su Z  ",
        .msgTolC = "  Tolleranza su C  ",
        .msgTolL = "  Tolleranza su L  ",
        .msgTolLineLength = "  Toll.lunghezza T ",
        .msgTolLineImpedance = "  Toll.impedenza T ",
        .msgTolN = "  Tolleranza su N  ",
        .msgPressEscToQuit = " <ESC> per uscire  ",
        .msgBufferFull = "   Buffer pieno    ",
        .msgLoadNet = "Leggi rete da disco",
        .msgSaveNet = "Salva rete su disco",
        .msgPointsPerArc = "Impostazione di Ppa",
        .msgFileNotFound = " File non trovato  ",
        .msgConfirm = "<Y> per confermare ",
        .msgAutotuning = "  Autoregolazione  ",
        .msgSaveFailed = "Salvataggio fallito",
        .msgPrintFailed = "  Stampa fallita   ",
        .msgBadFile = " File errato       ",
        .msgPictureSaved = "  Immagine salvata ",
        .msgBadPicture = " vdx.pic errato    ",
        .msgTuningStep = "passo ",
        .msgBadNumber = " Numero errato     ",
        .msgMatchTarget = "Meta C=centro K=cursore ",
        .msgMatchQ = "Q di Pi,T ",
        .msgNoSolution = "Nessuna soluzione",
        .msgTooManyElements = " Max. 8 elementi   ",
        .msgLoadMissing = "File carico assente",
        .msgLoadFixedUsed = "usato R+jX fisso   ",
    };
}

}  // namespace

const MessageTable& messageTableFor(Language language) {
    static const MessageTable english = englishTable();
    static const MessageTable italian = italianTable();
    return language == Language::english ? english : italian;
}

}  // namespace vdx
