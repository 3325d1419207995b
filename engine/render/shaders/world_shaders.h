#pragma once

#include <span>

#include "engine/render/shaders/builtin_shaders.h"

namespace engine {

// The shaders the world is drawn with: "Morvex/Terrain" (ground coloured by its vertex colours),
// "Morvex/Grass" (blades that bend in the wind), "Morvex/Structure" (walls, floors, roofs, doors)
// and "Morvex/Object" (chests, bushes, trees, rocks; dissolves away). All are lit by the scene
// renderer's light values and share the keywords FOG (linear fog from "_FogParamZ" and
// "_FogParamW": factor = depth × Z + W), HIGH (the dynamic shadow map "_LightMapDynamic" through
// "_shadowMatrix", darkened by "_ShadowOpacity") and ULTRA (softer shadow edges, and on the ground
// with REFLECTION the mirrored scene "_ReflectionTex"). Structures and objects carry the tag
// "CustomShadow", so a shadow camera can draw them with a replacement shader; the shadow map darkens
// the ground and the grass only. "Morvex/UnlitAlphaVertexColor" draws marks in their vertex colours,
// blended by their alpha. "Morvex/Character" is the object look on skinned meshes (bone palette
// "u_Bones"); "Hidden/CharacterGenerator" is the blit that paints body parts into one texture.
std::span<const BuiltinShaderSource> WorldShaderSources();

}  // namespace engine
