/*
 * Loads the game content document from one of several addresses, or from a text, and turns its
 * sections into typed description tables held by a References object. Load picks an address at
 * random and requests it; the reply is decoded and parsed, and a missing or unparsable reply moves
 * the request on to the next address. CreateReference then turns the table list into build steps
 * with their dependencies, runs them, on the shared task pool unless told to build in order, and
 * raises the load event. While it builds, the object is installed as the current instance, because
 * record constructors look up earlier tables through it. The accessors hand out the finished
 * tables and throw for one that is not built yet.
 */
#include "game/core/references.h"

#include <string_view>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/behaviours_check.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// The current database, not owned: whoever creates a References object also destroys it.
// CreateReference changes this for the length of a build, and the threads building entries read
// it, so it must not be switched while a build runs.
References* instance = nullptr;

// How many entries of a table make one piece of its build, for entries of the usual cost.
constexpr std::size_t DefaultGrain = 48;
// A wave of the build with fewer entries than this runs on the calling thread: handing it to the
// pool would cost more than it saves.
constexpr std::size_t InlineBelow = 64;

// For tables whose entries share one concrete class, T itself. The entries land in the slot, a
// member of the References object, so that object must outlive the returned build.
template <class T>
std::unique_ptr<TableBuild> CreateDescriptions(const std::string& table, const RawNodePtr& section,
                                               std::optional<Descriptions<T>>& slot,
                                               std::size_t grain = DefaultGrain) {
    // The maker captures nothing, so it can run on several threads at once as long as the
    // constructor of T writes nothing shared.
    auto make = [](const std::string& id, const RawNodePtr& node) { return std::make_shared<const T>(id, node); };
    return std::make_unique<EntriesBuild<T, decltype(make)>>(table, section, grain, slot, make);
}

// For tables whose entries differ in class: BuildTyped chooses the concrete class from the entry,
// and the table knows it by the family type T alone.
template <FactoryFamily T>
std::unique_ptr<TableBuild> CreateTypedDescriptions(const std::string& table, const RawNodePtr& section,
                                                    std::optional<Descriptions<T>>& slot,
                                                    std::size_t grain = DefaultGrain) {
    auto make = [](const std::string& id, const RawNodePtr& node) {
        // Wrapping the result as a shared pointer to const makes the entry read-only for everyone
        // who gets it from the table.
        return std::shared_ptr<const T>(BuildTyped<T>(id, node));
    };
    return std::make_unique<EntriesBuild<T, decltype(make)>>(table, section, grain, slot, make);
}

template <class I, class C>
std::unique_ptr<TableBuild> CreateInjectedDescriptions(const std::string& table, const RawNodePtr& section,
                                                       std::optional<Descriptions<I>>& slot,
                                                       std::size_t grain = DefaultGrain) {
    auto make = [](const std::string& id, const RawNodePtr& node) {
        // The object is made as C and then viewed as I. The cast shares the same ownership count,
        // so the entry is still destroyed as a C whatever the interface declares.
        return std::static_pointer_cast<const I>(std::make_shared<const C>(id, node));
    };
    return std::make_unique<EntriesBuild<I, decltype(make)>>(table, section, grain, slot, make);
}

// A table built whole from its section.
template <class T>
std::unique_ptr<TableBuild> CreateWhole(const std::string& table, const RawNodePtr& section, std::optional<T>& slot) {
    // A whole table has no grain, since its section is handed over as one value rather than cut
    // into entries.
    return std::make_unique<WholeBuild<T>>(table, section, slot);
}

// The shared guard of the accessors. It tests the table's own slot and not the _built flag,
// because constructors and checks must read finished tables while the rest of the build is still
// running. The key serves the error message alone.
template <class T>
const T& Built(const std::optional<T>& table, const char* key) {
    if (!table) throw engine::InvalidOperationError(std::string("the table \"") + key + "\" is not built");
    return *table;
}

}  // namespace

// The document starts as an empty node, so a GetNode call before any load reports an absent
// section instead of following a null pointer. Construction does not register the object as the
// current instance.
References::References(IContentRequests& requests, TextResourceReader readTextResource)
    : _requests(requests), _readTextResource(std::move(readTextResource)), _repositories(RawNode::Make()) {}

