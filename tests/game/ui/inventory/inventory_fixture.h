/*
 * Puts a working loot screen together for the inventory tests and supplies short helpers to fill
 * it and drag in it. Content installs the game data process-wide, FakeLootHost plays the battle
 * that the dialog asks about the player, and Screen owns both along with the UI world and the
 * dialog. A test builds a Screen, fills inventories with Loot, Stack and Put, calls Open and then
 * drives touches or the view model. Content resets the shared pointers to null when destroyed, so
 * two of them must not overlap.
 */
#pragma once

// The inventory screen over the game's own content: a player character wearing the equipment and
// carrying the backpack layouts, a loot chest, and the loot dialog built by its prefab under an
// overlay host on a 1280x720 canvas with an event system that the tests drive with touches.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/inventory/inventory_buttons_handler.h"
#include "game/ui/inventory/inventory_cells_controller.h"
#include "game/ui/inventory/loot_dialog.h"
#include "game/ui/inventory/loot_screen_host.h"
#include "game/ui/inventory/stack_controllers.h"
#include "tests/game/ui/ui_fixture.h"

namespace inventory_test {

using namespace game;

// Drops the request and calls neither callback, so anything waiting for downloaded bytes simply
// stays without them.
class NoRequests final : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// The game's content document, installed for the goods and the rules.
class Content {
public:
    Content() {
        FactoryManager::Init();
        References::SetInstance(&references);
        const auto document =
            engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
        // A loot layout whose only cell takes nothing but iron helmets.
        document->At("inventories").AsNode()->Set(
            "loot_helmet_rack", engine::Json::ParseNode(R"({"cells": {"0": {"type": "item", "item": "iron_helmet"}}})"));
        // The changed document is written back to text, so the added layout is loaded by the same
        // path as the rest of the content.
        references.LoadFromText(engine::Json::Write(document));
        // Built on an empty owner, this shared_ptr points at the member without owning it and will
        // never delete it. It is valid only as long as this object lives.
        RuleServices::SetReferences(std::shared_ptr<const IRuleReferences>(std::shared_ptr<void>(), &references));
    }
    // The body runs before the members are destroyed, so neither shared pointer is left aimed at
    // dead references.
    ~Content() {
        RuleServices::SetReferences(nullptr);
        References::SetInstance(nullptr);
    }
    NoRequests requests;
    // Declared after requests, which it is constructed from.
    References references{requests, nullptr};
};

// The battle as the screen sees it: the player's character with its stats, states and queue, and
// the goods shown beside the loot.
class FakeLootHost final : public ILootScreenHost {
public:
    FakeLootHost(UiWorld& ui, engine::Canvas& canvas, const References& references)
        : _ui(ui), _canvas(canvas), _references(references) {
        // The character is created by its member initialiser before this body runs, so its stats
        // can already be set. Both modifiers are 1, which leaves a multiplied speed unchanged.
        Stat("move_speed").SetAmount(5);
        Stat("move_speed_modifier").SetAmount(1);
        Stat("attack_speed_modifier").SetAmount(1);
    }

    IUiGameManager& UiManager() override { return _ui.manager; }
    const References& GetReferences() const override { return _references; }
    IEntity& PlayerCharacter() override { return *character; }
    EntityActions& PlayerActions() override { return *character->Actions(); }
    IEntity* PlayerProfile() override { return nullptr; }
    // Hands out the separate set built below, not the equipment inside the character's own state,
    // so tests should put worn items into this one.
    std::shared_ptr<IInventories> PlayerEquip() override { return equip; }
    // The weapon is whatever lies in the first cell of the first part. An empty cell, a stack that
    // is no weapon, a durability of 0 or a missing description all fall back to "fists".
    const WeaponDescription& PlayerWeapon() const override {
        const auto& weapon = equip->InventoryParts()[0]->Cells()[0]->Stack();
        const auto worn = std::dynamic_pointer_cast<WeaponInventoryStack>(weapon);
        if (worn && worn->Durability() > 0 && worn->WeaponItemDescription()) return *worn->WeaponItemDescription();
        return *_references.Weapons().At("fists");
    }
    engine::Canvas& MainCanvas() override { return _canvas; }
    // Errors are collected instead of thrown, so a test that expects none has to look at the list.
    void ReportError(const std::string& name, const std::string& message) override {
        errors.push_back(name + ": " + message);
    }

    IResource& Stat(const char* id) { return GetResourceCollection(character.get(), "stats")[id]; }

    // Must stay declared above equip, whose initialiser takes this pointer as its owner.
    std::shared_ptr<CharacterModel> character = std::make_shared<CharacterModel>(
        "player",
        engine::Json::ParseNode(R"({"stats": {"health": {"type": "static_resource"}, "armor": {"type": "static_resource"},
                                              "move_speed": {"type": "static_resource"},
                                              "move_speed_modifier": {"type": "static_resource"},
                                              "attack_speed_modifier": {"type": "static_resource"}}})"),
        engine::Json::ParseNode(R"({"equip": {"0": {"id": "character_equip", "inventory": {}}}})"));
    // What the screen shows of the player: worn cells of the same layout, then a backpack, all worn
    // by the character, so that one inventories object holds tag cells and plain cells alike.
    std::shared_ptr<IInventories> equip = std::make_shared<Inventories>(
        character.get(), engine::Json::ParseNode(R"({"0": {"id": "character_equip", "inventory": {}},
                                                     "1": {"id": "character_backpack", "inventory": {}}})"));
    std::vector<std::string> errors;

