/*
 * Checks how FloatingNumbers turns health changes into numbers to show. Changed is called with the
 * old and the new health, and Draw hands out what has gathered and leaves nothing behind. The
 * constructor's flag picks the type of a loss: DamageSelf for false, Damage for true.
 */
#include "game/battle/floating_numbers.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace game {
namespace {

using Shown = std::vector<std::pair<double, HpHudType>>;

Shown Draw(FloatingNumbers& numbers) {
    Shown shown;
    numbers.Draw([&](double amount, HpHudType type) { shown.emplace_back(amount, type); });
    return shown;
}

TEST(FloatingNumbers, HitsShowOneNumberEachAndTheHealsOfAFrameOneTogether) {
    FloatingNumbers bot(false);
    bot.Changed(100, 90);
    bot.Changed(90, 85);
    bot.Changed(85, 95);
    bot.Changed(95, 99);
    // The losses stay apart as 10 and 5, while the gains of 10 and 4 merge into a single 14 that
    // comes after them.
    EXPECT_EQ(Draw(bot), (Shown{{10, HpHudType::DamageSelf}, {5, HpHudType::DamageSelf}, {14, HpHudType::Heal}}));
    EXPECT_TRUE(Draw(bot).empty()) << "each change is shown once";

    FloatingNumbers player(true);
    player.Changed(50, 40);
    player.Changed(40, 40.0005);  // too small to show
    EXPECT_EQ(Draw(player), (Shown{{10, HpHudType::Damage}}));
}

TEST(FloatingNumbers, TheKillingHitShowsNoNumberAndDropsWhatWaited) {
    FloatingNumbers bot(false);
    bot.Changed(100, 90);
    bot.Changed(90, 95);
    // The fall to 0 shows no 95, and the waiting loss of 10 and gain of 5 go with it.
    bot.Changed(95, 0);
    EXPECT_TRUE(bot.Empty());
    EXPECT_TRUE(Draw(bot).empty());
}

}  // namespace
}  // namespace game
