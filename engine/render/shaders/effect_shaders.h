#pragma once

#include <span>

#include "engine/render/shaders/builtin_shaders.h"

namespace engine {

// The shaders of the world's screen and shadow effects:
// - "Morvex/ShadowBaker": what a shadow camera draws casters with (as the replacement for the tag
//   "CustomShadow"): white where a caster covers the map; the camera clears to black.
// - "Hidden/MobileShadow": three blit passes over a shadow map: 0 and 1 blur it horizontally and
//   vertically by "_MobileShadowBlur" texels, 2 copies it through the edge mask "_FadeTex" (red).
// - "Morvex/XRay": a flat see-through tint ("_XRayColor") for x-ray cameras, drawn where what it draws
//   lies hidden and the stencil holds no 1 (the mark of a shown character, "Morvex/Character").
std::span<const BuiltinShaderSource> EffectShaderSources();

}  // namespace engine
