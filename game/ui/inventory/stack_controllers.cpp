/*
 * Draws an item stack inside an inventory cell: its icon and, depending on the kind of stack, a
 * durability bar, a count or a timed overlay. The constructor checks and stores what the view
 * needs, Init takes over the cell's widgets and subscribes to the stack, SetEnabled switches
 * between the item and the cell's empty look, and Dispose hands the widgets back. Derived classes
 * call the base Init first and the base Dispose last, so their own parts are torn down while the
 * base still stands. The functions at the end map kind names to formatter and controller classes.
 */
#include "game/ui/inventory/stack_controllers.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/entity_actions.h"
#include "game/characters/views/tooltip_formatters.h"
#include "game/core/references.h"
#include "game/ui/inventory/loot_screen_host.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// Scene references of a cell are optional, so this helper and the two below quietly skip a null
// one.
void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->SetEnabled(shown);
}

void PlaceIcon(InventoryCellContainer& container, engine::Vector2 position) {
    if (container.Icon) engine::RectTransform::Of(container.Icon->GetGameObject()).SetAnchoredPosition(position);
}

}  // namespace

// Host, screen state and cell are kept as plain pointers and must outlive the view; only the stack
// is held by shared ownership. The check reads the members because the stack parameter has already
// been moved from.
StackControllerBaseCommon::StackControllerBaseCommon(ILootScreenHost* host, InventoryViewModel* viewModel,
                                                     InventoryCellContainer* container, InventoryStackPtr stack)
    : _host(host), _viewModel(viewModel), _container(container), _stack(std::move(stack)) {
    if (!_host || !_viewModel || !_container || !_stack)
        throw engine::ArgumentNullError("a stack view needs its host, screen state, cell and stack");
    _view = _host->GetReferences().InventoryStackViews().At(_stack->Id());
    _backgroundSprite = _view->IsBuilderItem() ? _container->InactiveSpecialSprite : _container->InactiveSprite;
    // The icon's colour at this moment is taken as the empty look. The item's own colour is the
    // same with full opacity, so an icon tinted at alpha 0.4 as a placeholder shows an item at
    // alpha 1.
    if (_container->Icon) _defaultColor = _container->Icon->GetColor();
    _baseColor = _defaultColor;
    _baseColor.a = 1.0f;
}

void StackControllerBaseCommon::Init() {
    _icon = _host->UiManager().GetSprite(_view->Sprite());
    if (_container->Icon) {
        _container->Icon->SetEnabled(true);
        _container->Icon->SetSprite(_icon);
        _container->Icon->SetNativeSize();
    }
    // Announces the stack to listeners of the screen state; Dispose announces the same stack again
    // when the view lets go of it.
    _viewModel->ResourceChanged.SetItem(_stack);
    if (_container->Background) _container->Background->SetSprite(_backgroundSprite);
}

// A cell with a default sprite keeps its icon visible and swaps sprite and colour; a cell without
// one shows or hides the icon instead. The default label is visible only in the empty look.
void StackControllerBaseCommon::SetEnabled(bool state) {
    if (!state) {
        ShowDisabled();
        return;
    }
    if (_container->IconDefaultSprite && _container->Icon) {
        _container->Icon->SetSprite(_icon);
        _container->Icon->SetColor(_baseColor);
        _container->Icon->SetNativeSize();
    } else {
        SetShown(_container->Icon, true);
    }
    if (_container->DefaultLabel) _container->DefaultLabel->GetGameObject().SetActive(false);
}

// The empty look, used both for a disabled view and as the state Dispose leaves behind. The native
// size is set again because the placeholder and item sprites may differ in size.
void StackControllerBaseCommon::ShowDisabled() {
    if (_container->IconDefaultSprite && _container->Icon) {
        _container->Icon->SetSprite(_container->IconDefaultSprite);
        _container->Icon->SetColor(_defaultColor);
        _container->Icon->SetNativeSize();
    } else {
        SetShown(_container->Icon, false);
    }
    if (_container->DefaultLabel) _container->DefaultLabel->GetGameObject().SetActive(true);
}

void StackControllerBaseCommon::Dispose() {
    _viewModel->ResourceChanged.SetItem(_stack);
    ShowDisabled();
    _icon.reset();
}

void DurabilityStackController::Init() {
    StackControllerBase::Init();
    SetActive(Container().DurabilityGo, true);
    _durabilityChanged = Stack()->DurabilityChanged().Subscribe(
        [this](IInventoryStack&, std::int32_t, std::int32_t) { Refresh(); });
    // The event reports only later changes, so the starting durability is drawn by hand.
    Refresh();
    PlaceIcon(Container(), {4.0f, 0.0f});
}

