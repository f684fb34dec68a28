/*
 * Ties the block elements of a design to their element.N.block lines in the extension block.
 * withBlockNames builds those lines from the element table, and blockKey and blockKeyRow turn a
 * row into its key and back. resolveBlockNames puts the design's folder before the names, and
 * relativeBlockNames takes it off again.
 */
#include "design/block_reference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vdx {
namespace {

std::shared_ptr<const BlockData> dataAt(const std::string& path) {
    auto d = std::make_shared<BlockData>();
    d->path = path;
    return d;
}

// Leaves elementCount alone, so the caller decides whether the row counts as an element.
void placeBlock(Design& d, int row, const std::string& path) {
    Element& e = d.elementTable[static_cast<std::size_t>(row)];
    e.kind = kKindBlock;
    e.block = dataAt(path);
}

std::vector<ExtensionLine> linesOf(const Extensions& block) {
    return block.lines();
}

TEST(BlockReference, KeysFollowTheElementsAndKeepTheirPlace) {
    Design d;
    d.elementCount = 3;
    d.elementTable[1].kind = kKindInductor;
    placeBlock(d, 2, "amp.s2p");
    placeBlock(d, 3, "pad.s2p");
    // As read from a file: the key of row 3 before another key, a stale key of a row with no block.
    ASSERT_TRUE(d.extensions.set("element.3.block", "old.s2p"));
    ASSERT_TRUE(d.extensions.set("measured.load", "5.s1p"));
    ASSERT_TRUE(d.extensions.set("element.1.block", "gone.s2p"));
    const std::vector<ExtensionLine> want = {
        {"element.3.block", "pad.s2p"}, {"measured.load", "5.s1p"}, {"element.2.block", "amp.s2p"}};
    // Row 3 keeps its first place but takes the table's path, the key of row 1 goes because that
    // row is an inductor, and row 2, which had no key, comes last.
    EXPECT_EQ(linesOf(withBlockNames(d)), want);

    // Without blocks and keys the block is given back as it is.
    Design plain;
    plain.elementCount = 1;
    plain.elementTable[1].kind = kKindCapacitor;
    ASSERT_TRUE(plain.extensions.set("q.1", "120"));
    EXPECT_EQ(withBlockNames(plain), plain.extensions);
    // A block beyond the element count is no element.
    placeBlock(plain, 2, "late.s2p");
    EXPECT_EQ(withBlockNames(plain), plain.extensions);
}

TEST(BlockReference, KeyRowsAndNames) {
    EXPECT_EQ(blockKeyRow(blockKey(1)), 1);
    EXPECT_EQ(blockKeyRow(blockKey(8)), 8);
    // 0 can stand for "no block key" because element rows start at 1. The number must be plain
    // digits within the table, so a sign, an empty number and row 9 are all refused.
    for (const char* key : {"element.0.block", "element.9.block", "element.12.block", "element..block",
                            "element.1.blocks", "element.+1.block", "measured.load"})
        EXPECT_EQ(blockKeyRow(key), 0) << key;
    for (const char* name : {"amp", "BFP420_3V", "pad-6dB", "a.b"}) EXPECT_TRUE(isBlockName(name)) << name;
    for (const char* name : {"", ".", "..", ".hidden", "a/b", "../amp", "a b", "a\\b"})
        EXPECT_FALSE(isBlockName(name)) << name;
    // Each character is allowed here; the length alone is what refuses the name.
    EXPECT_FALSE(isBlockName(std::string(65, 'a')));
    EXPECT_EQ(blockFilePath("data/", "amp"), "data/amp.s2p");
}

TEST(BlockReference, NamesRelativeToTheDesignFolderBothWays) {
    Extensions block;
    ASSERT_TRUE(block.set("element.2.block", "parts/amp.s2p"));
    ASSERT_TRUE(block.set("other", "parts/amp.s2p"));
    resolveBlockNames(block, "designs/3.vdx");
    EXPECT_EQ(*block.find("element.2.block"), "designs/parts/amp.s2p");
    EXPECT_EQ(*block.find("other"), "parts/amp.s2p");
    // The block now holds the resolved path, so this checks the way back from
    // designs/parts/amp.s2p.
    EXPECT_EQ(*relativeBlockNames(block, "designs/3.vdx").find("element.2.block"), "parts/amp.s2p");
}

}  // namespace
}  // namespace vdx
