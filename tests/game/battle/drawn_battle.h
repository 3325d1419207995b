#pragma once

// A battle drawn by a render device: its characters are our skinned, dressed models.

#include "engine/render/null_render_device.h"
#include "engine/resources/asset_store.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {

struct DrawnBattle {
    // The device the battle draws with; a recording one when none is given.
    explicit DrawnBattle(engine::RenderDevice* device = nullptr) {
        engine::RenderDevice::SetMain(device ? device : &recording);
        rig.assets = &store;
        rig.Start();
    }
    ~DrawnBattle() {
        rig.battle->Dispose();
        rig.battle = nullptr;
        engine::RenderDevice::SetMain(nullptr);
    }
    DrawnBattle(const DrawnBattle&) = delete;
    DrawnBattle& operator=(const DrawnBattle&) = delete;

    engine::NullRenderDevice recording;
    engine::AssetStore store{engine::SourceTree() / "content"};
    BattleRig rig{false};
};

}  // namespace battle_test
