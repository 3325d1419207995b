/*
 * Loads small hand-made tables through the full content loader and checks what the typed
 * descriptions read from them, then checks the shipped content for broken links between tables.
 * The fixture lays the given sections over a fresh goods document, writes the result to text and
 * loads that, so parsing, defaults and refusals are all exercised. Refusal tests expect a
 * ContentError that carries the table and whose message contains the words a content editor needs.
 * The last test uses its own database, because it reads the real content file instead of the goods
 * document.
 */
#include "game/characters/avatars/avatar_description.h"

#include <gtest/gtest.h>

#include "game/characters/avatars/avatar_view_description.h"
#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

// The kinds' tables on top of the goods document.
class KindsTest : public ::testing::Test {
protected:
    // Declared before references because members are built in declaration order and references is
    // constructed from it.
    NoRequests requests;
    References references{requests, nullptr};

    void SetUp() override {
        // Init comes before AddVariant, so the recording variant is added to a factory that is
        // already set up.
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IEquipBehaviour, RecordingEquipBehaviour>("recording");
    }

    // Starts from a new goods document on each call, so a section given to one Load does not
    // linger in the text of the next. Each top-level key replaces that whole table: passing only
    // "avatars" swaps the kinds and leaves the other tables of the goods document as they were.
    void Load(const std::string& sections) {
        const auto document = GoodsContent::Document();
        const auto replaced = Node(sections);
        for (const auto& [key, value] : *replaced) document->Set(key, value);
        // Goes through text instead of handing over the node, so the loader parses the same form
        // it would get from a content file.
        references.LoadFromText(engine::Json::Write(document));
    }

    // The rewards every kind must give, with the other keys of the entry.
    static std::string Kind(const std::string& keys) {
        // The extra keys are appended after the required ones, so a key given again appears twice
        // in the text and the tests rely on the later value winning. Kind with "default_weapon":
        // "bow" holds both "club" and "bow", and the loader must see "bow". With no extra keys the
        // comma is left out, since a trailing one would not be valid JSON.
        return R"({"behaviour": {"type": "null"}, "default_weapon": "club", "stats": {"health": 100},
                   "kill_reward": {"type": "empty"}, "die_reward": {"type": "empty"},
                   "creation_reward": {"type": "empty"})" +
               (keys.empty() ? "" : ", " + keys) + "}";
    }
};

// Two kinds cover both sides of each optional key: "bandit" sets most of them, while "ghost" has
// only the required ones and so shows the defaults.
TEST_F(KindsTest, AKindReadsItsBodyWeaponStatsItemsRewardsAndMarginsWithTheirDefaults) {
    Load(R"({"avatars": {"bandit": )" +
         Kind(R"("character": "thug", "inventory": "bag3", "equip": "equip",
                "stats": {"health": 80, "armor": 2.5, "move_speed": 4},
                "equip_items": [["club", [1, 1]]], "inventory_items": [["wood", [2, 5]], ["herb", [0, 1]]],
                "attack_reward": {"type": "set_stat", "resource": "health", "amount": {"type": "single", "amount": 1}},
                "tags": ["bot", "melee", "bot"], "is_clamp_y": false, "def_confidence": 0.5,
                "addition_def_comparator": 3, "addition_dmg_comparator": -1.5, "chasing_duration": 12)") +
         R"(, "ghost": )" + Kind("") + "}}");
    const auto& bandit = *references.Avatars().At("bandit");
    EXPECT_EQ(bandit.BehaviourDescription()->Type(), "null");
    EXPECT_EQ(bandit.CharacterId(), "thug");
    EXPECT_EQ(bandit.DefaultWeapon(), "club");
    // Three and not four: the "stats" of the entry replaces the one Kind writes first, and the two
    // are not merged.
    ASSERT_EQ(bandit.Stats().Size(), 3u);
    EXPECT_EQ(bandit.Stats().At("armor"), 2.5f);
    // "armor" would come first in sorted order, so "health" in front shows that the stats keep the
    // order of the document.
    EXPECT_EQ(bandit.Stats().begin()->first, "health");
    EXPECT_EQ(bandit.InventoryId(), "bag3");
    EXPECT_EQ(bandit.EquipId(), "equip");
    ASSERT_EQ(bandit.EquipItems().size(), 1u);
    // An item entry is an id followed by a pair of least and greatest amount, so ["club", [1, 1]]
    // means exactly one club.
    EXPECT_EQ(bandit.EquipItems()[0].ItemId(), "club");
    EXPECT_EQ(bandit.EquipItems()[0].MinAmount(), 1);
    EXPECT_EQ(bandit.EquipItems()[0].MaxAmount(), 1);
    ASSERT_EQ(bandit.InventoryItems().size(), 2u);
    EXPECT_EQ(bandit.InventoryItems()[0].MinAmount(), 2);
    EXPECT_EQ(bandit.InventoryItems()[0].MaxAmount(), 5);
    EXPECT_EQ(bandit.InventoryItems()[1].ItemId(), "herb");
    EXPECT_EQ(bandit.AttackReward()->Type(), "set_stat");
    // "bot" is listed twice in the entry and kept once.
    EXPECT_EQ(bandit.Tags(), (std::set<std::string>{"bot", "melee"}));
    EXPECT_FALSE(bandit.IsClampY());
    EXPECT_EQ(bandit.DefConfidence(), 0.5f);
    // Written as the whole number 3 in the document, so integers must be accepted where a float is
    // read.
    EXPECT_EQ(bandit.AdditionDefComparator(), 3.0f);
    EXPECT_EQ(bandit.AdditionDmgComparator(), -1.5f);
    EXPECT_EQ(bandit.ChasingDuration(), 12.0f);

    const auto& ghost = *references.Avatars().At("ghost");
    // The two optional rewards, left out here, become rewards of type "empty" and not null
    // pointers, so callers may use them without a check.
    EXPECT_EQ(ghost.AttackReward()->Type(), "empty");
    EXPECT_EQ(ghost.TakeDamageReward()->Type(), "empty");
    // The default reward must cope with having neither an entity nor arguments, and must still
    // return a result.
    EXPECT_EQ(ghost.AttackReward()->Award(nullptr, nullptr)->Type(), "empty");
    EXPECT_TRUE(ghost.IsClampY());
    // Seven and three are the defaults of the loader for absent durations; changing them alters
    // every kind that leaves the keys out.
    EXPECT_EQ(ghost.ChasingDuration(), 7.0f);
    EXPECT_EQ(ghost.ImpassiveDuration(), 3.0f);
    EXPECT_EQ(ghost.DmgConfidence(), 0.0f);
    EXPECT_TRUE(ghost.EquipItems().empty());
    EXPECT_TRUE(ghost.Tags().empty());
    // A kind may name no body at all; the id is then empty and loading still succeeds.
    EXPECT_EQ(ghost.CharacterId(), "");
}