// Both numbers are cast to float because integer division would turn 30 of 120 into 0 instead of
// 0.25. The broken mark depends on the durability itself, not on the bar's threshold, so a low bar
// can change colour before the mark appears.
void DurabilityStackController::Refresh() {
    const auto& stack = *Stack();
    // A stack without a maximum has nothing left to wear: it reads as broken.
    const float fill = stack.MaxDurability() > 0
                           ? static_cast<float>(stack.Durability()) / static_cast<float>(stack.MaxDurability())
                           : 0.0f;
    if (auto* bar = Container().DurabilityBar) {
        bar->SetFillAmount(fill);
        bar->SetColor(fill < BrokenThreshold ? BrokenColor : NormalColor);
    }
    SetShown(Container().Broken, stack.Durability() == 0 || stack.MaxDurability() <= 0);
}

void DurabilityStackController::SetEnabled(bool state) {
    StackControllerBase::SetEnabled(state);
    SetActive(Container().DurabilityGo, state);
    // The icon is shifted only while the item is shown beside its durability parts; the empty look
    // has it back at the origin.
    PlaceIcon(Container(), state ? engine::Vector2(4.0f, 0.0f) : engine::Vector2(0.0f));
}

void DurabilityStackController::Dispose() {
    SetActive(Container().DurabilityGo, false);
    PlaceIcon(Container(), engine::Vector2(0.0f));
    _durabilityChanged.Disconnect();
    SetShown(Container().Broken, false);
    StackControllerBase::Dispose();
}

void LimitedStackController::Init() {
    StackControllerBase::Init();
    // A changed amount is also published through the screen state, so listeners there learn of it
    // without subscribing to the stack.
    _amountChanged = Stack()->AmountChanged().Subscribe([this](IInventoryStack&, std::int32_t, std::int32_t) {
        UpdateAmountLabel();
        ViewModel().ResourceChanged.SetItem(AnyStack());
    });
    UpdateAmountLabel();
}

// A count of zero or less hides the label and leaves its old text alone. A cell without a label is
// reported to the host and the view carries on.
void LimitedStackController::UpdateAmountLabel() {
    if (!Container().CountLabel) {
        Host().ReportError("update_amount_label_error", "error Container == null False");
        return;
    }
    const auto amount = Stack()->Amount();
    Container().CountLabel->GetGameObject().SetActive(amount > 0);
    if (amount > 0) Container().CountLabel->SetText(std::to_string(amount));
}

void LimitedStackController::SetEnabled(bool state) {
    StackControllerBase::SetEnabled(state);
    // Enabling the view must not bring back the count of a stack that has run out, so the amount
    // is checked again here.
    if (Container().CountLabel) Container().CountLabel->GetGameObject().SetActive(state && Stack()->Amount() > 0);
}

void LimitedStackController::Dispose() {
    if (Container().CountLabel) Container().CountLabel->GetGameObject().SetActive(false);
    _amountChanged.Disconnect();
    StackControllerBase::Dispose();
}

// A snapshot of how the scene set up the Broken image, taken before the timed overlay borrows it
// and used by Dispose to put it back.
struct TimeLimitedStackController::OverlayLook {
    SpritePtr sprite;
    engine::Color color;
    engine::ImageType type = engine::ImageType::Simple;
    engine::FillMethod fillMethod = engine::FillMethod::Horizontal;
    float fillAmount = 1.0f;
    engine::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, offsetMin{0.0f}, offsetMax{0.0f};
    engine::Vector3 localPosition{0.0f};
    std::size_t siblingIndex = 0;
    bool enabled = false;
};

// The stack is copied to the base rather than moved, because the cast and the error message still
// read it afterwards.
TimeLimitedStackController::TimeLimitedStackController(ILootScreenHost* host, InventoryViewModel* viewModel,
                                                       InventoryCellContainer* container, InventoryStackPtr stack)
    : LimitedStackController(host, viewModel, container, stack),
      _stack(std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(stack)) {
    if (!_stack) throw engine::InvalidCastError("the stack \"" + stack->Id() + "\" is not a time-limited stack");
}

