/*
 * Keeps a character's name on the HUD canvas above its neck. The constructor makes the label, and
 * Place, given the camera and the neck's current position, moves it. The label is active only when
 * the caller wants it shown and the last Place found it in view. Canvas and label are held through
 * handles, so each use first checks that they still exist.
 */
#include "game/battle/presentation/character_name_label.h"

#include "engine/render/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/dialogs/dialog_prefabs.h"

namespace game {

CharacterNameLabel::CharacterNameLabel(engine::Canvas& canvas, const std::string& name) : _canvas(canvas) {
    auto& label = DialogPrefabs::MakeLabel(canvas.GetGameObject(), "CharacterName", engine::Vector2(0.0f),
                                           engine::Vector2(240.0f, 28.0f), name);
    label.SetFontSize(FontSize);
    label.SetWordWrap(false);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    _label = label;
}

CharacterNameLabel::~CharacterNameLabel() {
    // The canvas may have destroyed the label already; then there is nothing left to remove.
    if (auto* label = _label.Get()) label->GetGameObject().GetWorld().Destroy(label->GetGameObject());
}

void CharacterNameLabel::SetShown(bool shown) {
    _shown = shown;
    // Uses the view result of the last Place, so showing the name does not bring up a label whose
    // neck is behind the camera.
    if (auto* label = _label.Get()) label->GetGameObject().SetActive(_shown && _inView);
}

bool CharacterNameLabel::Shown() const { return _shown; }

engine::Label* CharacterNameLabel::Label() const { return _label.Get(); }

void CharacterNameLabel::Place(const engine::Camera& camera, const engine::Vector3& neck) {
    auto* label = _label.Get();
    auto* canvas = _canvas.Get();
    if (!label || !canvas) return;
    const auto screen = camera.WorldToScreenPoint(neck);
    engine::Vector2 local(0.0f);
    // The depth test comes first and skips the conversion for a point behind the camera. The lift
    // is added in screen pixels, so it does not shrink with distance.
    _inView = screen.z > 0 && engine::RectTransform::ScreenPointToLocalPointInRectangle(
                                  canvas->Rect(), {screen.x, screen.y + LiftPixels}, canvas->EventCamera(), local);
    label->GetGameObject().SetActive(_shown && _inView);
    if (_inView) engine::RectTransform::Of(label->GetGameObject()).SetAnchoredPosition(local);
}

}  // namespace game
