#pragma once

#include <memory>
#include <string_view>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/core/factory_builder.h"
#include "game/ui/inventory/inventory_view_model.h"

namespace game {

class ILootScreenHost;
class InventoryStackView;

class IController {
public:
    virtual ~IController() = default;
    virtual void Init() = 0;
    virtual void Dispose() = 0;
};

// How a stack is drawn inside a cell view; chosen by the stack's kind.
class IStackController : public IController {
public:
    static constexpr std::string_view FamilyName = "IStackController";
    // (the screen's host, the screen's state, the cell view's references, the stack); all but the
    // stack are non-owning and outlive the view.
    using FactoryArgs = FactoryArguments<ILootScreenHost*, InventoryViewModel*, InventoryCellContainer*, InventoryStackPtr>;

    virtual const SpritePtr& BackgroundSprite() const = 0;
    // The normal look, or the dimmed one while the stack is dragged away.
    virtual void SetEnabled(bool state) = 0;
};

// The icon and background every stack view shows.
class StackControllerBaseCommon : public IStackController {
public:
    const SpritePtr& BackgroundSprite() const override { return _backgroundSprite; }
    void Init() override;
    void SetEnabled(bool state) override;
    void Dispose() override;

protected:
    StackControllerBaseCommon(ILootScreenHost* host, InventoryViewModel* viewModel, InventoryCellContainer* container,
                              InventoryStackPtr stack);
    const InventoryStackPtr& AnyStack() const { return _stack; }
    ILootScreenHost& Host() const { return *_host; }
    InventoryViewModel& ViewModel() const { return *_viewModel; }
    InventoryCellContainer& Container() const { return *_container; }
    const InventoryStackView& View() const { return *_view; }

private:
    void ShowDisabled();

    ILootScreenHost* _host;
    InventoryViewModel* _viewModel;
    InventoryCellContainer* _container;
    InventoryStackPtr _stack;
    std::shared_ptr<const InventoryStackView> _view;
    SpritePtr _backgroundSprite;
    SpritePtr _icon;
    engine::Color _defaultColor;
    engine::Color _baseColor;
};

// The base typed by the stack class it shows (InvalidCastError for a stack of another class).
template <class T>
class StackControllerBase : public StackControllerBaseCommon {
public:
    StackControllerBase(ILootScreenHost* host, InventoryViewModel* viewModel, InventoryCellContainer* container,
                        InventoryStackPtr stack)
        : StackControllerBaseCommon(host, viewModel, container, stack), _typed(Cast(stack)) {}
    const std::shared_ptr<T>& Stack() const { return _typed; }

private:
    static std::shared_ptr<T> Cast(const InventoryStackPtr& stack) {
        auto typed = std::dynamic_pointer_cast<T>(stack);
        if (!typed)
            throw engine::InvalidCastError("the stack \"" + (stack ? stack->Id() : std::string("null")) +
                                           "\" is not of the kind its view shows");
        return typed;
    }
    std::shared_ptr<T> _typed;
};

// A durability bar, in the broken colour below a quarter, and the broken mark at 0.
class DurabilityStackController : public StackControllerBase<DurabilityInventoryStack> {
public:
    static constexpr engine::Color NormalColor{193.0f / 255.0f, 147.0f / 255.0f, 0.0f, 1.0f};
    static constexpr engine::Color BrokenColor{201.0f / 255.0f, 44.0f / 255.0f, 44.0f / 255.0f, 1.0f};
    static constexpr float BrokenThreshold = 0.25f;

    using StackControllerBase::StackControllerBase;
    void Init() override;
    void SetEnabled(bool state) override;
    void Dispose() override;

private:
    void Refresh();
    engine::Connection _durabilityChanged;
};

class WeaponStackController final : public DurabilityStackController {
public:
    using DurabilityStackController::DurabilityStackController;
};

class OverheatStackController final : public DurabilityStackController {
public:
    using DurabilityStackController::DurabilityStackController;
};

// The amount label of a counted stack.
class LimitedStackController : public StackControllerBase<LimitedInvetoryStack> {
public:
    using StackControllerBase::StackControllerBase;
    void Init() override;
    void SetEnabled(bool state) override;
    void Dispose() override;

private:
    void UpdateAmountLabel();
    engine::Connection _amountChanged;
};

// A counted stack whose use takes time: a fill over the cell while it is used. Dragging it away
// or closing the screen cancels the use.
class TimeLimitedStackController final : public LimitedStackController {
public:
    static constexpr engine::Color OverlayColor{0x29 / 255.0f, 0xA4 / 255.0f, 0xA2 / 255.0f, 0x64 / 255.0f};

    TimeLimitedStackController(ILootScreenHost* host, InventoryViewModel* viewModel, InventoryCellContainer* container,
                               InventoryStackPtr stack);
    void Init() override;
    void Dispose() override;
    bool Processing() const { return _processing; }

private:
    // The scene's look of the Broken image, given back on disposal so that a durability view
    // later shown in the same cell finds its broken mark.
    struct OverlayLook;
    void Finish();
    void OnDragBegin(const InventoryCellPtr& cell);

    std::shared_ptr<TimeLimitedInvetoryStack> _stack;
    bool _processing = false;
    std::shared_ptr<OverlayLook> _sceneLook;
    engine::Connections _connections;
};

class SingleStackController final : public StackControllerBase<SingleInventoryStack> {
public:
    using StackControllerBase::StackControllerBase;
};

void RegisterTooltipFormatters(FactoryBuilder& factory);
void RegisterStackControllers(FactoryBuilder& factory);

}  // namespace game
