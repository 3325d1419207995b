#include "game/ai/bot_math.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float RadiansPerDegree = 0.017453292f;
constexpr float DegreesPerRadian = 57.29578f;

}  // namespace

engine::Vector3 TurnAboutVertical(engine::Vector3 v, float degrees) {
    const float radians = degrees * RadiansPerDegree;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

engine::Vector3 FacingDirection(engine::Vector3 eulerDegrees) {
    // A roll about z leaves the forward axis where it is; a pitch about x tips it down.
    const float pitch = eulerDegrees.x * RadiansPerDegree;
    const engine::Vector3 pitched(0.0f, -std::sin(pitch), std::cos(pitch));
    return TurnAboutVertical(pitched, eulerDegrees.y);
}

float AngleBetween(engine::Vector3 from, engine::Vector3 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * DegreesPerRadian;
}

}  // namespace game
