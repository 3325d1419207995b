/*
 * Separates target selection into descriptions, which hold the settings read from content, and
 * selectors, which hold the current pick. A caller runs Update with the player, location and
 * character, and then reads the result through Target. A template base stores the typed
 * description and the target pointer, so a concrete selector adds only its own Update. The
 * description has to be of the class the selector expects, since both the constructor and the
 * build check convert it.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ai/behaviour.h"

namespace game {

class ITargetSelectorDescription : public virtual ITypedDescription {
public:
    static constexpr std::string_view FamilyName = "ITargetSelectorDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;
};

// Picks one character for a behaviour on each update; one selector per behaviour and character.
class ITargetSelector {
public:
    // Selectors are built from a description rather than a raw node, so the content is parsed
    // before the first selector exists.
    static constexpr std::string_view FamilyName = "ITargetSelector";
    using FactoryArgs = FactoryArguments<std::shared_ptr<const ITargetSelectorDescription>>;

    virtual ~ITargetSelector() = default;
    // Null when nothing was picked.
    virtual CharacterModel* Target() const = 0;
    // Has to run before Target is useful: selectors based on TargetSelector start with a null
    // target.
    virtual void Update(Player& player, LocationModel& location, CharacterModel& character) = 0;
};

std::shared_ptr<ITargetSelectorDescription> BuildTargetSelectorDescription(const RawNodePtr& node);
std::shared_ptr<ITargetSelector> BuildTargetSelector(const std::shared_ptr<const ITargetSelectorDescription>& description);
// Fails as BuildTargetSelector would, building nothing.
void CheckTargetSelector(const std::shared_ptr<const ITargetSelectorDescription>& description);

class TargetSelectorDescription : public TypedDescription, public virtual ITargetSelectorDescription {
public:
    // The id is left empty: a selector is chosen by its type.
    explicit TargetSelectorDescription(const RawNodePtr& node) : TypedDescription("", node) {}
};

class PlayerTargetSelectorDescription final : public TargetSelectorDescription {
public:
    using TargetSelectorDescription::TargetSelectorDescription;
};

class PlayerCharacterTargetSelectorDescription final : public TargetSelectorDescription {
public:
    using TargetSelectorDescription::TargetSelectorDescription;
};

class CharacterTargetSelectorDescription final : public TargetSelectorDescription {
public:
    using TargetSelectorDescription::TargetSelectorDescription;
};

// "avatars_detect": the avatar kinds counted as enemies.
class EnemyTargetSelectorDescription : public TargetSelectorDescription {
public:
    explicit EnemyTargetSelectorDescription(const RawNodePtr& node);
    const std::vector<std::string>& AvatarIds() const { return _avatarIds; }

private:
    std::vector<std::string> _avatarIds;
};

// "all_avatars": every kind counts.
class ClosestEnemyTargetSelectorDescription final : public EnemyTargetSelectorDescription {
public:
    explicit ClosestEnemyTargetSelectorDescription(const RawNodePtr& node);
    // When true, the "avatars_detect" list is ignored. A missing key reads as false, and then the
    // list decides.
    bool AllAvatars() const { return _allAvatars; }

private:
    bool _allAvatars;
};

// D is the concrete description class. The conversion happens once, at construction, so subclasses
// read their settings without a cast.
template <class D>
class TargetSelector : public ITargetSelector {
public:
    explicit TargetSelector(std::shared_ptr<const ITargetSelectorDescription> description)
        : _description(DescriptionAs<D>(std::move(description))) {}
    // Repeats the constructor's conversion and discards the result, so a description of the wrong
    // class is found without making a selector.
    static void CheckBuild(const std::shared_ptr<const ITargetSelectorDescription>& description) {
        DescriptionAs<D>(*description);
    }
    const D& Description() const { return *_description; }
    CharacterModel* Target() const override { return _target; }
    // The default leaves the target as it is, so a subclass without its own Update would stay at
    // null.
    void Update(Player&, LocationModel&, CharacterModel&) override {}

protected:
    // Not owned, and it may outlive the character. A subclass that keeps it across updates must
    // confirm that it is still current before reading through it.
    CharacterModel* _target = nullptr;

private:
    // Shared ownership keeps the reference returned by Description() valid for as long as the
    // selector lives.
    std::shared_ptr<const D> _description;
};

// The owner itself.
class CharacterTargetSelector final : public TargetSelector<CharacterTargetSelectorDescription> {
public:
    using TargetSelector::TargetSelector;
    void Update(Player& player, LocationModel& location, CharacterModel& character) override;
};

// The player's character, on every update.
class PlayerCharacterTargetSelector final : public TargetSelector<PlayerCharacterTargetSelectorDescription> {
public:
    using TargetSelector::TargetSelector;
    void Update(Player& player, LocationModel& location, CharacterModel& character) override;
};

// The player's character, kept while it lives.
class PlayerTargetSelector final : public TargetSelector<PlayerTargetSelectorDescription> {
public:
    using TargetSelector::TargetSelector;
    void Update(Player& player, LocationModel& location, CharacterModel& character) override;
};

// The nearest living enemy, kept while it lives and is still in the battle.
class EnemyTargetSelector final : public TargetSelector<EnemyTargetSelectorDescription> {
public:
    using TargetSelector::TargetSelector;
    void Update(Player& player, LocationModel& location, CharacterModel& character) override;
};

// The nearest living enemy, chosen anew on every update.
class ClosestEnemyTargetSelector final : public TargetSelector<ClosestEnemyTargetSelectorDescription> {
public:
    using TargetSelector::TargetSelector;
    void Update(Player& player, LocationModel& location, CharacterModel& character) override;
};

// Both functions register the same set of names, which is how a description's type leads to its
// selector.
void RegisterTargetSelectorDescriptions(FactoryBuilder& factory);
void RegisterTargetSelectors(FactoryBuilder& factory);

}  // namespace game
