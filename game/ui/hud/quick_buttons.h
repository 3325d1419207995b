#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "game/ui/hud/attack_button.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
class Transform;
}  // namespace engine

namespace game {

class IUseFeedback;
class TagInventoryCell;

struct QuickButtonContainer {
    // Non-owning, provided by the scene; each may be absent.
    engine::Transform* RootTransform = nullptr;
    engine::Image* Icon = nullptr;
    engine::Label* CountLabel = nullptr;
    // The icon of an empty slot.
    std::shared_ptr<const engine::Sprite> DefaultIcon;
    engine::GameObject* ActiveGo = nullptr;
    engine::GameObject* InactiveGo = nullptr;
};

// One quick slot: uses, or first puts on, the item lying in the quick equipment cell of its tag.
class QuickButtonController : public ControllerBase {
public:
    QuickButtonContainer Container;

    void Init(const ActionButtonsContext& context, IUseFeedback& feedback, const std::string& equipTag);
    void Dispose() override;
    void OnPointerDown();
    void OnPointerUp();

private:
    void Follow(const std::shared_ptr<IInventoryStack>& stack);
    void Redraw();
    void Equip(const IInventoryStack& stack);

    ActionButtonsContext _context;
    IUseFeedback* _feedback = nullptr;
    std::shared_ptr<TagInventoryCell> _equipInventoryCell;
    engine::Connections _connections;
    engine::Connection _amountChanged;
};

}  // namespace game