// Each case breaks one thing in an otherwise valid entry, so the words found in the message can be
// tied to that one fault.
TEST_F(KindsTest, AWrongShapedKindIsRefusedNamingTheEntryAndTheKey) {
    // Builds the smallest valid entry with one key taken out, to show that the key is required.
    const auto without = [](const std::string& key) {
        auto node = Node(Kind(""));
        node->Remove(key);
        return engine::Json::Write(node);
    };
    // Besides the key, the message must hold the detail that locates the fault. Positions in item
    // lists count from zero: in [["wood", [1, 2]], ["wood", [1]]] the second item lacks its upper
    // amount, so the text must say "entry 1". For "pistol" and "stick" it must also name the field
    // that makes the weapon unfit as a default.
    const struct {
        std::string entry;
        // Each of these words must occur somewhere in the message; their order and the wording
        // around them are free.
        std::vector<std::string> mentioned;
    } cases[] = {
        {without("behaviour"), {"behaviour"}},
        {without("stats"), {"stats"}},
        {without("kill_reward"), {"kill_reward"}},
        {without("die_reward"), {"die_reward"}},
        {without("creation_reward"), {"creation_reward"}},
        {Kind(R"("default_weapon": "bow")"), {"default_weapon", "bow"}},
        {Kind(R"("default_weapon": "pistol")"), {"default_weapon", "pistol", "rechargeable"}},
        {Kind(R"("default_weapon": "stick")"), {"default_weapon", "stick", "states_count"}},
        {Kind(R"("behaviour": {"type": "dance"})"), {"behaviour", "dance"}},
        {Kind(R"("behaviour": null)"), {"behaviour"}},
        {Kind(R"("behaviour": {"type": "external", "id": "lurk"})"), {"behaviour", "lurk"}},
        {Kind(R"("creation_reward": {"type": "jackpot"})"), {"creation_reward", "jackpot"}},
        {Kind(R"("attack_reward": {"amount": 1})"), {"attack_reward"}},
        {Kind(R"("stats": {"health": "lots"})"), {"stats", "health"}},
        {Kind(R"("equip_items": "club")"), {"equip_items"}},
        {Kind(R"("equip_items": [["club"]])"), {"equip_items", "entry 0"}},
        {Kind(R"("inventory_items": [["wood", [1, 2]], ["wood", [1]]])"), {"inventory_items", "entry 1"}},
        {Kind(R"("inventory_items": [[3, [1, 2]]])"), {"inventory_items"}},
        {Kind(R"("inventory_items": [["wood", [1, 2], 5]])"), {"inventory_items"}},
        {Kind(R"("inventory_items": ["wood"])"), {"inventory_items"}},
    };
    for (const auto& c : cases) {
        // Prints the entry with any failure, since all the cases share the same assertions.
        SCOPED_TRACE(c.entry);
        try {
            // The same database is loaded again after each refusal, so a failed load must leave it
            // able to start another.
            Load(R"({"avatars": {"bandit": )" + c.entry + "}}");
            // Reached only when Load throws nothing. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Table(), "avatars");
            EXPECT_EQ(e.EntryId(), "bandit");
            for (const auto& word : c.mentioned)
                EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
        }
    }
}

