/*
 * Tries out the parts of a content document that start-up will use, by building the real objects
 * from them and dropping the results. The checks run in a fixed order and the first fault ends
 * them.
 */
#include "game/shell/startup/startup_content.h"

#include "engine/base/errors.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/rules/resources/resource_collection.h"
#include "game/shell/save/crypto_manager.h"
#include "game/shell/scenes/game_scene_model_base.h"

namespace game {
namespace {

void CheckSceneModels(const References& references) {
    for (const auto& [id, view] : references.SceneViews()) {
        try {
            // The model is built only to see whether its type can be; the error is rethrown with
            // the scene's id.
            FactoryManager::Factory().Build<GameSceneModelBase>(view.Type);
        } catch (const engine::Error& e) {
            throw ContentError("scene_views", id, e.what());
        }
    }
}

void CheckResources(const References& references) {
    RawNodePtr section;
    try {
        section = references.GetNode("resources");
    } catch (const engine::Error& e) {
        throw ContentError("resources", "", e.what());
    }
    if (!section) throw ContentError("resources", "", "the section is null");
    // One entry at a time, so that the fault names its resource.
    for (const auto& [id, value] : *section) {
        try {
            // The second, empty node stands in for the other argument, so only this entry can
            // cause a fault.
            const ResourceCollection probe(RawNode::Make({{id, value}}), RawNode::Make());
        } catch (const engine::Error& e) {
            throw ContentError("resources", id, e.what());
        }
    }
}

}  // namespace

void CheckStartupContent(const References& references) {
    CheckSceneModels(references);
    CheckResources(references);
    // Called only for what it throws.
    CryptoManager::NewPlayerDocument(references);
}

}  // namespace game