void TimeLimitedStackController::Init() {
    LimitedStackController::Init();
    _connections.Add(_stack->OnStart.Subscribe([this](float) {
        if (auto* overlay = Container().Broken) {
            overlay->SetEnabled(true);
            overlay->SetFillAmount(0.0f);
        }
        _processing = true;
    }));
    // Progress of 1.5 out of 6 fills a quarter. The clamp holds late updates at full, and a
    // duration of zero or less counts as full, which avoids the division.
    _connections.Add(_stack->OnUpdateProcess.Subscribe([this](float elapsed, float duration) {
        if (auto* overlay = Container().Broken)
            overlay->SetFillAmount(duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f);
    }));
    _connections.Add(_stack->OnFinish.Subscribe([this] { Finish(); }));
    _connections.Add(_stack->OnCancel.Subscribe([this] { Finish(); }));
    if (auto* overlay = Container().Broken) {
        auto& rect = engine::RectTransform::Of(overlay->GetGameObject());
        auto& transform = overlay->GetGameObject().GetTransform();
        // Has to come before the setters below, which overwrite nearly everything it records.
        _sceneLook = std::make_shared<OverlayLook>(OverlayLook{
            overlay->GetSprite(), overlay->GetColor(), overlay->Type(), overlay->GetFillMethod(), overlay->FillAmount(),
            rect.AnchorMin(), rect.AnchorMax(), rect.OffsetMin(), rect.OffsetMax(), transform.LocalPosition(),
            transform.SiblingIndex(), overlay->Enabled()});
        overlay->SetEnabled(true);
        overlay->SetSprite(Host().UiManager().GetSprite("UI/_Pixel"));
        overlay->SetColor(OverlayColor);
        overlay->SetType(engine::ImageType::Filled);
        overlay->SetFillMethod(engine::FillMethod::Vertical);
        // The overlay is enabled but empty until the process starts and its updates raise the
        // fill.
        overlay->SetFillAmount(0.0f);
        rect.Stretch();
        transform.SetLocalPosition(engine::Vector3(0.0f));
        transform.SetSiblingIndex(1);
    }
    _connections.Add(ViewModel().CurrentDragBegin.Selected.Subscribe(
        [this](Selection<InventoryCellPtr>&, const InventoryCellPtr&, const InventoryCellPtr& cell) {
            OnDragBegin(cell);
        }));
}

// Reached on finish, cancel, drag and disposal, and may run twice in a row: the second call
// changes nothing.
void TimeLimitedStackController::Finish() {
    SetShown(Container().Broken, false);
    _processing = false;
}

// Dragging the stack that is being used cancels the use; drags of other stacks, or with no use
// running, are ignored. Finish comes before Clear, so the view is already idle if clearing raises
// further events.
void TimeLimitedStackController::OnDragBegin(const InventoryCellPtr& cell) {
    if (!_processing || !cell || cell->Stack() != AnyStack()) return;
    Finish();
    Host().PlayerActions().Clear();
}

// A running use is cleared first, as its view is going away. The subscriptions are dropped before
// the image is restored, so no late progress event can write to the scene's look.
void TimeLimitedStackController::Dispose() {
    if (_processing) Host().PlayerActions().Clear();
    Finish();
    _connections.DisconnectAll();
    if (auto* overlay = Container().Broken; overlay && _sceneLook) {
        const auto& look = *_sceneLook;
        auto& rect = engine::RectTransform::Of(overlay->GetGameObject());
        overlay->SetSprite(look.sprite);
        overlay->SetColor(look.color);
        overlay->SetType(look.type);
        overlay->SetFillMethod(look.fillMethod);
        overlay->SetFillAmount(look.fillAmount);
        // Offsets are measured from the anchors, so the anchors go back first.
        rect.SetAnchors(look.anchorMin, look.anchorMax);
        rect.SetOffsetMin(look.offsetMin);
        rect.SetOffsetMax(look.offsetMax);
        overlay->GetGameObject().GetTransform().SetSiblingIndex(look.siblingIndex);
        overlay->GetGameObject().GetTransform().SetLocalPosition(look.localPosition);
        // Finish has hidden the image, so the scene's own enabled state is put back last.
        overlay->SetEnabled(look.enabled);
    }
    // With the snapshot gone, a second Dispose leaves the image as it is.
    _sceneLook.reset();
    LimitedStackController::Dispose();
}

// These names are the kinds FormatTooltip passes to the factory, so they must match the tooltip
// types listed by the stack views.
void RegisterTooltipFormatters(FactoryBuilder& factory) {
    factory.AddVariant<TextFormatterInventoryStackViewBase, WeaponTextFormatterInventoryStackView>("weapon");
    factory.AddVariant<TextFormatterInventoryStackViewBase, ArmorTextFormatterInventoryStackView>("armor");
    factory.AddVariant<TextFormatterInventoryStackViewBase, EmptyTextFormatterInventoryStackView>("empty");
    factory.AddVariant<TextFormatterInventoryStackViewBase, SpeedTextFormatterInventoryStackView>("speed");
}

// The names select the controller class by kind. Both "durability" and "use_durability" lead to
// the same class, so a change to DurabilityStackController reaches both kinds.
void RegisterStackControllers(FactoryBuilder& factory) {
    factory.AddVariant<IStackController, TimeLimitedStackController>("time_limited");
    factory.AddVariant<IStackController, LimitedStackController>("limited");
    factory.AddVariant<IStackController, SingleStackController>("single");
    factory.AddVariant<IStackController, DurabilityStackController>("durability");
    factory.AddVariant<IStackController, WeaponStackController>("weapon");
    factory.AddVariant<IStackController, DurabilityStackController>("use_durability");
    factory.AddVariant<IStackController, OverheatStackController>("overheat_durability");
}

}  // namespace game
