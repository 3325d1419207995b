/*
 * Checks the requirements that look at characters: hiding in a bush, sharing one with an owner,
 * the player's last hit, and an active state in a location. Each finds its subject by its own
 * route, through the entity passed to Check, the named entries of Arguments, or the current player
 * provider. The tests separate a plain "no", returned as false, from a missing or wrong subject,
 * which throws.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/state.h"
#include "game/location/location_model.h"
#include "game/rules/arguments.h"
#include "game/rules/requirement.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

std::shared_ptr<IRequirement> Requirement(std::string_view json) {
    return BuildTyped<IRequirement>(engine::Json::ParseNode(json));
}

class CharacterRequirementsTest : public ::testing::Test {
protected:
    CharacterContent content;
    // The bushes are plain entities owned by the fixture, so they outlive the characters that the
    // test bodies create and put into them.
    std::shared_ptr<Entity> bush = std::make_shared<Entity>("bush_1");
    std::shared_ptr<Entity> otherBush = std::make_shared<Entity>("bush_2");
};

TEST_F(CharacterRequirementsTest, InBushHoldsInABushUntilTheHidingIsBrokenAndNeedsTheHidingState) {
    const auto in = Requirement(R"({"type": "in_bush"})");
    const auto scout = CharacterContent::Make("scout");
    EXPECT_FALSE(in->Check(scout.get(), nullptr));
    scout->AppendToBush(*bush);
    EXPECT_TRUE(in->Check(scout.get(), nullptr));
    // Now is 1000 and a break lasts 5 s: hidden again once the break ended strictly before now.
    auto& hiding = dynamic_cast<InBushNotVisibleState&>(*scout->States()->Values().At("in_bush_not_visible"));
    // Broken at 996, the hiding returns after 1001. A break at 995 ends at 1000, which is now and
    // therefore still too late, while 994 ends at 999 and counts as over.
    hiding.BreakInvise(996);
    EXPECT_FALSE(in->Check(scout.get(), nullptr));
    hiding.BreakInvise(995);
    EXPECT_FALSE(in->Check(scout.get(), nullptr));
    hiding.BreakInvise(994);
    EXPECT_TRUE(in->Check(scout.get(), nullptr));

    // A character without the hiding state is an error and not a "no", even though it stands in no
    // bush. The profile entity below isn't a character at all and fails differently.
    const auto bot = CharacterContent::Make("bot");
    EXPECT_THROW(in->Check(bot.get(), nullptr), engine::KeyNotFoundError);
    EXPECT_THROW(in->Check(content.profile.get(), nullptr), engine::NullReferenceError);
}

TEST_F(CharacterRequirementsTest, EntityAndOwnerInBushNeedTheSameBushObject) {
    const auto shared = Requirement(R"({"type": "entity_and_owner_in_bush"})");
    const auto a = CharacterContent::Make("bot");
    const auto b = CharacterContent::Make("bot");
    Arguments arguments;
    arguments.AddEntity("owner", b.get());
    // Neither character is in a bush here, and two absent bushes don't count as a shared one.
    EXPECT_FALSE(shared->Check(a.get(), &arguments));
    a->AppendToBush(*bush);
    b->AppendToBush(*otherBush);
    EXPECT_FALSE(shared->Check(a.get(), &arguments));
    // "b" joins the first bush without being taken out of the second, and the requirement holds
    // from then on. What counts is the bush object, not merely that both are hidden somewhere.
    b->AppendToBush(*bush);
    EXPECT_TRUE(shared->Check(a.get(), &arguments));
    b->RemoveFromBush(*bush);
    EXPECT_FALSE(shared->Check(a.get(), &arguments));

    // Three different gaps follow: no arguments at all, arguments without an "owner", and an owner
    // that isn't a character. Only the middle one is a KeyNotFoundError.
    EXPECT_THROW(shared->Check(a.get(), nullptr), engine::NullReferenceError);
    Arguments noOwner;
    EXPECT_THROW(shared->Check(a.get(), &noOwner), engine::KeyNotFoundError);
    Arguments notACharacter;
    notACharacter.AddEntity("owner", content.profile.get());
    EXPECT_THROW(shared->Check(a.get(), &notACharacter), engine::NullReferenceError);
}

TEST_F(CharacterRequirementsTest, ThePlayersBushAndLastHitAreReadThroughItsBattleCharacter) {
    const auto inBush = Requirement(R"({"type": "player_in_bush"})");
    const auto lastHit = Requirement(R"({"type": "last_hit_avatar", "avatar": "bot"})");
    Player player("0", content.Database(), *content.clock, RawNode::Make());
    // "player_in_bush" is checked with a null entity, so this provider is its only way to the
    // player. The lambda refers to a local, so it may be called only while the test body runs.
    CharacterServices::SetCurrentPlayer([&] { return &player; });
    // Before the battle character exists the two requirements differ: the bush question is
    // answered with false, while the last hit question throws.
    EXPECT_FALSE(inBush->Check(nullptr, nullptr));
    EXPECT_THROW(lastHit->Check(&player, nullptr), engine::KeyNotFoundError);

    player.InstantiateCharacter();
    EXPECT_FALSE(inBush->Check(nullptr, nullptr));
    player.Character()->AppendToBush(*bush);
    EXPECT_TRUE(inBush->Check(nullptr, nullptr));

    EXPECT_FALSE(lastHit->Check(&player, nullptr));
    player.Character()->Hit(1, {0, 0, 0}, nullptr, 0, "bot", "Bob");
    EXPECT_TRUE(lastHit->Check(&player, nullptr));
    // The last hit is asked of the player entity; handing over its character directly isn't
    // accepted.
    EXPECT_THROW(lastHit->Check(player.Character().get(), nullptr), engine::NullReferenceError);
}

TEST_F(CharacterRequirementsTest, CharacterStateAsksTheFirstCharacterOfTheKindInTheLocation) {
    const auto hidden = Requirement(R"({"type": "character_state", "avatar_id": "scout", "state": "in_bush_not_visible"})");
    const auto other = Requirement(R"({"type": "character_state", "avatar_id": "bot", "state": "in_bush_not_visible"})");
    LocationModel location("arena", content.Database(), content.clock, RawNode::Make());
    const auto& characters = location.Characters();
    // Two characters of the same kind are created so that the order matters: only the state of the
    // one created first decides, and activating it on the second changes nothing.
    const auto first = characters->CreateCharacter("scout", {0, 0, 0}, nullptr, 0, "", 0);
    const auto second = characters->CreateCharacter("scout", {0, 0, 0}, nullptr, 0, "", 0);
    characters->CreateCharacter("bot", {0, 0, 0}, nullptr, 0, "", 0);
    Arguments arguments;
    arguments.AddEntity("location", &location);
    EXPECT_FALSE(hidden->Check(nullptr, &arguments));
    second->States()->Activate("in_bush_not_visible");
    EXPECT_FALSE(hidden->Check(nullptr, &arguments));
    first->States()->Activate("in_bush_not_visible");
    EXPECT_TRUE(hidden->Check(nullptr, &arguments));
    // A kind whose body lacks the state has it inactive.
    EXPECT_FALSE(other->Check(nullptr, &arguments));

    const auto absent = Requirement(R"({"type": "character_state", "avatar_id": "bird", "state": "in_bush_not_visible"})");
    // A kind that is absent from the location throws, unlike a present "bot" without the state,
    // which gives false. A caller can't use this requirement to ask whether a character is there.
    EXPECT_THROW(absent->Check(nullptr, &arguments), engine::NullReferenceError);
    EXPECT_THROW(hidden->Check(nullptr, nullptr), engine::NullReferenceError);
    Arguments noLocation;
    EXPECT_THROW(hidden->Check(nullptr, &noLocation), engine::KeyNotFoundError);
    Arguments notALocation;
    // The entry exists under the right name but is a character, so the lookup succeeds and the
    // failure comes from its type.
    notALocation.AddEntity("location", first.get());
    EXPECT_THROW(hidden->Check(nullptr, &notALocation), engine::NullReferenceError);
}

}  // namespace
}  // namespace character_test
