#pragma once

#include <memory>

#include "engine/base/event.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TagInventoryCell;

struct ReloadButtonContainer {
    // Non-owning, provided by the scene; each may be absent.
    engine::Transform* RootTransform = nullptr;
    engine::GameObject* ActiveGo = nullptr;
    engine::GameObject* InactiveGo = nullptr;
};

// Starts a reload of the rechargeable weapon the player's character wears.
class ReloadButtonController : public ControllerBase {
public:
    ReloadButtonContainer Container;

    void Init(const ActionButtonsContext& context);
    void Dispose() override;
    void OnPointerDown();
    void OnPointerUp();

private:
    void Redraw();

    ActionButtonsContext _context;
    std::shared_ptr<TagInventoryCell> _equipInventoryCell;
    engine::Connections _connections;
};

}  // namespace game
