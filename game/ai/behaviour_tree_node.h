#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/ai/behaviour.h"

namespace game {

enum class EBehaviourTreeNodeResult : std::int32_t { RUNNING = 0, SUCCESS = 1, FAIL = 2 };

class IBehaviourTreeNodeDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "IBehaviourTreeNodeDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;
};

// One node of a state's tree; its runtime state lives here, one object per character and place.
class IBehaviourTreeNode {
public:
    static constexpr std::string_view FamilyName = "IBehaviourTreeNode";
    using FactoryArgs = FactoryArguments<std::shared_ptr<const IBehaviourTreeNodeDescription>>;

    virtual ~IBehaviourTreeNode() = default;
    virtual void Init() = 0;
    virtual EBehaviourTreeNodeResult Run(Player& player, LocationModel& location, CharacterModel& owner) = 0;
};

std::shared_ptr<IBehaviourTreeNodeDescription> BuildTreeNodeDescription(const RawNodePtr& node);
std::shared_ptr<IBehaviourTreeNode> BuildTreeNode(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description);
// Fails as BuildTreeNode would, building nothing.
void CheckTreeNode(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description);

// Base of every tree-node runtime class: keeps its description as the class it was built for.
template <class D>
class BehaviourTreeNode : public IBehaviourTreeNode {
public:
    explicit BehaviourTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description)
        : _description(DescriptionAs<D>(std::move(description))) {}
    // What the constructor refuses; a subclass that builds more from its description hides it.
    static void CheckBuild(const std::shared_ptr<const IBehaviourTreeNodeDescription>& description) {
        DescriptionAs<D>(*description);
    }
    const D& Description() const { return *_description; }

private:
    std::shared_ptr<const D> _description;
};

}  // namespace game
