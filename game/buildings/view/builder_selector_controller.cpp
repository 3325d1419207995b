/*
 * Bobs the corner meshes each frame and places the corner markers only when Size changes. The
 * markers get world poses computed from the frame's position and rotation at that moment; its
 * scale plays no part.
 */
#include "game/buildings/view/builder_selector_controller.h"

#include <array>
#include <cmath>

#include "engine/scene/transform.h"
#include "game/buildings/view/builder_structure.h"

namespace game {

engine::Vector3 BuilderSelectorController::GetPosition(const engine::Vector3& offset) const {
    return Frame().Position() + Frame().Rotation() * offset;
}

engine::Quaternion BuilderSelectorController::GetRotation(const engine::Quaternion& rotation) const {
    return Frame().Rotation() * rotation;
}

void BuilderSelectorController::Update() {
    constexpr float fullTurn = 6.2831855f;
    _timer += static_cast<float>(Time().deltaTime) * CornerMeshesSpeed;
    // Wrapping by a full turn leaves the sine unchanged and stops the timer from growing until it
    // loses float precision.
    if (_timer >= fullTurn) _timer -= fullTurn;
    const float s = std::sin(_timer);
    for (const auto& mesh : CornersMeshes)
        if (auto* object = mesh.Get())
            object->GetTransform().SetLocalPosition(engine::Vector3(s, 0.0f, s) * CornerMeshesAmplitude);
    if (Size == _sizeOld) return;
    _sizeOld = Size;
    const float hx = Size.x / 2, hz = Size.y / 2;
    // A Size of (4, 2) puts the first corner at (-2, 0, -1). Corners must be listed in this order,
    // since each index also fixes the marker's yaw.
    const std::array<std::pair<engine::Vector3, float>, 4> corners{
        {{{-hx, 0, -hz}, 0.0f}, {{hx, 0, -hz}, -90.0f}, {{-hx, 0, hz}, 90.0f}, {{hx, 0, hz}, 180.0f}}};
    for (std::size_t i = 0; i < corners.size() && i < Corners.size(); ++i)
        if (auto* corner = Corners[i].Get())
            corner->GetTransform().SetPositionAndRotation(
                GetPosition(corners[i].first),
                GetRotation(StructureYaw(corners[i].second)));
}

}  // namespace game
