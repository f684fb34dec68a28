// Help page texts. The uneven spacing, the quotes in row 14, the trailing blanks and the different
// grouping of "<#>" in rows 16 and 17 of the two languages are deliberate: keep them byte for byte.
#include "text/help_text.h"

#include "layout/constants.h"

namespace vdx {

namespace {

std::vector<HelpLine> englishPage() {
    return {
        {2, 16, kProductName, kHelpTitleColour},
        {5, 6, "arrow keys   ->  cursor movements", kHelpTextColour},
        {6, 2, "<F1><F2><F3><F4>  ->  diagrams switches", kHelpTextColour},
        {7, 8, "<F5>      ->  selection of fo", kHelpTextColour},
        {8, 8, "<F6>      ->  selection of the element *", kHelpTextColour},
        {9, 8, "<F7>      ->  change tuning step ", kHelpTextColour},
        {10, 8, "<F8>      ->  add or edit an element", kHelpTextColour},
        {11, 8, "<F9>      ->  set the start impedance at cursor", kHelpTextColour},
        {12, 5, "<F10>/<^>    ->  MonteCarlo simulation / erase", kHelpTextColour},
        {13, 6, "<P>/<O>     ->  display modes selection", kHelpTextColour},
        {14, 8, "<T>       ->  'center and ''radius of a circle", kHelpTextColour},
        {15, 6, "<t>/<I>     ->  delete last circle / set Z-start", kHelpTextColour},
        {16, 6, "<W>/<=>     ->  screen hardcopy / schematic", kHelpTextColour},
        {17, 4, "<Y>/<$>/<#>   ->  mark a point / calculator /autotuning", kHelpTextColour},
        {18, 6, "<!>/<^>     ->  frequency sweep (also keys + -)", kHelpTextColour},
        {19, 6, "<U>/</>     ->  element * parameters / no autotune *", kHelpTextColour},
        {20, 6, "<ctrl-P>    ->  set number of points per arc", kHelpTextColour},
        {21, 5, "<ctrl-S/R>   ->  save and load net", kHelpTextColour},
        {22, 3, "Key/shift-Key  ->  tuning of the parameters", kHelpTextColour},
        {23, 14, "press <q> to quit or <r> to restart", kHelpTextColour},
    };
}

std::vector<HelpLine> italianPage() {
    return {
        {2, 16, kProductName, kHelpTitleColour},
        {5, 2, "tasti del cursore->  movimentazione del cursore ", kHelpTextColour},
        {6, 2, "<F1><F2><F3><F4>  ->  attivazione diagrammi", kHelpTextColour},
        {7, 8, "<F5>      ->  impostazione di fo", kHelpTextColour},
        {8, 8, "<F6>      ->  lettura parametri all'elemento *", kHelpTextColour},
        {9, 8, "<F7>      ->  cambia il passo della regolazione", kHelpTextColour},
        {10, 8, "<F8>      ->  aggiunta o edit di un elemento", kHelpTextColour},
        {11, 8, "<F9>      ->  imposta l'imp. da adattare al curs.", kHelpTextColour},
        {12, 5, "<F10>/<^>    ->  simulazione MonteCarlo / cancella", kHelpTextColour},
        {13, 6, "<P>/<O>     ->  selezione modi del display", kHelpTextColour},
        {14, 8, "<T>       ->  'centro e ''raggio di un cerchio", kHelpTextColour},
        {15, 6, "<t>/<I>     ->  cancella cerchio / imposta Zstart", kHelpTextColour},
        {16, 4, "<W>/<=>/<#>   ->  stampa del video / schema / autoreg", kHelpTextColour},
        {17, 6, "<Y>/<$>     ->  marca il punto / calcolatrice", kHelpTextColour},
        {18, 6, "<!>/<^>     ->  sweep in frequenza (o tasti + -)", kHelpTextColour},
        {19, 6, "<U>/</>     ->  mostra param. elemento / no autoreg *", kHelpTextColour},
        {20, 6, "<ctrl-P>    ->  numero di punti per arco", kHelpTextColour},
        {21, 5, "<ctrl-S/R>   ->  salva e carica la rete dal disco", kHelpTextColour},
        {22, 3, "Key/shift-Key  ->  regolazione parametri degli elementi", kHelpTextColour},
        {23, 10, "premere  q  per finire o  r  per nuovi dati", kHelpTextColour},
    };
}

}  // namespace

const std::vector<HelpLine>& helpPageLines(Language language) {
    static const std::vector<HelpLine> english = englishPage();
    static const std::vector<HelpLine> italian = italianPage();
    return language == Language::english ? english : italian;
}

const char* morePagesHint(Language language) {
    return language == Language::english ? "PgDn=more keys" : "PgDn=altri tasti";
}

}  // namespace vdx
