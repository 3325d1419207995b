#pragma once

// Shared by the goods tests and benches: the small content document of tests/fixtures/characters,
// loaded into a description database that the inventory model and the rule kinds both reach, and
// holders of inventories built from its layouts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/files.h"
#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/items/equip_behaviour.h"
#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/rule_services.h"

namespace goods_test {

using namespace game;

inline RawNodePtr Node(std::string_view json) { return engine::Json::ParseNode(json); }

// What the recording equip behaviour was told, in order.
inline std::vector<std::string>& EquipLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs "weared:<id>", "removed:<id>", "changed:<id>"; refuses removal while "keep" is set.
class RecordingEquipBehaviour final : public IEquipBehaviour {
public:
    explicit RecordingEquipBehaviour(const RawNodePtr&) {}
    bool CheckRemove(IEntity*, IInventoryStack*, const IInventoryCell*) const override { return !Keep(); }
    void Weared(IEntity*, IInventoryStack* stack) const override { EquipLog().push_back("weared:" + stack->Id()); }
    void Removed(IEntity*, IInventoryStack* stack) const override { EquipLog().push_back("removed:" + stack->Id()); }
    void Changed(IEntity*, IInventoryStack* stack) const override { EquipLog().push_back("changed:" + stack->Id()); }
    static bool& Keep() {
        static bool keep = false;
        return keep;
    }
};

class NoRequests final : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// A fixture document of tests/fixtures/characters with every other table the database builds
// present and empty.
inline RawNodePtr FixtureDocument(std::string_view name) {
    const auto document = engine::Json::ParseNode(engine::Files::ReadAllText(
        (engine::SourceTree() / "tests/fixtures/characters" / std::string(name)).string()));
    for (const auto& table : References::TableKeys())
        if (!document->Contains(table)) document->Set(table, RawNode::Make());
    return document;
}

// The database with the goods document, installed for the inventory model and for the rules.
class GoodsContent {
public:
    GoodsContent() {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IEquipBehaviour, RecordingEquipBehaviour>("recording");
        References::SetInstance(&_references);
        _references.LoadFromText(engine::Json::Write(Document()));
        // The rules hold the database without owning it.
        RuleServices::SetReferences(std::shared_ptr<const IRuleReferences>(std::shared_ptr<void>(), &_references));
        EquipLog().clear();
        RecordingEquipBehaviour::Keep() = false;
    }
    ~GoodsContent() {
        RuleServices::SetReferences(nullptr);
        References::SetInstance(nullptr);
    }
    GoodsContent(const GoodsContent&) = delete;
    GoodsContent& operator=(const GoodsContent&) = delete;

    References& Database() { return _references; }

    static RawNodePtr Document() { return FixtureDocument("goods.json"); }

private:
    NoRequests _requests;
    References _references{_requests, nullptr};
};

// Inventories of the given layouts, in order, with an optional part init per layout.
inline std::shared_ptr<Inventories> MakeInventories(const std::vector<std::string>& layouts, IEntity* owner = nullptr) {
    auto inventories = std::make_shared<Inventories>(owner, RawNode::Make());
    for (const auto& layout : layouts)
        inventories->AddInventory(Inventories::BuildInventory(
            owner, layout, static_cast<std::int32_t>(inventories->InventoryParts().size()), RawNode::Make()));
    return inventories;
}

// A stack of the item with the state given as JSON.
inline InventoryStackPtr Stack(const std::string& id, std::string_view state = "{}") {
    return BuildInventoryStack(id, Node(state));
}

inline InventoryStackPtr Limited(const std::string& id, std::int32_t amount) {
    return Stack(id, "{\"amount\": " + std::to_string(amount) + "}");
}

// A holder of goods (a character stand-in): "inventories" and "equip" of the given layouts.
struct Holder {
    explicit Holder(const std::vector<std::string>& carried, const std::vector<std::string>& worn = {"equip"})
        : entity(std::make_shared<Entity>("holder")),
          inventories(MakeInventories(carried, entity.get())),
          equip(MakeInventories(worn, entity.get())) {
        entity->AddProperty("inventories", inventories);
        entity->AddProperty("equip", equip);
    }
    std::shared_ptr<Entity> entity;
    std::shared_ptr<Inventories> inventories;
    std::shared_ptr<Inventories> equip;
};

// A profile whose battle character is a holder.
struct Profile {
    explicit Profile(const std::vector<std::string>& carried, const std::vector<std::string>& worn = {"equip"})
        : character(carried, worn), entity(std::make_shared<Entity>("player")) {
        entity->AddProperty("character", character.entity);
    }
    Holder character;
    std::shared_ptr<Entity> entity;
};

// The amounts of every cell in search order, empty cells as -1.
inline std::vector<int> Amounts(const IInventories& inventories) {
    std::vector<int> amounts;
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells()) amounts.push_back(cell->IsEmpty() ? -1 : cell->Stack()->GetAmount());
    return amounts;
}

}  // namespace goods_test
