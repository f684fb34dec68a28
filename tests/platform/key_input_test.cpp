#include "platform/key_input.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace vdx {
namespace {

TEST(KeyInput, FunctionKeysAreOrdinaryKeysUntilCaptured) {
    KeyInput keys;
    keys.press(functionKey(8));
    EXPECT_EQ(keys.poll(), functionKey(8));
    keys.setCapture(true);
    keys.press("a");
    keys.press(functionKey(8));
    keys.press(functionKey(8));
    keys.press(functionKey(11));  // F11 is no event key
    EXPECT_TRUE(keys.pending(8));
    EXPECT_FALSE(keys.pending(1));
    EXPECT_EQ(keys.poll(), "a");
    EXPECT_EQ(keys.poll(), functionKey(11));
    EXPECT_EQ(keys.poll(), "");
    keys.setPending(8, false);
    EXPECT_FALSE(keys.anyPending());
}

TEST(KeyInput, PressesAreNumberedInTypedOrder) {
    KeyInput keys;
    keys.setCapture(true);
    EXPECT_EQ(keys.oldestOrder(), kNoKeyOrder);
    EXPECT_EQ(keys.pendingOrder(8), kNoKeyOrder);
    keys.press("a");
    keys.press(functionKey(8));
    keys.press("b");
    keys.press(functionKey(8));  // still the same event, typed where it was first pressed
    keys.press(functionKey(2));
    EXPECT_LT(keys.oldestOrder(), keys.pendingOrder(8));
    EXPECT_EQ(keys.poll(), "a");
    const KeyOrder orderOfA = keys.lastPolledOrder();
    EXPECT_LT(orderOfA, keys.pendingOrder(8));
    EXPECT_LT(keys.pendingOrder(8), keys.oldestOrder());  // F8 came before "b"
    EXPECT_GT(keys.pendingOrder(2), keys.oldestOrder());  // F2 after it
    keys.setPending(8, false);
    EXPECT_EQ(keys.pendingOrder(8), kNoKeyOrder);
    keys.press(functionKey(8));  // pressed again after being serviced: now last
    EXPECT_GT(keys.pendingOrder(8), keys.pendingOrder(2));
    EXPECT_EQ(keys.poll(), "b");
    EXPECT_EQ(keys.oldestOrder(), kNoKeyOrder);
}

}  // namespace
}  // namespace vdx
