#include "panel/loss_readout.h"

#include <cstddef>

#include "layout/panel_layout.h"
#include "panel/element_rows.h"
#include "panel/panel.h"
#include "rf/ladder_loss.h"
#include "rf/two_port.h"
#include "text/number_format.h"

namespace vdx {
namespace {

bool sameImage(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

std::string lossText(std::string_view label, std::optional<double> db) {
    std::string text(label);
    text += db ? formatUsing("+#.###", *db) + " dB" : std::string("  ---");
    // Columns 60-79: the band view writes it on the screen's last row too, whose last cell stays alone.
    constexpr auto kWidth = static_cast<std::size_t>(kPanelRowWidth - 1);
    if (text.size() < kWidth) text.resize(kWidth, ' ');
    return text;
}

void showNodeLoss(Program& p, int row) {
    auto& s = p.state;
    if (!isElementRow(s.design, row)) return;
    const auto& start = s.engine.gammaTable[0];
    const auto& node = s.engine.gammaTable[static_cast<std::size_t>(row)];
    const ElementContext context{s.settings.referenceImpedance, s.settings.workingFrequency,
                                 s.settings.lightSpeed};
    const std::span<const Element> ladder = std::span<const Element>(s.design.elementTable)
                                                .subspan(1, static_cast<std::size_t>(s.design.elementCount));
    const std::optional<double> dissipated = ladderLossDb(ladder, Gamma{start[0], start[1]}, context, row);
    const std::optional<double> mismatch = mismatchLossDb(Gamma{node[0], node[1]});
    // What stands there now is kept unless it is this readout already.
    const Image now = capturePanelBlock(p);
    if (!sameImage(now, s.saves.lossRows)) s.saves.underLossRows = now;
    setColour(p, kTextColour);
    printAt(p, kLossRow, kPanelColumn, lossText(s.messages.msgLossLabel, dissipated));
    printAt(p, kMismatchRow, kPanelColumn, lossText(s.messages.msgMismatchLabel, mismatch));
    s.saves.lossRows = capturePanelBlock(p);
}

void hideNodeLoss(Program& p) {
    auto& s = p.state;
    if (s.saves.lossRows.pixels.empty()) return;
    if (sameImage(capturePanelBlock(p), s.saves.lossRows)) putPanelBlock(p, s.saves.underLossRows);
    s.saves.lossRows = Image{};
}

}  // namespace vdx
