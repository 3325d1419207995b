#pragma once

#include <string>

#include "game/rules/requirement.h"

namespace game {

// Holds when the probability reaches a fresh draw in [0, 1] of the global generator.
class ProbabilityRequirement final : public Requirement {
public:
    explicit ProbabilityRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    float _probability;
};

// Decided once at construction: "platform" equal to "android", case included.
class PlatformRequirement final : public Requirement {
public:
    explicit PlatformRequirement(const RawNodePtr& node);
    bool Check(const IEntity*, const IArguments*) const override { return _result; }

private:
    bool _result;
};

// Whether a rewarded video can be shown for the placement now.
class AdEnableRequirement final : public Requirement {
public:
    explicit AdEnableRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _placementId;
};

// The game clock within [TsStart, TsEnd], both ends included.
class TsIntervalRequirement final : public Requirement {
public:
    explicit TsIntervalRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    double TsStart() const { return _tsStart; }
    double TsEnd() const { return _tsEnd; }

private:
    double _tsStart;
    double _tsEnd;
};

// Holds once "time" seconds have passed since the profile's first launch.
class FirstEnterElapsedTimeRequirement final : public Requirement {
public:
    explicit FirstEnterElapsedTimeRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;
    double Time() const { return _time; }

private:
    double _time;
};

// The resource holds the clock time at which a cooldown ends; holds strictly after that time.
class CooldownResourceRequirement final : public Requirement {
public:
    explicit CooldownResourceRequirement(const RawNodePtr& node);
    bool Check(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _resource;
};

}  // namespace game
