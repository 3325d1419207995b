/*
 * Checks that entering an animator state puts the sprite named by that state's clip on an image. A
 * small picture object wires the parts together: triggers drive the animator, its clips name
 * sprites, and the sprite switch looks those names up among the ones it was given and changes its
 * target. Time moves only when a test calls Advance, so a test sets a trigger first and then
 * advances.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite_switch.h"
#include "tests/support/log_capture.h"

namespace {

using namespace engine;

// An animator whose two states show the sprites "UI/calm" and "UI/alert", entered by the triggers
// "Calm" and "Alert", over an image on a child object.
struct SwitchedPicture {
    SwitchedPicture() {
        GameObject& object = world.CreateGameObject("Indicator");
        image = &world.CreateGameObject("Picture", &object.GetTransform()).AddComponent<Image>();
        auto& sprites = object.AddComponent<SpriteSwitch>();
        sprites.SetTarget(*image);
        // Only these two names are known to the switch; "UI/lost", used by the third state below,
        // is deliberately not among them.
        for (const char* name : {"UI/calm", "UI/alert"})
            sprites.AddSprite(std::make_shared<const Sprite>(Sprite{name, {48, 48}}));
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Calm", AnimatorParameterType::Trigger, 0}, {"Alert", AnimatorParameterType::Trigger, 0}};
        AnimatorLayerDescription layer;
        layer.name = "Base";
        layer.states = {{"Calm", "", SpriteSwitch::Clip("calm", "UI/calm")},
                        {"Alert", "", SpriteSwitch::Clip("alert", "UI/alert")},
                        {"Lost", "", SpriteSwitch::Clip("lost", "UI/lost")}};
        const int any = AnimatorTransition::AnyState;
        // Transitions refer to states by their index in the list above. The first two can fire
        // from any state; the last leaves "Alert" for "Lost" as soon as an Advance finds "Calm"
        // not set.
        layer.transitions = {{any, 0, {{"Calm", ConditionMode::If, 0}}}, {any, 1, {{"Alert", ConditionMode::If, 0}}},
                             {1, 2, {{"Calm", ConditionMode::IfNot, 0}}}};
        controller->layers = {layer};
        animator = &object.AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Gives a readable name even when no sprite has been set, so a failed comparison shows what
    // the image held.
    std::string Shown() const { return image->GetSprite() ? image->GetSprite()->name : "(none)"; }

    World world;
    Image* image = nullptr;
    Animator* animator = nullptr;
};

TEST(SpriteSwitch, EachStateEnteredPutsItsSpriteOnTheImage) {
    SwitchedPicture p;
    p.animator->SetTrigger("Alert");
    // One Advance takes one step here: it enters "Alert" and stops there, although the way on to
    // "Lost" is already open.
    p.animator->Advance(0.1);
    EXPECT_EQ(p.Shown(), "UI/alert");
    // Setting "Calm" before the next Advance also holds back the move to "Lost", which needs that
    // trigger to be unset.
    p.animator->SetTrigger("Calm");
    p.animator->Advance(0.1);
    EXPECT_EQ(p.Shown(), "UI/calm");
    p.animator->Advance(2.0);
    EXPECT_EQ(p.Shown(), "UI/calm") << "the sprite holds after its clip ended";
}

TEST(SpriteSwitch, AnUnknownSpriteIsLoggedAndKeepsThePicture) {
    SwitchedPicture p;
    p.animator->SetTrigger("Alert");
    p.animator->Advance(0.1);
    // Capturing starts after "Alert" has been entered, so the single line expected below can only
    // come from the move to "Lost".
    test_support::LogCapture log;
    p.animator->Advance(0.1);  // on to "Lost", whose sprite the switch does not know
    ASSERT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Lost"));
    EXPECT_EQ(p.Shown(), "UI/alert");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("UI/lost"), std::string::npos) << log.lines[0];
}

TEST(SpriteSwitch, OtherEventsAndAPictureDestroyedAreLeftAlone) {
    SwitchedPicture p;
    // The switch sits on the image's parent object, so it is reached by going up from the picture.
    auto& sprites = *p.image->GetGameObject().GetTransform().Parent()->GetGameObject().GetComponent<SpriteSwitch>();
    AnimationEvent step(0.0f, "Step");
    // The event carries a sprite name the switch does know, so only the event's own name can be
    // the reason it is ignored.
    step.stringParameter = "UI/alert";
    sprites.OnAnimationEvent(step);
    EXPECT_EQ(p.Shown(), "(none)");
    p.world.Destroy(p.image->GetGameObject());
    // The step lets the destroy take effect before the animator runs. From here on p.image must
    // not be used, so the checks look at the animator and the log.
    p.world.Step({});
    test_support::LogCapture log;
    p.animator->SetTrigger("Alert");
    EXPECT_NO_THROW(p.animator->Advance(0.1));
    EXPECT_TRUE(p.animator->GetCurrentAnimatorStateInfo(0).IsName("Alert"));
    EXPECT_TRUE(log.lines.empty()) << "no picture left to change is no fault";
}

}  // namespace
