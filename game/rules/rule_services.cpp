/*
 * Keeps the process-wide services that rules reach through static calls, and tracks which content
 * ids a walk is currently inside. Setters move a shared pointer into one static object, and
 * getters throw while that pointer is null, so a service must be installed before its first use.
 * The default table methods throw too, so a set of tables that lacks one fails only when that one
 * is asked for. ExternalChainGuard uses a per-thread stack that grows on entry and shrinks on
 * exit.
 */
#include "game/rules/rule_services.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "game/core/references.h"

namespace game {
namespace {

struct Services {
    std::shared_ptr<const ITsNow> clock;
    std::shared_ptr<const IRuleReferences> references;
    std::shared_ptr<const IAdsAvailability> ads;
    std::shared_ptr<IRuleAnalytics> analytics;
};

// Built on first use, so it is ready even when the constructor of another static object asks for
// it.
Services& Current() {
    static Services services;
    return services;
}

// Views: the guard's table and id outlive it.
struct ChainEntry {
    std::string_view table;
    std::string_view id;
};

// Rules run on the main thread; thread_local keeps a stray worker from sharing the walk.
std::vector<ChainEntry>& Chain() {
    thread_local std::vector<ChainEntry> chain;
    return chain;
}

}  // namespace

const ITsNow& RuleServices::Clock() {
    if (!Current().clock) throw engine::InvalidOperationError("the game clock is not set");
    return *Current().clock;
}

// Passing null uninstalls the clock. The old pointer is released here, so a reference from an
// earlier Clock call should not be kept across this one.
void RuleServices::SetClock(std::shared_ptr<const ITsNow> clock) { Current().clock = std::move(clock); }

const IRuleReferences& RuleServices::References() {
    if (!Current().references) throw engine::InvalidOperationError("the rule tables are not set");
    return *Current().references;
}

void RuleServices::SetReferences(std::shared_ptr<const IRuleReferences> references) {
    Current().references = std::move(references);
}

const IAdsAvailability& RuleServices::Ads() {
    if (!Current().ads) throw engine::InvalidOperationError("the ads manager is not set");
    return *Current().ads;
}

void RuleServices::SetAds(std::shared_ptr<const IAdsAvailability> ads) { Current().ads = std::move(ads); }

IRuleAnalytics& RuleServices::Analytics() {
    if (!Current().analytics) throw engine::InvalidOperationError("the analytics manager is not set");
    return *Current().analytics;
}

void RuleServices::SetAnalytics(std::shared_ptr<IRuleAnalytics> analytics) {
    Current().analytics = std::move(analytics);
}

const IRuleProfile& RuleProfile(const IEntity* entity, std::string_view kind) {
    if (!entity) throw engine::NullReferenceError("\"" + std::string(kind) + "\" needs the player profile");
    // IRuleProfile does not derive from IEntity, so only the object's real type can show whether
    // it is both; hence the run-time cast and the null test.
    const auto* profile = dynamic_cast<const IRuleProfile*>(entity);
    if (!profile)
        throw engine::InvalidCastError("\"" + std::string(kind) + "\" needs the player profile, not entity \"" +
                                       entity->Id() + "\"");
    return *profile;
}

const Descriptions<ActionDescription>& IRuleReferences::ActionDescriptions() const {
    throw engine::InvalidOperationError("the \"actions\" table is not set");
}

const Descriptions<IEffectDescription>& IRuleReferences::EffectDescriptions() const {
    throw engine::InvalidOperationError("the \"effects\" table is not set");
}

RawNodePtr IRuleReferences::GetNode(std::string_view key) const {
    throw engine::InvalidOperationError("the content section \"" + std::string(key) + "\" is not set");
}

std::int64_t RuleServices::NowSeconds() {
    // Truncating first means the range check sees the very value that is cast: 12.9 becomes 12 and
    // -12.9 becomes -12.
    const double now = std::trunc(Clock().Now());
    // This is 2 to the power 63, one more than the largest int64, which a double cannot hold
    // exactly. The upper end is therefore excluded and the lower end included.
    constexpr double limit = 9223372036854775808.0;
    // The negated form also catches NaN, which fails both comparisons; casting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(now >= -limit && now < limit)) throw engine::OverflowError("the clock time is outside whole seconds");
    return static_cast<std::int64_t>(now);
}

// Table and id are compared together by text, so the same id in two tables is no loop, while a to
// b to a in one table fails at the second a. The push comes last: when the constructor throws, the
// destructor does not run, and the chain is left as it was.
ExternalChainGuard::ExternalChainGuard(std::string_view table, const std::string& id) {
    auto& chain = Chain();
    for (const auto& entry : chain)
        if (entry.table == table && entry.id == id)
            throw ContentError(std::string(table), id, "following its ids leads back to itself");
    chain.push_back({table, id});
}

// Guards nest strictly, so the last entry is always this guard's own.
ExternalChainGuard::~ExternalChainGuard() { Chain().pop_back(); }

}  // namespace game
