#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/ts_now.h"

namespace game {

class IRequirementContainer;
class IAmountContainer;
class IPriceContainer;
class IRewardContainer;
class ActionDescription;
class IEffectDescription;

// The content tables that the "external" kinds follow by id.
class IRuleReferences {
public:
    virtual ~IRuleReferences() = default;
    virtual const Descriptions<IRequirementContainer>& Requirements() const = 0;
    virtual const Descriptions<IAmountContainer>& Amounts() const = 0;
    virtual const Descriptions<IPriceContainer>& Prices() const = 0;
    virtual const Descriptions<IRewardContainer>& Rewards() const = 0;
    // The "actions" table that the "action" reward makes. Tables that carry none (most test
    // fakes) fail with InvalidOperationError.
    virtual const Descriptions<ActionDescription>& ActionDescriptions() const;
    // The "effects" table that the effect rewards attach from; InvalidOperationError where none.
    virtual const Descriptions<IEffectDescription>& EffectDescriptions() const;
    // A raw top-level section of the content ("inventory_stacks"), the document's own node.
    // Tables that carry none fail with InvalidOperationError.
    virtual RawNodePtr GetNode(std::string_view key) const;
};

// Whether a rewarded video can be shown for a placement now.
class IAdsAvailability {
public:
    virtual ~IAdsAvailability() = default;
    virtual bool CheckEnable(const std::string& placementId) const = 0;
};

// Where the rules send analytics custom events; the shell installs its analytics manager.
class IRuleAnalytics {
public:
    virtual ~IRuleAnalytics() = default;
    virtual void CustomTrack(const std::string& category, const std::string& action, const std::string& label,
                             std::int32_t value) = 0;
};

// The player profile as the rule kinds that take it as their entity see it.
class IRuleProfile {
public:
    virtual ~IRuleProfile() = default;
    // The first launch, in seconds on the game clock.
    virtual double FirstLaunchTs() const = 0;
};

// The entity as the profile: NullReferenceError without one, InvalidCastError for another kind.
const IRuleProfile& RuleProfile(const IEntity* entity, std::string_view kind);

// The process-wide services that rule kinds reach, installed by the game manager at start-up
// (and by tests with fakes). Reading one that is not installed fails with InvalidOperationError.
class RuleServices {
public:
    static const ITsNow& Clock();
    static void SetClock(std::shared_ptr<const ITsNow> clock);

    static const IRuleReferences& References();
    static void SetReferences(std::shared_ptr<const IRuleReferences> references);

    static const IAdsAvailability& Ads();
    static void SetAds(std::shared_ptr<const IAdsAvailability> ads);

    static IRuleAnalytics& Analytics();
    static void SetAnalytics(std::shared_ptr<IRuleAnalytics> analytics);

    // The clock's now truncated toward zero to whole seconds.
    static std::int64_t NowSeconds();
};

// Guards a walk through the ids of one table ("requirements", "amounts", "prices", "rewards"
// and the bots' "behaviours", "behaviour_tree_nodes", "behaviour_tree_conditions" followed by
// "external", "actions" followed by the "action" reward): entering an id that the walk is
// already inside would never end, so it fails with a ContentError naming the table and the id.
class ExternalChainGuard {
public:
    // The table name (a literal) and the id (a description's own) must outlive the guard.
    ExternalChainGuard(std::string_view table, const std::string& id);
    ~ExternalChainGuard();
    ExternalChainGuard(const ExternalChainGuard&) = delete;
    ExternalChainGuard& operator=(const ExternalChainGuard&) = delete;

};

}  // namespace game