References::~References() {
    // The pointer is cleared just when it names this object, so destroying an old database leaves
    // a newer registered one in place.
    if (instance == this) instance = nullptr;
}

// Throws when nothing is registered, so code that may run without a database asks HasInstance
// first.
References& References::Instance() {
    if (!instance) throw engine::NullReferenceError("the description database is not loaded");
    return *instance;
}

bool References::HasInstance() { return instance != nullptr; }
// Accepts null, which unregisters. A build puts back the pointer it found when it started, so a
// lasting registration has to be made outside CreateReference, and that includes the handlers of
// its load event.
void References::SetInstance(References* references) { instance = references; }

// The tables in build order. Constructors may read tables built before them through Instance
// (weapons before items and avatars, builder grades before foundations and walls); "after" names
// each one a table reads, so that tables that read none of each other's may be built at once. A
// table's entries are built on several threads too, so a constructor reads only its node, the
// type registry and the tables named, and writes nothing shared. A table whose entries cost more
// than most is cut into pieces of fewer entries.
const std::vector<References::Table>& References::TableList() {
    // Made on the first call and kept for the rest of the program, which lets build steps hold
    // references to its elements. The order matters: a name in "after" or "checkAfter" is resolved
    // against the tables listed so far, so a table must stand below the ones it reads.
    static const std::vector<Table> tables = {
        {"scene_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._sceneViews); }},
        {"audio_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._audioViews); }},
        {"content_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._contentViews); }},
        {"inventory_stack_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._inventoryStackViews); }},
        {"inventories_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._inventoryViews); }},
        {"loot_object_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<LootObjectView>(k, n, r._lootObjectViews); }},
        {"resource_object_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<ResourceObjectView>(k, n, r._resourceObjectViews); }},
        {"bush_object_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<BushObjectView>(k, n, r._bushObjectViews); }},
        {"weapon_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._weaponViews); }},
        {"grade_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._gradesViews); }},
        {"furniture_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._furnitureViews); }},
        {"locations", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<LocationDescription>(k, n, r._locations, 1); }},
        {"weapons", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<WeaponDescription>(k, n, r._weapons, 16); }},
        {"items", {"weapons"}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateTypedDescriptions<ItemDescription>(k, n, r._items); }},
        {"avatars", {"weapons"}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<AvatarDescription>(k, n, r._avatars, 4); }},
        {"actions", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<ActionDescription>(k, n, r._actions); }},
        {"builder_grades", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IGradeDescription, GradeDescription>(k, n, r._grades); }},
        {"builder_foundaments", {"builder_grades"}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IGradeableBuildingDescription, GradeableBuildingDescription>(k, n, r._builderFoundaments); }},
        {"builder_walls", {"builder_grades"}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IGradeableBuildingDescription, GradeableBuildingDescription>(k, n, r._builderWalls); }},
        {"builder_furnitures", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateTypedDescriptions<IFurnitureBuildingDescription>(k, n, r._builderFurnitures, 16); }},
        {"amounts", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IAmountContainer, AmountContainer>(k, n, r._amounts, 16); }},
        {"prices", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IPriceContainer, PriceContainer>(k, n, r._prices); }},
        {"rewards", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IRewardContainer, RewardContainer>(k, n, r._rewards, 16); }},
        {"requirements", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IRequirementContainer, RequirementContainer>(k, n, r._requirements, 16); }},
        {"states", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateTypedDescriptions<IStateDescription>(k, n, r._states); }},
        {"effects", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateTypedDescriptions<IEffectDescription>(k, n, r._effects, 16); }},
        {"behaviours", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IBehaviourContainer, BehaviourContainer>(k, n, r._behaviours, 1); }},
        {"behaviour_tree_nodes", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IBehaviourTreeNodeDescriptionContainer, BehaviourTreeNodeDescriptionContainer>(k, n, r._behaviourTreeNodes, 4); }},
        {"behaviour_tree_conditions", {},
         [](References& r, const std::string& k, const RawNodePtr& n) {
             // The check of the behaviours hangs on this table because it is the last of the four
             // the check reads; "checkAfter" could not be resolved from a higher row.
             return CreateInjectedDescriptions<IBehaviourNodeConditionDescriptionContainer,
                                               BehaviourNodeConditionDescriptionContainer>(k, n, r._behaviourTreeConditions, 8);
         },
         // The behaviours' "external" descriptions read the tree nodes and conditions by id.
         [](References& r) { return std::make_unique<BehavioursCheck>(r.Behaviours(), r.Avatars()); },
         {"behaviours", "avatars", "behaviour_tree_nodes", "behaviour_tree_conditions"}},
        {"randoms", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<RandomModelsDescription>(k, n, r._randoms); }},
        {"vorx", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IVorxDescription, VorxDescription>(k, n, r._vorxs, 8); }},
        {"ranks", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateInjectedDescriptions<IRankDescription, RankDescription>(k, n, r._ranks, 4); }},
        {"ranks_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<RankDescriptionView>(k, n, r._ranksView, 4); }},
        {"death_animation_views", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateWhole(k, n, r._deathAnimationViews); }},
        {"avatars_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<AvatarViewDescription>(k, n, r._avatarsView, 16); }},
        {"locations_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<LocationViewDescription>(k, n, r._locationsView, 2); }},
        {"death_animation_associations", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<game::AvatarDeathAnimationViews>(k, n, r._avatarDeathAnimationViews, 8); }},
        {"vorx_view", {}, [](References& r, const std::string& k, const RawNodePtr& n) { return CreateDescriptions<VorxViewDescription>(k, n, r._vorxViews, 8); }},
    };
    return tables;
}

