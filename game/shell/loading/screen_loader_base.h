#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/json/raw_node.h"
#include "engine/scene/routine.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace game {

// What the loading screens read of the game manager.
class ILoadingHost {
public:
    virtual ~ILoadingHost() = default;
    virtual std::string AppVersion() const = 0;
    // The loaded profile's account id; empty before there is one.
    virtual std::string PlayerUid() const = 0;
    // The packaged "Other/tips" document; null when there is none.
    virtual engine::RawNodePtr TipsRawData() const = 0;
};

// The base of the loading screens: a root switched on while shown, a fading canvas group and a
// progress bar that follows the reported progress smoothly.
class ScreenLoaderBase : public ControllerBase {
public:
    static constexpr float ProgressSpeed = 3.0f;
    static constexpr float FadeSpeed = 2.0f;

    // Provided by the scene, non-owning; the label and the button may be absent.
    engine::GameObject* Root = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;
    engine::Image* ProgressImage = nullptr;
    engine::Label* VersionLabel = nullptr;
    engine::Button* UidButton = nullptr;

    // Up from creation, so a screen the first scene shows animates its bar from the first frame.
    bool IsShow = true;
    float Progress = 0;
    float CurrentProgress = 0;

    void Dispose() override;
    virtual void Init(ILoadingHost* manager);
    virtual void Show();
    virtual void Hide();
    virtual void SetProgress(float progress) { Progress = progress; }
    virtual void OnUpdate() {}

    // The bar's frame step: OnUpdate, then the shown progress moves towards the target.
    void StepProgress(double deltaTime);

protected:
    void Update() override;
    void SetVersion();
    void SetRootActive(bool active);
    float Alpha() const;
    void SetAlpha(float alpha);
    engine::Routine FadeIn();
    // Switches the root off once transparent.
    engine::Routine FadeOut();
    ILoadingHost* Manager() const { return _manager; }

private:
    void OnUidClick();

    ILoadingHost* _manager = nullptr;  // non-owning: the game manager outlives its screens
    engine::Connection _uidConnection;
    float _alpha = 1;  // kept when there is no canvas group, so fades still end
};

float MoveTowards(float current, float target, float maxDelta);

}  // namespace game
