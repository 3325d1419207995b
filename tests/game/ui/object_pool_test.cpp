/*
 * Exercises pooled UI items through the cache manager: taking, returning, growing and misuse. The
 * fixture builds one holder with one pool but leaves it unregistered, so a test can alter the pool
 * first. Register then fills the pool and files the holder under CacheType::Object; after that
 * Take hands out items and an item's Dispose sends it back. Reuse is told from creation by
 * comparing addresses and by the count kept in the template's callback.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "ui_fixture.h"

namespace {

using game::CacheType;
using game::ObjectPoolController;
using game::ObjectsCacheItem;
using game::PoolItemController;

class HudItem : public PoolItemController {
public:
    void Init(game::IUiGameManager& manager) { InnerInit(manager); }
    // Counts the call and still runs the base step. One take and one return leave the count at 1,
    // even when Dispose is called twice.
    void Prepare() override {
        ++prepared;
        PoolItemController::Prepare();
    }
    int prepared = 0;
};

// A type the template does not make, so asking for it under "hp_hud" has to fail on the cast.
class OtherItem : public PoolItemController {};

// The battle's holder with one pool, "hp_hud", whose template counts its instances.
struct Pools : ::testing::Test {
    Pools() {
        ui.manager.cache->Init(ui.manager);
        holderObject = &ui.world.CreateGameObject("ObjectPool");
        holder = &holderObject->AddComponent<ObjectsCacheItem>();
        pool = std::make_shared<ObjectPoolController>();
        pool->Key = "hp_hud";
        // The callback captures the fixture, so the template must not run after the fixture is
        // gone.
        pool->Template = game::ObjectTemplate{"HpHud", [this](engine::GameObject& root) {
                                                  ++instantiated;
                                                  root.AddComponent<HudItem>();
                                              }};
        // Fixture and holder share this pool: a change made through pool, such as clearing
        // Template, acts on the one the cache uses.
        holder->Cache.push_back(pool);
        ui.Frame();
    }
    // Call this after changing the pool's list, since the items to queue are read from it here.
    void Register() {
        holder->FillScreenPool();
        ui.manager.cache->Add(CacheType::Object, *holder);
    }
    // Takes and initialises in one step, because Dispose returns only an initialised item. Tests
    // that need the raw item call the cache directly.
    HudItem& Take() {
        auto& item = ui.manager.cache->Take<HudItem>(CacheType::Object, "hp_hud");
        item.Init(ui.manager);
        return item;
    }

    UiWorld ui;
    engine::GameObject* holderObject = nullptr;
    ObjectsCacheItem* holder = nullptr;
    std::shared_ptr<ObjectPoolController> pool;
    int instantiated = 0;
};

TEST_F(Pools, FreeItemsComeBackFirstInFirstOutAndNothingIsMadeWhileOneIsFree) {
    Register();
    HudItem& a = Take();
    HudItem& b = Take();
    EXPECT_EQ(instantiated, 2);
    EXPECT_EQ(&a.GetTransform().Parent()->GetGameObject(), holderObject);
    EXPECT_EQ(a.Key(), "hp_hud");
    EXPECT_EQ(a.Type(), CacheType::Object);
    a.Dispose();
    b.Dispose();
    EXPECT_EQ(a.prepared, 1);
    // a went back before b, so the two takes yield a, then b, with the count still at 2. The third
    // take finds the queue empty and makes instance 3.
    EXPECT_EQ(&Take(), &a);
    EXPECT_EQ(&Take(), &b);
    EXPECT_EQ(instantiated, 2);
    EXPECT_EQ(pool->Objects.size(), 2u);
    HudItem& c = Take();  // none free: the pool grows by one
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    EXPECT_EQ(instantiated, 3);
}

TEST_F(Pools, PrePlacedItemsAreQueuedInListOrder) {
    auto& first = ui.world.CreateGameObject("p1", &holderObject->GetTransform()).AddComponent<HudItem>();
    auto& second = ui.world.CreateGameObject("p2", &holderObject->GetTransform()).AddComponent<HudItem>();
    pool->Objects = {engine::Handle<PoolItemController>(first), engine::Handle<PoolItemController>(second)};
    Register();
    // State is true while the item waits in the pool and false once it is taken.
    EXPECT_TRUE(first.State());
    EXPECT_EQ(&Take(), &first);
    EXPECT_FALSE(first.State());
    EXPECT_EQ(&Take(), &second);
    EXPECT_EQ(instantiated, 0);
}

TEST_F(Pools, AnItemIsReturnedOncePerInitialisationAndNeverWhenNotInitialised) {
    Register();
    HudItem& a = Take();
    a.Dispose();
    a.Dispose();
    // A second entry for the same item would let two later takes share one object.
    EXPECT_EQ(pool->FreeCount(), 1u);
    EXPECT_EQ(a.prepared, 1);

    auto& untouched = ui.manager.cache->Take<HudItem>(CacheType::Object, "hp_hud");  // taken, never initialised
    EXPECT_EQ(&untouched, &a);
    untouched.Dispose();
    EXPECT_EQ(pool->FreeCount(), 0u);
}

TEST_F(Pools, AReleaseAfterTheHolderIsGoneLogsAndDestroysTheItem) {
    Register();
    HudItem& a = Take();
    // A handle can still be asked about the object after its destruction; a reference could not.
    engine::Handle<engine::GameObject> object(a.GetGameObject());
    ui.manager.cache->Remove(CacheType::Object);
    std::vector<std::string> errors;
    // SetSink gives back the former sink. It is restored below before errors goes out of scope,
    // because the lambda holds errors by reference.
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    a.Dispose();
    engine::Log::SetSink(previous);
    EXPECT_EQ(errors, (std::vector<std::string>{"Pool Object not found"}));
    ui.Frame();
    EXPECT_FALSE(object);
}

TEST_F(Pools, TakingFailsClearlyAndTakesNothing) {
    // No holder is registered yet. After Register the holder is found but "notify_hud" is not
    // among its keys, and both cases give the same error type.
    EXPECT_THROW(ui.manager.cache->Take<HudItem>(CacheType::Object, "hp_hud"), engine::KeyNotFoundError);
    Register();
    EXPECT_THROW(ui.manager.cache->Take<HudItem>(CacheType::Object, "notify_hud"), engine::KeyNotFoundError);
    EXPECT_THROW(ui.manager.cache->Take<OtherItem>(CacheType::Object, "hp_hud"), engine::InvalidCastError);
    EXPECT_EQ(pool->FreeCount(), 1u);  // the item made for the failed take waits in the pool
    // Uses up the waiting item, so the queue is empty when the template is removed and the pool
    // has no way left to serve a take.
    Take();
    EXPECT_EQ(instantiated, 1);

    pool->Template.reset();
    EXPECT_THROW(ui.manager.cache->Take<HudItem>(CacheType::Object, "hp_hud"), engine::InvalidOperationError);
    EXPECT_THROW(ui.manager.cache->Add(CacheType::Object, *holder), engine::DuplicateKeyError);
    EXPECT_THROW(ui.manager.cache->Remove(static_cast<CacheType>(7)), engine::KeyNotFoundError);
}

TEST_F(Pools, ALocalPoolParksItsItemsWhereTheyAre) {
    pool->IsLocalPool = true;
    pool->Offset = {0, -1000, 0};
    Register();
    HudItem& a = Take();
    engine::GameObject& elsewhere = ui.world.CreateGameObject("Elsewhere");
    a.GetTransform().SetParent(&elsewhere.GetTransform(), false);
    // A local pool leaves the item under its present parent and moves it to Offset, measured from
    // that parent.
    a.Dispose();
    EXPECT_EQ(&a.GetTransform().Parent()->GetGameObject(), &elsewhere);
    EXPECT_EQ(a.GetTransform().LocalPosition(), engine::Vector3(0, -1000, 0));

    // The flag may change after registration: this take yields the same item, and its return now
    // puts it back under the holder.
    pool->IsLocalPool = false;
    Take().Dispose();
    EXPECT_EQ(&a.GetTransform().Parent()->GetGameObject(), holderObject);
}

TEST_F(Pools, PoolsMadeInCodeGrowOnlyOnceInitialised) {
    ObjectPoolController loose;
    loose.Key = "x";
    loose.Template = pool->Template;
    // Without Init this makes nothing, even with a key and a template set.
    loose.Add(3);
    EXPECT_EQ(instantiated, 0);
    // Init makes 2 items, Add(1) brings the free ones to 3, and Remove(2) leaves 1 both in the
    // queue and in Objects.
    loose.Init("notify_hud", holderObject->GetTransform(), pool->Template, 2);
    EXPECT_EQ(instantiated, 2);
    EXPECT_EQ(loose.FreeCount(), 2u);
    loose.Add(1);
    EXPECT_EQ(loose.FreeCount(), 3u);
    loose.Remove(2);
    EXPECT_EQ(loose.FreeCount(), 1u);
    EXPECT_EQ(loose.Objects.size(), 1u);
    loose.Clear();
    EXPECT_EQ(loose.FreeCount(), 0u);
    EXPECT_EQ(loose.Take() != nullptr, true);  // grows from its template
}

TEST_F(Pools, TwoScenePoolsWithOneKeyUseTheLaterAndSaySo) {
    auto later = std::make_shared<ObjectPoolController>();
    later->Key = "hp_hud";
    later->Template = pool->Template;
    holder->Cache.push_back(later);
    std::vector<std::string> warnings;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    Register();
    engine::Log::SetSink(previous);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(pool->IsInitialized());
    // Both pools are initialised, but the key leads to the later one, so the returned item turns
    // up there.
    Take().Dispose();
    EXPECT_EQ(later->FreeCount(), 1u);
    EXPECT_EQ(pool->FreeCount(), 0u);
}

TEST(ObjectsCacheManagerTest, InitMakesAnEmptyGuiHolderUnderTheManager) {
    UiWorld ui;
    ui.manager.cache->Init(ui.manager);
    game::ObjectsCacheItem* gui = ui.manager.cache->Find(CacheType::GUI);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->GetGameObject().Name(), "GUI ObjectsCacheItem");
    EXPECT_EQ(gui->GetTransform().Parent(), &ui.manager.cache->GetTransform());
    ui.manager.cache->Dispose();
    // Find answers null for an absent holder, where Take and Remove throw.
    EXPECT_EQ(ui.manager.cache->Find(CacheType::GUI), nullptr);
    ui.manager.cache->Init(ui.manager);  // a reload makes a fresh one
    EXPECT_NE(ui.manager.cache->Find(CacheType::GUI), nullptr);
}

}  // namespace