// Starts loading and returns without waiting for the content itself; the result comes through the
// request callbacks.
void References::Load(std::vector<std::string> referenceUrls) {
    engine::Log::Warning("startLoad ");
    // Tested before anything is stored, so _referenceUrls is not replaced by an empty list.
    // LoadRefs divides by its size and RequestCurrent indexes into it.
    if (referenceUrls.empty()) throw engine::InvalidOperationError("there is no address to load the content from");
    _referenceUrls = std::move(referenceUrls);
    // A random first address spreads clients over the servers; LoadRefs goes round the list from
    // there.
    _countRef = engine::Random::Range(0, static_cast<std::int32_t>(_referenceUrls.size()));
    // Without a reader the text is empty, and Names then holds one empty string rather than
    // nothing.
    OnLoadFileNames(_readTextResource ? _readTextResource("names") : std::string());
    RequestCurrent(false);
}

// For example, "a\r\nb\n" gives three names: "a\r", "b" and an empty one after the final line
// feed.
void References::OnLoadFileNames(const std::string& text) {
    // Split at line feeds only: empty pieces stay, carriage returns stay in the names.
    Names.clear();
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        // When no line feed is left, the length is npos and substr takes the rest of the text,
        // which is the last piece.
        Names.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Sends one request for the address at _countRef. The first attempt passes false for isQueue and
// the retries pass true.
void References::RequestCurrent(bool isQueue) {
    // Both callbacks capture this object, so it must stay alive until the request has been
    // answered.
    _requests.SendGetWWWBytesRequest(
        0, _referenceUrls[static_cast<std::size_t>(_countRef)],
        [this](const std::optional<Bytes>& bytes) { OnLoadCryptoFileRefs(bytes); },
        [this](const std::string& error) { CallbackError(error); }, isQueue);
}

// Handles the reply. Two failures lead to the next address: no bytes at all, and bytes that cannot
// be decoded or parsed. A document that parses but has bad content ends the attempt with the
// failure event.
void References::OnLoadCryptoFileRefs(const std::optional<Bytes>& bytes) {
    if (!bytes) {
        LoadRefs();
        return;
    }
    engine::Log::Info(std::to_string(bytes->size()));
    // Parsed into a local first, so a bad reply leaves the document already held in _repositories
    // untouched.
    RawNodePtr document;
    try {
        // The decoder works on its own copy, so the bytes that belong to the request stay as they
        // arrived.
        auto copy = *bytes;
        document = engine::Json::ParseNode(CryptoCodecs::GetSourceReferences(copy));
    } catch (const engine::Error&) {
        engine::Log::Warning("error: parse json");
        LoadRefs();
        return;
    }
    _repositories = std::move(document);
    // Just ContentError is turned into the failure event here; an exception of another type passes
    // on to whoever invoked the callback.
    try {
        CreateReference();
    } catch (const ContentError& error) {
        // The document parsed but is not a valid content document: retrying cannot help.
        engine::Log::Error("content: " + std::string(error.what()));
        if (_onLoadFailed.HasHandlers()) _onLoadFailed.Raise(error);
    }
}

// Logs the message and does no more. Moving to another address is left to OnLoadCryptoFileRefs,
// which does it when it is called with no bytes.
void References::CallbackError(const std::string& error) {
    if (!error.empty()) engine::Log::Warning("load reference error: " + error);
}

// Retries with the next address. No attempts are counted, so the rotation goes on for as long as
// replies are missing or unparsable.
void References::LoadRefs() {
    // Wraps round at the end: with three addresses, index 2 is followed by (2 + 1) % 3 = 0.
    _countRef = (_countRef + 1) % static_cast<std::int32_t>(_referenceUrls.size());
    RequestCurrent(true);
}

// Builds straight from a text that is already decoded. Parse and content errors reach the caller
// as exceptions, with no retry and no failure event. A parse error is thrown before the
// assignment, so the previous document stays.
void References::LoadFromText(std::string_view text) {
    _repositories = engine::Json::ParseNode(text);
    CreateReference();
}

// Builds the tables from _repositories. On failure it throws and _built stays false, while
// TableSizes tells which tables were finished.
void References::CreateReference() {
    // Records read the tables built before them, and the bots' "external" kinds their entries,
    // through the running database: while building, that is this one.
    struct ScopedInstance {
        // The destructor puts this back on every way out, exceptions included. It runs at the end
        // of CreateReference, so handlers of the load event still see the new database through
        // Instance.
        References* previous;
        explicit ScopedInstance(References* current) : previous(instance) { instance = current; }
        ~ScopedInstance() { instance = previous; }
    } scope(this);
    _built = false;
    _tableSizes.clear();
    const auto& tables = TableList();
    // Each table is a step, and its check, if any, the step after it; a table reads only steps
    // named in its "after", so the steps not reading one another may be built at once.
    std::vector<BuildStep> steps;
    // Two maps between steps and tables. They differ as soon as a table has a check, since that
    // table then takes two steps: the build of "behaviour_tree_conditions" is step 28 and its
    // check step 29, so "randoms", table 29, becomes step 30.
    std::vector<std::size_t> tableOfStep;
    std::vector<std::size_t> stepOfTable;
    // Turns table keys into step indices. It sees just the tables added so far, and a key that
    // matches none of them is dropped without an error, so a misspelt or later name would lose the
    // dependency. For "items", the key "weapons" gives step 12.
    const auto stepsOf = [&](const std::vector<std::string>& keys) {
        std::vector<std::size_t> found;
        for (const auto& key : keys)
            for (std::size_t t = 0; t < stepOfTable.size(); ++t)
                if (tables[t].key == key) found.push_back(stepOfTable[t]);
        return found;
    };
    // The first table whose section is absent, null or not an object: the build stops there.
    auto unusable = tables.size();
    // Steps are merely collected here; nothing is built until RunBuildSteps. Stopping at the first
    // unusable section still lets the tables before it be built and report their own errors first.
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const auto& table = tables[t];
        const auto* value = _repositories->Find(table.key);
        // The order of the tests matters: the pointer from Find may be null, and the kind must be
        // known before the value is read as a node.
        if (!value || !value->IsNode() || !value->AsNode()) {
            unusable = t;
            break;
        }
        // Recorded before the step is added, so the size of the list is the index the new step is
        // about to get.
        stepOfTable.push_back(steps.size());
        // The step keeps its own pointer to the section and a reference to the table, which lives
        // in the static list and so outlasts the build.
        steps.push_back({stepsOf(table.after), [this, &table, section = value->AsNode()] {
                             return table.make(*this, table.key, section);
                         }});
        tableOfStep.push_back(t);
        if (table.check) {
            auto after = stepsOf(table.checkAfter);
            // A check waits for its own table even when "checkAfter" does not name it. At this
            // point the last entry of stepOfTable is that table's build step.
            after.push_back(stepOfTable.back());
            steps.push_back({std::move(after), [this, &table] { return table.check(*this); }});
            tableOfStep.push_back(t);
        }
    }
    // A null pool makes the steps run without worker threads, as _buildInOrder asks. Otherwise a
    // wave with fewer than InlineBelow entries still stays on the calling thread.
    auto result = RunBuildSteps(steps, _buildInOrder ? nullptr : &engine::TaskPool::Shared(), InlineBelow);
    // A table counts as built once its last step has.
    for (std::size_t s = 0; s < result.sizes.size(); ++s) {
        // A step is its table's last when the next one belongs to another table or there is none.
        // Step 28 is not, because step 29 is also table 28. If the results end at step 28, the
        // check did not finish and the table is left out.
        const bool last = s + 1 == tableOfStep.size() || tableOfStep[s + 1] != tableOfStep[s];
        // The size comes from the table's build step, not from its check: at step 29 the value
        // read is that of step 28.
        if (last) _tableSizes.emplace_back(tables[tableOfStep[s]].key, result.sizes[stepOfTable[tableOfStep[s]]]);
    }
    // Rethrown after the sizes are recorded, so they survive a failure. An error in an earlier
    // table also takes precedence over the unusable section that stopped the list.
    if (result.error) std::rethrow_exception(result.error);
    if (unusable < tables.size()) {
        const auto& key = tables[unusable].key;
        try {
            // GetNode is called again for its error: it throws for an absent section and for one
            // of the wrong kind, and returns null for a null one, which is thrown here. All three
            // end up as a ContentError that carries the table key.
            if (!GetNode(key)) throw engine::NullReferenceError("the section is null");
        } catch (const engine::Error& e) {
            throw ContentError(key, "", e.what());
        }
    }
    // Set before the event, so a handler finds the database marked as built.
    _built = true;
    if (_onLoad.HasHandlers()) _onLoad.Raise();
}

