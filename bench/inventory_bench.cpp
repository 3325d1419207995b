// The goods model under load: adding stacks into a 40-cell backpack (merging into stacks of the
// same goods, then the first free cell, then failing once it is full), and dragging between two
// holders (moves, merges and swaps), both reported as time per operation.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"

namespace {

using namespace game;

class NoRequests : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// The game's own content, installed once for the whole run.
struct Content {
    Content() {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        FactoryManager::Init();
        References::SetInstance(&references);
        references.LoadFromText(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    }
    NoRequests requests;
    References references{requests, nullptr};
};

Content& TheContent() {
    static Content content;
    return content;
}

constexpr int Operations = 1000;
constexpr int BackpackCells = 40;

std::shared_ptr<Inventories> Backpack() {
    auto cells = RawNode::Make();
    for (int i = 0; i < BackpackCells; ++i) {
        auto cell = RawNode::Make();
        cell->Set("type", "simple");
        cells->Set(std::to_string(i), cell);
    }
    auto layout = RawNode::Make();
    layout->Set("cells", cells);
    auto inventories = std::make_shared<Inventories>(nullptr, RawNode::Make());
    inventories->AddInventory(std::make_shared<Inventory>(nullptr, "backpack", 0, layout, RawNode::Make()));
    return inventories;
}

// Goods in a fixed mixed order: counted goods of small amounts that merge, and now and then a
// weapon that takes a cell of its own.
std::vector<InventoryStackPtr> Goods(int count) {
    static const char* const ids[] = {"wood", "stone", "scrap", "wood", "stone", "berries"};
    std::vector<InventoryStackPtr> goods;
    goods.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string id = i % 100 == 99 ? "knife" : ids[i % 6];
        auto state = RawNode::Make();
        state->Set("amount", 1 + (i * 7) % 6);
        goods.push_back(BuildInventoryStack(id, state));
    }
    return goods;
}

void AddIntoBackpack(benchmark::State& state) {
    TheContent();
    const auto backpack = Backpack();
    std::int64_t placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backpack->ClearCells();
        auto goods = Goods(Operations);
        state.ResumeTiming();
        for (const auto& stack : goods) placed += backpack->Add(*stack) ? 1 : 0;
    }
    state.counters["per_add"] =
        benchmark::Counter(Operations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["placed_share"] =
        static_cast<double>(placed) / static_cast<double>(state.iterations() * Operations);
}
BENCHMARK(AddIntoBackpack)->Unit(benchmark::kMicrosecond);

void DragBetweenHolders(benchmark::State& state) {
    TheContent();
    const auto left = Backpack();
    const auto right = Backpack();
    for (const auto& stack : Goods(BackpackCells)) left->Add(*stack);
    for (const auto& stack : Goods(BackpackCells / 2)) right->Add(*stack);
    // A fixed walk of cell pairs, so every run drags the same way.
    std::uint32_t walk = 12345;
    auto next = [&walk] {
        walk = walk * 1103515245u + 12345u;
        return static_cast<std::int32_t>((walk >> 16) % BackpackCells);
    };
    std::int64_t dragged = 0;
    for (auto _ : state) {
        for (int i = 0; i < Operations; ++i) {
            auto& from = (i % 2 == 0) ? *left : *right;
            auto& to = (i % 2 == 0) ? *right : *left;
            const auto fromCell = next();
            const auto toCell = next();
            if (!from.CheckDragItemTo(0, fromCell, to, 0, toCell)) continue;
            from.DragItemTo(0, fromCell, to, 0, toCell, true);
            ++dragged;
        }
    }
    state.counters["per_drag_attempt"] =
        benchmark::Counter(Operations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["dragged_share"] =
        static_cast<double>(dragged) / static_cast<double>(state.iterations() * Operations);
}
BENCHMARK(DragBetweenHolders)->Unit(benchmark::kMicrosecond);

}  // namespace
