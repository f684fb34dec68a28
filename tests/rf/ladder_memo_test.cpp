// The remembering walk gives the plain walk's bits after every kind of change: each field of an
// element, the context, the start, the range, a block's data, in any order on one memo.
#include "rf/ladder_memo.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rf/ladder.h"
#include "support/test_elements.h"

namespace vdx {
namespace {

using Nodes = std::array<Gamma, 9>;

struct Walk {
    std::vector<Element> elements = test::referenceLadder();
    ElementContext context{50, 145, 299.792};
    Gamma start{-0.3, -0.4};
    ElementRange range{1, 8};
};

// The nodes of the range, each from the one before, from the start when the range begins at 1 and
// else from the node before the range as the plain walk gave it.
Nodes plainNodes(const Walk& w) {
    Nodes nodes{};
    nodes[0] = w.start;
    ladderNodes(w.elements, w.context, nodes, {1, 8});
    Nodes out{};
    out[static_cast<std::size_t>(w.range.from - 1)] = nodes[static_cast<std::size_t>(w.range.from - 1)];
    ladderNodes(w.elements, w.context, out, w.range);
    return out;
}

Nodes memoNodes(LadderMemo& memo, const Walk& w) {
    const Nodes plain = plainNodes(w);
    Nodes out{};
    out[static_cast<std::size_t>(w.range.from - 1)] = plain[static_cast<std::size_t>(w.range.from - 1)];
    memo.ladderNodes(w.elements, w.context, out, w.range);
    return out;
}

void expectSameBits(const Nodes& a, const Nodes& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i].re), std::bit_cast<std::uint64_t>(b[i].re))
            << "node " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i].im), std::bit_cast<std::uint64_t>(b[i].im))
            << "node " << i;
    }
}

std::shared_ptr<const BlockData> blockWith(std::complex<double> s11) {
    auto data = std::make_shared<BlockData>();
    data->path = "amp.s2p";
    data->points = {{100, {s11, {2, 0.5}, {0.01, 0}, {0.2, -0.1}}},
                    {200, {s11, {1.5, 1}, {0.02, 0}, {0.1, 0.3}}}};
    return data;
}

TEST(LadderMemo, EveryChangeGivesThePlainWalksBits) {
    struct Change {
        const char* name;
        std::function<void(Walk&)> apply;
    };
    const Change changes[] = {
        {"nothing", [](Walk&) {}},
        {"value of the last element", [](Walk& w) { w.elements[7].value *= 1.01; }},
        {"value of the first element", [](Walk& w) { w.elements[0].value *= 0.99; }},
        {"a line's length in the middle", [](Walk& w) { w.elements[3].value = 0.21; }},
        {"a line's Zt", [](Walk& w) { w.elements[2].ztx = 60; }},
        {"a line's speed factor", [](Walk& w) { w.elements[2].speedFactor = 0.7; }},
        {"a line's loss", [](Walk& w) { w.elements[3].attenuation = 0.5; }},
        {"a stub's connection", [](Walk& w) { w.elements[3].connection = kLineCascade + 4; }},
        {"a Z's X", [](Walk& w) { w.elements[4].ztx = -10; }},
        {"series to parallel", [](Walk& w) { w.elements[4].connection = kConnectionParallel; }},
        {"a Q", [](Walk& w) { w.elements[1].quality = 80; }},
        {"the Q taken off", [](Walk& w) { w.elements[1].quality = 0; }},
        {"C to L", [](Walk& w) { w.elements[7].kind = kKindInductor; }},
        {"a value of -0", [](Walk& w) { w.elements[4].ztx = -0.0; }},
        {"Z0", [](Walk& w) { w.context.z0Ohm = 75; }},
        {"f0", [](Walk& w) { w.context.freqMhz = 150; }},
        {"the speed of light", [](Walk& w) { w.context.lightSpeed = 299.79; }},
        {"the start",
         [](Walk& w) {
             w.start = {0.1, 0.2};
         }},
        {"the start on the rim",
         [](Walk& w) {
             w.start = {1, 0};
         }},
        {"a range from the middle",
         [](Walk& w) {
             w.range = {5, 8};
         }},
        {"a value before that range", [](Walk& w) { w.elements[1].value = 16; }},
        {"a shorter range",
         [](Walk& w) {
             w.range = {1, 4};
         }},
        {"a change beyond it", [](Walk& w) { w.elements[6].value = 0.3; }},
        {"the whole ladder again",
         [](Walk& w) {
             w.range = {1, 8};
         }},
        {"a block",
         [](Walk& w) {
             w.elements[5] = test::makeElement(kKindBlock, kConnectionBlank);
             w.elements[5].block = blockWith({0.3, -0.2});
         }},
        {"other data for the block",
         [](Walk& w) {
             w.elements[5].block = blockWith({-0.5, 0.1});
         }},
        {"the block turned round", [](Walk& w) { w.elements[5].connection = kConnectionReversed; }},
        {"f0 outside the block's data", [](Walk& w) { w.context.freqMhz = 250; }},
        {"a C of 0",
         [](Walk& w) {
             w.context.freqMhz = 145;
             w.elements[5] = test::makeElement(kKindCapacitor, kConnectionSeries, 0);
         }},
        {"nothing once more", [](Walk&) {}},
    };
    LadderMemo memo;
    Walk walk;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(walk);
        expectSameBits(memoNodes(memo, walk), plainNodes(walk));
        // The same walk again, now from what the memo holds.
        expectSameBits(memoNodes(memo, walk), plainNodes(walk));
    }
}

// A copy of the memo goes on by itself, as a copied program state does.
TEST(LadderMemo, ACopyKeepsNoTieToItsOriginal) {
    LadderMemo memo;
    Walk walk;
    memoNodes(memo, walk);
    LadderMemo copy = memo;
    walk.elements[2].value = 0.5;
    memoNodes(memo, walk);
    expectSameBits(memoNodes(copy, walk), plainNodes(walk));
}

}  // namespace
}  // namespace vdx