// Returns the document's own section. Absent, null and wrong kind are kept apart: the first and
// last throw different errors, and a null section comes back as a null pointer that the caller
// must test.
RawNodePtr References::GetNode(std::string_view key) const {
    const auto* value = _repositories->Find(key);
    if (!value) {
        engine::Log::Info("sdkfz_" + std::string(key));
        throw engine::KeyNotFoundError("the content has no section \"" + std::string(key) + "\"");
    }
    if (value->IsNull()) return nullptr;
    if (!value->IsNode())
        throw engine::InvalidCastError("the content section \"" + std::string(key) + "\" is not an object");
    return value->AsNode();
}

// A copy in build order. After a failed build it holds just the tables whose last step was
// completed.
std::vector<std::pair<std::string, std::size_t>> References::TableSizes() const { return _tableSizes; }

// The table keys in build order, which are also the section names a document must supply. No
// loaded database is needed.
std::vector<std::string> References::TableKeys() {
    std::vector<std::string> keys;
    for (const auto& table : TableList()) keys.push_back(table.key);
    return keys;
}

// In this and the following accessors the member selects the table, while the key merely names it
// in the error. The key is written a second time here, so a section renamed in TableList has to be
// renamed here too.
const GameSceneViews& References::SceneViews() const { return Built(_sceneViews, "scene_views"); }
const AudioViews& References::GetAudioViews() const { return Built(_audioViews, "audio_views"); }
const ContentViews& References::GetContentViews() const { return Built(_contentViews, "content_view"); }
const InventoryStackViews& References::InventoryStackViews() const {
    return Built(_inventoryStackViews, "inventory_stack_view");
}
const InventoryViews& References::InventoryViews() const { return Built(_inventoryViews, "inventories_view"); }
const WeaponViews& References::WeaponViews() const { return Built(_weaponViews, "weapon_views"); }
const Descriptions<WeaponDescription>& References::Weapons() const { return Built(_weapons, "weapons"); }
const Descriptions<ItemDescription>& References::Items() const { return Built(_items, "items"); }
// Read during the build as well: the behaviours check takes this table and Behaviours, which is
// why its "checkAfter" names both.
const Descriptions<AvatarDescription>& References::Avatars() const { return Built(_avatars, "avatars"); }
const Descriptions<LocationDescription>& References::Locations() const { return Built(_locations, "locations"); }
const Descriptions<ActionDescription>& References::Actions() const { return Built(_actions, "actions"); }
const Descriptions<IAmountContainer>& References::Amounts() const { return Built(_amounts, "amounts"); }
const Descriptions<IPriceContainer>& References::Prices() const { return Built(_prices, "prices"); }
const Descriptions<IRewardContainer>& References::Rewards() const { return Built(_rewards, "rewards"); }
const Descriptions<IRequirementContainer>& References::Requirements() const {
    return Built(_requirements, "requirements");
}
const Descriptions<IStateDescription>& References::States() const { return Built(_states, "states"); }
const Descriptions<IEffectDescription>& References::Effects() const { return Built(_effects, "effects"); }
// The grade and furniture views share one type but come from two sections, so the compiler would
// not notice if their slots were swapped.
const StructureViews& References::GradesViews() const { return Built(_gradesViews, "grade_views"); }
const StructureViews& References::FurnitureViews() const { return Built(_furnitureViews, "furniture_views"); }
// Must be finished before the foundations and walls, whose constructors may read it; both name
// "builder_grades" in their "after" list.
const Descriptions<IGradeDescription>& References::Grades() const { return Built(_grades, "builder_grades"); }
const Descriptions<IGradeableBuildingDescription>& References::BuilderFoundaments() const {
    return Built(_builderFoundaments, "builder_foundaments");
}
const Descriptions<IGradeableBuildingDescription>& References::BuilderWalls() const {
    return Built(_builderWalls, "builder_walls");
}
const Descriptions<IFurnitureBuildingDescription>& References::BuilderFurnitures() const {
    return Built(_builderFurnitures, "builder_furnitures");
}
// The entries can be large, so the table is built with a grain of 1, one entry to a piece.
const Descriptions<IBehaviourContainer>& References::Behaviours() const { return Built(_behaviours, "behaviours"); }
const Descriptions<IBehaviourTreeNodeDescriptionContainer>& References::BehaviourTreeNodes() const {
    return Built(_behaviourTreeNodes, "behaviour_tree_nodes");
}
const Descriptions<IBehaviourNodeConditionDescriptionContainer>& References::BehaviourTreeConditions() const {
    return Built(_behaviourTreeConditions, "behaviour_tree_conditions");
}