// Compares channel by channel with a tolerance of a few float steps, because channels come from
// divisions such as 128/255. The label tells which colour failed, as the line reported is the one
// in this helper.
void ExpectColor(engine::Color color, float r, float g, float b, float a, const char* what) {
    EXPECT_FLOAT_EQ(color.r, r) << what;
    EXPECT_FLOAT_EQ(color.g, g) << what;
    EXPECT_FLOAT_EQ(color.b, b) << what;
    EXPECT_FLOAT_EQ(color.a, a) << what;
}

// Colours come in three forms here: hex text, a colour name and a list of channels from 0 to 255.
// An unreadable colour does not fail the load, whereas a bad name does.
TEST_F(KindsTest, AKindsViewReadsItsNameSoundsAndColours) {
    Load(R"({"avatars_view": {
        "bandit": {"name": {"type": "simple", "text": "Bandit"}, "prefabs_location": ["bots/a", "bots/b"],
                   "death_animations": "human", "run_sound": ["step1"], "aggression_sound_time": [2, 5.5],
                   "movement_mode": [0, 2], "hp_default_color": "#FF000080", "hp_hot_color": "green",
                   "hp_dot_color": "#12345", "color_hp_bar": [255, 0, 0, 255], "hide_name": true},
        "plain": {"name": {"type": "random_bot_name"}, "color_hp_bar": [255, 0, 0]}}})");
    const auto& bandit = *references.AvatarsView().At("bandit");
    // A "simple" name is fixed text, so it can be read without the argument.
    EXPECT_EQ(bandit.Name()->Value(nullptr), "Bandit");
    EXPECT_EQ(bandit.PrefabsLocation(), (std::vector<std::string>{"bots/a", "bots/b"}));
    EXPECT_EQ(bandit.DeathAnimations(), "human");
    EXPECT_EQ(bandit.RunSound(), std::vector<std::string>{"step1"});
    EXPECT_EQ(bandit.AgressionSoundTime(), (std::vector<float>{2, 5.5f}));
    EXPECT_EQ(bandit.MovementMode(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(bandit.HideName());
    EXPECT_FALSE(bandit.NameIsLocalized());
    // The last two hex digits are alpha: 80 in hex is 128, which gives 128/255, about 0.5.
    ExpectColor(bandit.DefaultColor(), 1, 0, 0, 128.0f / 255.0f, "hex with alpha");
    ExpectColor(bandit.HotColor(), 0, 1, 0, 1, "colour name");
    // A malformed colour gives all zeros, the same as an absent one on the next line, so code
    // using the view cannot tell the two apart.
    ExpectColor(bandit.DotColor(), 0, 0, 0, 0, "five digits do not parse");
    ExpectColor(bandit.DeltaColor(), 0, 0, 0, 0, "absent");
    ExpectColor(bandit.ColorHp(), 1, 0, 0, 1, "four channels");

    const auto& plain = *references.AvatarsView().At("plain");
    // Without the fourth number the list is dropped as a whole; it is not taken as opaque red.
    ExpectColor(plain.ColorHp(), 0, 0, 0, 0, "three channels are not a colour");
    EXPECT_TRUE(plain.Phrases().empty());
    EXPECT_TRUE(plain.PrefabsLocation().empty());
    EXPECT_EQ(plain.WallDamage(), 0);

    // One view has no name at all and the other has a name of an unknown type; both must be
    // refused with the key in the message.
    for (const char* view : {R"({})", R"({"name": {"type": "shout"}})"}) {
        SCOPED_TRACE(view);
        try {
            Load(std::string(R"({"avatars_view": {"bandit": )") + view + "}}");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Table(), "avatars_view");
            EXPECT_EQ(e.EntryId(), "bandit");
            EXPECT_NE(std::string(e.what()).find("name"), std::string::npos) << e.what();
        }
    }
}