private:
    UiWorld& _ui;
    engine::Canvas& _canvas;
    const References& _references;
};

inline InventoryStackPtr Stack(const std::string& id, const std::string& state = "{}") {
    return BuildInventoryStack(id, engine::Json::ParseNode(state));
}

// Each part gets the number of parts already there as its index: with two layouts the first is 0
// and the second 1, the same numbers that Put and CellOf take.
inline std::shared_ptr<Inventories> Loot(const std::vector<std::string>& layouts = {"loot_chest"}) {
    auto loot = std::make_shared<Inventories>(nullptr, RawNode::Make());
    for (const auto& layout : layouts)
        loot->AddInventory(Inventories::BuildInventory(
            nullptr, layout, static_cast<std::int32_t>(loot->InventoryParts().size()), RawNode::Make()));
    return loot;
}

// The outcome of Add is dropped, so a cell that refuses the stack goes unnoticed here; check it
// with CellOf where that matters.
inline void Put(IInventories& inventories, int part, int cell, const InventoryStackPtr& stack) {
    inventories.InventoryParts()[static_cast<std::size_t>(part)]->Cells()[static_cast<std::size_t>(cell)]->Add(*stack);
}

inline const InventoryCellPtr& CellOf(IInventories& inventories, int part, int cell) {
    return inventories.InventoryParts()[static_cast<std::size_t>(part)]->Cells()[static_cast<std::size_t>(cell)];
}

// The screen built and initialised, with loot given; Open shows it.
class Screen {
public:
    // The order matters: the host needs the canvas, the dialog needs the overlay and the host, and
    // the manager is given the overlay once that is initialised. The two counts set how many cell
    // views are built, not how many cells the inventories have.
    explicit Screen(int lootCells = 9, int equipCells = 20) {
        canvasObject.AddComponent<engine::Canvas>().SetScreenSize({1280, 720});
        canvas = canvasObject.GetComponent<engine::Canvas>();
        ui.world.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>(ui.manager.input);
        host = std::make_unique<FakeLootHost>(ui, *canvas, content.references);
        overlay = &ui.world.CreateGameObject("Overlay", &canvasObject.GetTransform())
                       .AddComponent<OverlayDialogsController>();
        dialog = &DialogPrefabs::BuildLootDialog(*overlay, *host, lootCells, equipCells);
        ui.Frame();
        overlay->Init(ui.manager);
        ui.manager.dialogs.SetOverlayDialogs(overlay);
    }
    // The overlay is disposed here, while the host, the UI world and the content are still alive;
    // they are destroyed after this body.
    ~Screen() {
        overlay->Dispose();
    }

    // The member keeps the inventories alive for as long as the screen shows them. The frames run
    // after Show give the dialog 0.6 seconds before a test touches it.
    void Open(const std::shared_ptr<Inventories>& lootInventories) {
        loot = lootInventories;
        dialog->SetInventory(loot);
        dialog->Show();
        ui.Run(0.6);
    }

    InventoryCellController& LootView(int index) { return *dialog->InventoryUiContainer.LootSlotsController->Container.Cells[static_cast<std::size_t>(index)]; }
    InventoryCellController& EquipView(int index) { return *dialog->InventoryUiContainer.EquipSlotsController->Container.Cells[static_cast<std::size_t>(index)]; }
    InventoryViewModel& Model() { return *dialog->ViewModel(); }
    // Uses the world position directly as a screen point, which relies on the canvas measuring in
    // screen pixels.
    engine::Vector2 ScreenPointOf(InventoryCellController& view) {
        const auto p = view.GetGameObject().GetTransform().Position();
        return {p.x, p.y};
    }
    // A touch from one cell view to another, over a few frames.
    void DragBetween(InventoryCellController& from, InventoryCellController& to) {
        // Both points are taken before the touch begins, so a view that moves during the drag
        // cannot shift the destination.
        const auto a = ScreenPointOf(from);
        const auto b = ScreenPointOf(to);
        ui.manager.input.TouchDown(0, a);
        ui.Frame();
        for (int i = 1; i <= 4; ++i) {
            // Moves in quarters and ends exactly on the target: from x = 100 to 300 the touch
            // passes 150, 200, 250 and 300. A frame after each step lets the event system see the
            // movement.
            ui.manager.input.TouchMove(0, a + (b - a) * (static_cast<float>(i) / 4.0f));
            ui.Frame();
        }
        ui.manager.input.TouchUp(0, b);
        ui.Frame();
    }

    // Declared first so that the content is installed before the host and the dialog are built,
    // and removed after they are gone.
    Content content;
    UiWorld ui;
    engine::GameObject& canvasObject = ui.world.CreateGameObject("Canvas");
    engine::Canvas* canvas = nullptr;
    std::unique_ptr<FakeLootHost> host;
    OverlayDialogsController* overlay = nullptr;
    LootDialog* dialog = nullptr;
    std::shared_ptr<Inventories> loot;
};

}  // namespace inventory_test
