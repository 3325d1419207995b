/*
 * Works out how faded a UI object is, and whether it takes pointers or reacts, by folding the
 * groups on it and its ancestors. The three static queries share one upward walk and differ only
 * in the value they read and in whether a group can end the walk early.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

namespace {

// Calls visit for each enabled group from the object upward; visit returns false to stop.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is passed over entirely, so its ignore-parents flag does not end
            // the walk either.
            if (!group->Enabled()) continue;
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the lambda's result, so the first group that says no ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.BlocksRaycasts(); });
    return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.Interactable(); });
    return allowed;
}

}  // namespace engine