const Descriptions<RandomModelsDescription>& References::RandomModelsDescriptions() const {
    return Built(_randoms, "randoms");
}
const Descriptions<IVorxDescription>& References::Vorxs() const { return Built(_vorxs, "vorx"); }
const Descriptions<IRankDescription>& References::Ranks() const { return Built(_ranks, "ranks"); }
const Descriptions<RankDescriptionView>& References::RanksView() const { return Built(_ranksView, "ranks_view"); }
const DeathAnimationViews& References::DeathAnimationViews() const {
    return Built(_deathAnimationViews, "death_animation_views");
}
const Descriptions<AvatarViewDescription>& References::AvatarsView() const {
    return Built(_avatarsView, "avatars_view");
}
// The method has the same name as its type. Here the return type is looked up outside the class
// and finds the type; inside TableList the plain name would find this method, so the type is
// written there as game::AvatarDeathAnimationViews.
const Descriptions<AvatarDeathAnimationViews>& References::AvatarDeathAnimationViews() const {
    return Built(_avatarDeathAnimationViews, "death_animation_associations");
}
const Descriptions<LootObjectView>& References::LootObjectViews() const {
    return Built(_lootObjectViews, "loot_object_views");
}

const Descriptions<ResourceObjectView>& References::ResourceObjectViews() const {
    return Built(_resourceObjectViews, "resource_object_views");
}

const Descriptions<BushObjectView>& References::BushObjectViews() const {
    return Built(_bushObjectViews, "bush_object_views");
}

// Built without naming "locations" as a dependency, so the two tables may be under construction at
// the same time and a view's constructor must not read Locations.
const Descriptions<LocationViewDescription>& References::LocationsView() const {
    return Built(_locationsView, "locations_view");
}
// The section is "vorx_view", in the singular and apart from "vorx", which fills Vorxs.
const Descriptions<VorxViewDescription>& References::VorxViews() const { return Built(_vorxViews, "vorx_view"); }

}  // namespace game