// The association lists "fall" and "spin" while the only view is called "fall_b", and the load
// still succeeds, so these names are not matched against the views at load time.
TEST_F(KindsTest, DeathAnimationsNeedTheirForcesAndAssociationsListBaseNamesByWeapon) {
    Load(R"({"death_animation_views": {
                 "fall_b": {"forces": {"spine": [0, 2, -5.5, 9]}, "cut_limbs": [false, true],
                            "death_animation_trigger": "die_back", "death_animation_delay": 0.2}},
             "death_animation_associations": {"human": {"club": ["fall", "spin"], "pistol": []}}})");
    const auto& fall = references.DeathAnimationViews().At("fall_b");
    ASSERT_EQ(fall.ForcesViews().Size(), 1u);
    // The fourth number, 9, is ignored; a list of only two numbers is refused, as the faults below
    // show.
    EXPECT_EQ(fall.ForcesViews().At("spine"), engine::Vector3(0, 2, -5.5f));
    EXPECT_EQ(fall.CutLimbs(), (std::vector<bool>{false, true}));
    EXPECT_EQ(fall.DeathAnimationTrigger(), "die_back");
    EXPECT_FLOAT_EQ(fall.DeathAnimationDelay(), 0.2f);
    const auto& human = *references.AvatarDeathAnimationViews().At("human");
    EXPECT_EQ(human.Items().At("club"), (std::vector<std::string>{"fall", "spin"}));
    // An empty list is kept under its weapon, which differs from the weapon being absent.
    EXPECT_TRUE(human.Items().At("pistol").empty());

    // The table is given per case because the faults fall in two tables. When the whole entry is
    // the number 3 there is no key to blame, so the message must hold the entry id instead.
    const struct {
        const char* sections;
        const char* table;
        const char* mentioned;
    } faults[] = {
        {R"({"death_animation_views": {"fall_b": {"cut_limbs": []}}})", "death_animation_views", "forces"},
        {R"({"death_animation_views": {"fall_b": {"forces": {"spine": [0, 2]}}}})", "death_animation_views", "spine"},
        {R"({"death_animation_views": {"fall_b": 3}})", "death_animation_views", "fall_b"},
        {R"({"death_animation_associations": {"human": {"club": "fall"}}})", "death_animation_associations", "club"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.sections);
        try {
            Load(f.sections);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Table(), f.table);
            EXPECT_NE(std::string(e.what()).find(f.mentioned), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace goods_test

namespace goods_test {
namespace {

// What the views and the character creation look up by id, the game's content must hold.
TEST(GameContentKinds, EveryKindHasAViewLayoutsGoodsAndEveryItemItsStackView) {
    // Own set-up instead of the fixture above, so that nothing from the goods document can hide a
    // gap in the shipped content.
    FactoryManager::Init();
    NoRequests requests;
    References references(requests, nullptr);
    references.LoadFromText(engine::Files::ReadAllText((engine::SourceTree() / "content/content.json").string()));
    // Stacks and layouts are read as raw nodes, since only the presence of their ids matters here.
    const auto stacks = references.GetNode("inventory_stacks");
    const auto layouts = references.GetNode("inventories");
    EXPECT_TRUE(references.Avatars().ContainsKey("player"));
    for (const auto& [id, kind] : references.Avatars()) {
        SCOPED_TRACE(id);
        // A fatal check, because the next line looks the view up and would have nothing to read;
        // it ends the whole test, not just this kind.
        ASSERT_TRUE(references.AvatarsView().ContainsKey(id));
        const auto& view = *references.AvatarsView().At(id);
        // Follows a two-step link: the kind id leads to its view, and the view names the set of
        // death animations.
        EXPECT_TRUE(references.AvatarDeathAnimationViews().ContainsKey(view.DeathAnimations()));
        EXPECT_TRUE(layouts->Contains(kind->InventoryId()));
        EXPECT_TRUE(layouts->Contains(kind->EquipId()));
        EXPECT_TRUE(references.InventoryViews().ContainsKey(kind->EquipId()));
        // Takes the addresses of the two lists, so one loop covers worn and carried goods without
        // copying either.
        for (const auto* items : {&kind->EquipItems(), &kind->InventoryItems()})
            for (const auto& item : *items) {
                EXPECT_TRUE(stacks->Contains(item.ItemId())) << item.ItemId();
                // Equal bounds are allowed and mean a fixed amount.
                EXPECT_LE(item.MinAmount(), item.MaxAmount()) << item.ItemId();
            }
    }
    // Goes over every stack and not only those the kinds carry, so an item that no kind starts
    // with is checked too.
    for (const auto& [id, value] : *stacks) {
        EXPECT_TRUE(references.InventoryStackViews().ContainsKey(id)) << id;
        EXPECT_TRUE(references.Items().ContainsKey(id)) << id;
    }
}

}  // namespace
}  // namespace goods_test
