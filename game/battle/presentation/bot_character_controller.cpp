/*
 * Keeps a bot's body mesh in step with its items. OnInit picks a body part for each dressed tag,
 * stores it in _parts, builds the first body and subscribes to equipment, inventory and drop
 * events. Those events lead to Redress, which derives each tag's next part from the stored one and
 * rebuilds the mesh.
 */
#include "game/battle/presentation/bot_character_controller.h"

#include "engine/render/scene/skinned_mesh_renderer.h"
#include "game/battle/battle_controller.h"
#include "game/battle/presentation/character_generation_controller.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/character_services.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_interfaces.h"

namespace game {
namespace {

int EquipmentPart(const CharacterModelView& equipment, const std::string& tag) {
    if (!equipment.Equip().contains(tag)) return 0;
    return equipment.GetBodypartId(tag);
}

// Parts are appended in the order of inventory parts and their cells. That order matters for the
// equipment, whose first entry is the fallback in SetPartItem.
void PartsOfTag(const std::string& tag, const IInventories& inventories, std::vector<int>& parts) {
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells())
            if (const auto& stack = cell->Stack(); stack && stack->Tags().contains(tag))
                parts.push_back(CharacterServices::BodypartViews().StackBodypart(stack->Id()));
}

}  // namespace

std::vector<int> EquipmentBodyView(const CharacterModelView& equipment) {
    std::vector<int> view;
    for (const auto& tag : DressedTags()) view.push_back(EquipmentPart(equipment, tag));
    return view;
}

TagStacks StacksOfTag(const std::string& tag, const IInventories& inventories, const IInventories& equipment,
                      const CharacterModelView& view) {
    TagStacks stacks;
    PartsOfTag(tag, inventories, stacks.inventoryParts);
    PartsOfTag(tag, equipment, stacks.equipmentParts);
    // GetBodypartId answers for the worn item when the cell is filled, so it can give the empty
    // look only for an empty cell. For a filled one the part is looked up by the ids of the cell
    // and its inventory part.
    if (!view.Equip().contains(tag)) {
        stacks.emptyCellPart = 0;
    } else if (const auto& cell = view.GetEquipCell(tag); !cell->Stack()) {
        stacks.emptyCellPart = view.GetBodypartId(tag);
    } else {
        const auto& parts = view.Model()->Equip()->InventoryParts();
        // A negative index becomes a huge unsigned number, fails the bounds test below and gives
        // -1.
        const auto index = static_cast<std::size_t>(cell->InventoryIndex());
        stacks.emptyCellPart =
            index < parts.size() ? CharacterServices::BodypartViews().CellBodypart(parts[index]->Id(), cell->Id()) : -1;
    }
    return stacks;
}

void BotCharacterController::OnInit() {
    auto* container = Container();
    auto* body = container ? container->BodyRenderer.Get() : nullptr;
    auto* generator = Battle().BodyGenerator();
    // Headless characters have no body to dress.
    if (!body || !generator) return;
    _renderers = {body};
    const auto view = EquipmentBodyView(ModelView());
    // Relies on the view having one entry per dressed tag in the same order. The parts are stored
    // even for a dead character, because Redress starts from them.
    for (std::size_t i = 0; i < view.size(); ++i) _parts[DressedTags()[i]] = view[i];
    // A character already dead counts as having dropped its items, so later inventory changes
    // redress it.
    if (IsDead()) {
        _itemsDropped = true;
        Redress();
    } else {
        generator->GenerateBody(_renderers, Battle().FitBodyView(view), container->CombineBodyMesh, false, nullptr);
    }
    auto& model = *Model();
    // While the character lives, equipment changes drive its look; from the drop on, changes of
    // what is left on the body do.
    _dressing += ModelView().OnEqipmentChanged().Subscribe([this](TagInventoryCell&) {
        if (!IsDead()) Redress();
    });
    _dressing += model.Inventories()->InventoryChanged().Subscribe([this](IInventories&) {
        if (_itemsDropped) Redress();
    });
    _dressing += model.Equip()->InventoryChanged().Subscribe([this](IInventories&) {
        if (_itemsDropped) Redress();
    });
    _dressing += model.OnMakeDrop().Subscribe([this](CharacterModel&) {
        _itemsDropped = true;
        Redress();
    });
}

void BotCharacterController::Redress() {
    auto* generator = Battle().BodyGenerator();
    auto* container = Container();
    // Dispose empties the renderers, which makes a later call return here.
    if (!generator || !container || _renderers.empty()) return;
    const auto& model = *Model();
    const bool alive = !IsDead();
    std::vector<int> view;
    for (const auto& tag : DressedTags()) {
        // A reference into the map, so the choice is kept for the next call. A dead bot showing
        // part 12 keeps it while a stack in its inventories still gives 12, and changes to the
        // empty cell's part once that stack is taken.
        auto& part = _parts[tag];
        part = SetPartItem(part, StacksOfTag(tag, *model.Inventories(), *model.Equip(), ModelView()), alive);
        view.push_back(part);
    }
    generator->GenerateBody(_renderers, Battle().FitBodyView(view), container->CombineBodyMesh, false, nullptr);
}

void BotCharacterController::Dispose() {
    _renderers.clear();
    _dressing.DisconnectAll();
    CharacterController::Dispose();
}

}  // namespace game
