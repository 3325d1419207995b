#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/base/event.h"
#include "game/core/factory_builder.h"
#include "game/shell/scenes/game_scene_view.h"

namespace game {

class ControllerBase;
class ISceneHost;

// Per-request parameters of a scene switch.
using SceneParams = std::map<std::string, std::any, std::less<>>;

// One queued switch; the empty id only unloads the current scene.
struct RequestScene {
    std::string Id;
    std::optional<SceneParams> Param;
};

// Drives one scene id: loads its engine scene, starts its root controller, tells when the scene is
// shown and tears it down again. One per row of the scene table, reused for every switch to it.
class GameSceneModelBase {
public:
    static constexpr std::string_view FamilyName = "GameSceneModelBase";
    using FactoryArgs = FactoryArguments<>;

    GameSceneModelBase() = default;
    GameSceneModelBase(const GameSceneModelBase&) = delete;
    GameSceneModelBase& operator=(const GameSceneModelBase&) = delete;
    virtual ~GameSceneModelBase() = default;

    engine::Event<GameSceneModelBase&> OnShown;
    engine::Event<GameSceneModelBase&> OnHidden;
    // 0 when loading starts, the engine's loading progress while loading, 1 once shown.
    float Progress = 0;

    virtual void Init(ISceneHost& manager, const game::GameSceneView& gameSceneView);
    // The root controller taken by Show; null before it and after the scene is hidden.
    virtual ControllerBase* SceneController() const = 0;
    virtual void Load() = 0;
    virtual bool CheckCompleteLoading() = 0;
    // NullReferenceError when the loaded scene holds no root controller of the kind's class.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Dispose() = 0;

    const game::GameSceneView& GameSceneView() const;
    ISceneHost* Manager() const { return _manager; }

    void SetParam(std::optional<SceneParams> param) { _param = std::move(param); }
    // The request's value under the key as T (InvalidCastError for a value of another type), or
    // T's default when there are no parameters or no such key.
    template <class T>
    T GetParam(std::string_view key) const {
        if (!_param) return T{};
        const auto found = _param->find(key);
        if (found == _param->end()) return T{};
        if (const T* value = std::any_cast<T>(&found->second)) return *value;
        throw engine::InvalidCastError("the scene parameter \"" + std::string(key) + "\" has another type");
    }

    void CallShow();
    void CallHide();

private:
    std::optional<game::GameSceneView> _gameSceneView;
    std::optional<SceneParams> _param;
    ISceneHost* _manager = nullptr;  // non-owning: the game manager outlives its scene models
};

class FactoryBuilder;
// The scene model kinds, in registration order: "battle", "lobby".
void RegisterSceneModels(FactoryBuilder& factory);

}  // namespace game
