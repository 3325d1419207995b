/*
 * Pins down when the engine calls component callbacks and when destroyed objects really disappear.
 * Small test components write tagged entries of the form "Update@3" to a journal, or set flags,
 * while a WorldDriver advances the world; the tests then compare the order and frame numbers.
 * Destruction is queued, so handles and lookups keep working until the queue is run within a
 * frame. Templates, failing callbacks, the per-frame call order and the scene queries are covered
 * as well. Journals are held by reference, so each test declares its journal before the world that
 * owns the writers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "world_driver.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Handle;
using engine::World;

// Writes every callback it receives, with the frame it came in, into a shared journal.
class Recorder : public Component {
public:
    // The journal is kept by reference and is also written from OnDestroy, so it has to outlive
    // the component.
    Recorder(std::vector<std::string>& journal, std::string tag = "") : _journal(journal), _tag(std::move(tag)) {}

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    // The frame count is 0 until the first driven frame, so callbacks fired during setup carry
    // "@0".
    void Write(const std::string& what) { _journal.push_back(_tag + what + "@" + std::to_string(Time().frameCount)); }
    std::vector<std::string>& _journal;
    std::string _tag;
};

TEST(ComponentLifecycle, CallbackOrderOverAWholeLife) {
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    GameObject& object = world.CreateGameObject("thing");
    object.AddComponent<Recorder>(journal);
    driver.Frames(2);
    // Callbacks for a change of active state fire inside SetActive, so they carry the number of
    // the frame just finished: OnDisable@2 here and OnEnable@3 below. Frame 3 leaves no entry, and
    // reactivation does not repeat Awake or Start.
    object.SetActive(false);
    driver.Frame();
    object.SetActive(true);
    driver.Frame();
    // Destroyed between frames, the object gets no Update in frame 5, just OnDisable followed by
    // OnDestroy.
    world.Destroy(object);
    driver.Frame();

    const std::vector<std::string> expected = {
        "Awake@0",     "OnEnable@0", "Start@1",  "Update@1",     "LateUpdate@1", "Update@2",   "LateUpdate@2",
        "OnDisable@2", "OnEnable@3", "Update@4", "LateUpdate@4", "OnDisable@5",  "OnDestroy@5"};
    EXPECT_EQ(journal, expected);
}

TEST(ComponentLifecycle, InactiveObjectDefersAwakeUntilActivated) {
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    GameObject& parent = world.CreateGameObject("parent");
    // The child's own flag stays true, but an inactive parent makes it inactive in the hierarchy,
    // which is enough to hold back its Awake.
    parent.SetActive(false);
    GameObject& child = world.CreateGameObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    driver.Frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    // Awake and OnEnable arrive within the SetActive call on the parent, before another frame
    // runs, hence "@1". Start still waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake@1", "OnEnable@1"}));
    driver.Frame();
    EXPECT_EQ(journal.back(), "LateUpdate@2");
}

TEST(ComponentLifecycle, DisabledComponentIsAwokenButNotStartedOrUpdated) {
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    GameObject& object = world.CreateGameObject("thing");
    auto& recorder = object.AddComponent<Recorder>(journal);
    // AddComponent has already delivered Awake and OnEnable by now, so disabling adds OnDisable in
    // the same frame 0.
    recorder.SetEnabled(false);
    driver.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake@0", "OnEnable@0", "OnDisable@0"}));
    journal.clear();
    recorder.SetEnabled(true);
    driver.Frame();
    // OnEnable fires at once in SetEnabled, while the Start that was held back comes in frame 2,
    // just ahead of the first Update.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnEnable@1", "Start@2", "Update@2", "LateUpdate@2"}));
}

// Adds a component in Awake that needs a sibling from the same template.
class NeedsSibling : public Component {
public:
    bool foundSibling = false;

protected:
    // The lookup happens once, at Awake, and succeeds only if the Recorder is already attached at
    // that moment.
    void Awake() override { foundSibling = GetGameObject().GetComponent<Recorder>() != nullptr; }
};

TEST(ComponentLifecycle, TemplateWakesItsComponentsOnceFullyBuilt) {
    std::vector<std::string> journal;
    World world;
    world.Templates().Register("Units/Soldier", [&journal](GameObject& root) {
        // Added before the Recorder on purpose: were Awake to run inside AddComponent, as it does
        // on an ordinary active object, the sibling would not be there yet.
        root.AddComponent<NeedsSibling>();
        root.AddComponent<Recorder>(journal);
        auto& weapon = root.GetWorld().CreateGameObject("Weapon", &root.GetTransform());
        weapon.AddComponent<Recorder>(journal, "weapon.");
    });
    GameObject& parent = world.CreateGameObject("army");
    GameObject& soldier = world.Instantiate("Units/Soldier", &parent.GetTransform());

    // The instance is named after the last segment of the template path, so "Units/Soldier" gives
    // "Soldier".
    EXPECT_EQ(soldier.Name(), "Soldier");
    EXPECT_EQ(soldier.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_TRUE(soldier.GetComponent<NeedsSibling>()->foundSibling);
    // The root's components wake before those of its child. NeedsSibling wakes too but writes
    // nothing to the journal.
    EXPECT_EQ(journal, (std::vector<std::string>{"Awake@0", "OnEnable@0", "weapon.Awake@0", "weapon.OnEnable@0"}));
    EXPECT_NE(soldier.GetTransform().Find("Weapon"), nullptr);
}

TEST(ComponentLifecycle, TemplateErrors) {
    World world;
    EXPECT_THROW(world.Instantiate("Units/Nobody"), engine::KeyNotFoundError);
    // Refused are the empty path, a leading or trailing slash, an empty segment as in "a//b", and
    // "." or ".." as a segment. The path is streamed into the failure message to tell the cases
    // apart.
    for (const char* path : {"", "/abs", "a/../b", "a//b", "./a", "a/"})
        EXPECT_THROW(world.Templates().Register(path, [](GameObject&) {}), engine::InvalidOperationError) << path;

    // Throws after a child exists, so there is a half-built tree to clear away. The builder's own
    // exception must reach the caller of Instantiate, and neither the root nor "part" may remain
    // findable.
    world.Templates().Register("Broken", [](GameObject& root) {
        root.GetWorld().CreateGameObject("part", &root.GetTransform());
        throw engine::FormatError("bad template");
    });
    EXPECT_THROW(world.Instantiate("Broken"), engine::FormatError);
    EXPECT_EQ(world.Find("Broken"), nullptr);
    EXPECT_EQ(world.Find("part"), nullptr);
}

// Destroys its own object from inside its Update, once.
class SelfDestroyer : public Component {
public:
    int updates = 0;
    int destroyedAtFrame = -1;

protected:
    void Update() override {
        ++updates;
        // Destroy only queues the object, which is why this handler may go on using its members
        // and the world afterwards.
        GetWorld().Destroy(GetGameObject());
        // Still here for the rest of the frame.
        stillFoundAfterDestroy = GetWorld().Find("bomb") != nullptr;
    }
    void OnDestroy() override { destroyedAtFrame = static_cast<int>(Time().frameCount); }

public:
    bool stillFoundAfterDestroy = false;
};

class LateWatcher : public Component {
public:
    Handle<GameObject> target;
    bool sawTargetInLateUpdate = false;

protected:
    // LateUpdate calls follow the Update calls of the same frame, so this samples the handle after
    // another object's Update has asked for destruction.
    void LateUpdate() override { sawTargetInLateUpdate = static_cast<bool>(target); }
};

TEST(ComponentLifecycle, ObjectDestroyedInItsOwnHandlerGoesAtTheEndOfThatFrame) {
    World world;
    WorldDriver driver(world);
    GameObject& bomb = world.CreateGameObject("bomb");
    auto& destroyer = bomb.AddComponent<SelfDestroyer>();
    // Handles to both the object and its component are taken, as both must turn false when the
    // object goes.
    Handle<SelfDestroyer> destroyerHandle(destroyer);
    Handle<GameObject> bombHandle(bomb);
    GameObject& watcherObject = world.CreateGameObject("watcher");
    auto& watcher = watcherObject.AddComponent<LateWatcher>();
    watcher.target = bombHandle;

    driver.Frame();
    EXPECT_TRUE(watcher.sawTargetInLateUpdate);
    EXPECT_FALSE(bombHandle);
    EXPECT_FALSE(destroyerHandle);
    EXPECT_EQ(world.Find("bomb"), nullptr);
    // Going through a dead handle throws, while comparing it with nullptr or calling Get() reports
    // null without throwing.
    EXPECT_THROW(bombHandle->Name(), engine::NullReferenceError);
    EXPECT_TRUE(bombHandle == nullptr);
    EXPECT_EQ(bombHandle.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 1u);
    // A second frame shows the watcher the cleared handle; in frame 1 it still saw the target,
    // since the queue runs after LateUpdate.
    driver.Frame();
    EXPECT_FALSE(watcher.sawTargetInLateUpdate);
}

TEST(ComponentLifecycle, DestroyedDuringFrameStillReadsPresentUntilItsEnd) {
    World world;
    WorldDriver driver(world);
    GameObject& bomb = world.CreateGameObject("bomb");
    auto& destroyer = bomb.AddComponent<SelfDestroyer>();
    // Keep the memory alive past the destruction to show the handle does not rely on it.
    auto keepAlive = bomb.shared_from_this();
    Handle<GameObject> handle(bomb);
    driver.Frame();
    EXPECT_TRUE(keepAlive->IsDestroyed());
    EXPECT_FALSE(handle);
    // These reads go through a plain reference into the destroyed object, which keepAlive still
    // holds in memory. A single update, with destruction in frame 1, shows that the object went in
    // the very frame that asked for it.
    EXPECT_EQ(destroyer.updates, 1);
    EXPECT_TRUE(destroyer.stillFoundAfterDestroy);
    EXPECT_EQ(destroyer.destroyedAtFrame, 1);
}

TEST(ComponentLifecycle, DestroyTakesChildrenAndSingleComponents) {
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal, "child.");
    auto& extra = parent.AddComponent<Recorder>(journal, "parent.");
    Handle<Recorder> extraHandle(extra);
    driver.Frame();
    journal.clear();

    // Passing a component destroys just that component: its object and the child stay, and
    // OnDestroy arrives in frame 2.
    world.Destroy(extra);
    driver.Frame();
    EXPECT_FALSE(extraHandle);
    EXPECT_EQ(parent.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "parent.OnDestroy@2");

    Handle<GameObject> childHandle(child);
    // Only the parent is named, yet the child's handle dies with it and the world ends up empty.
    world.Destroy(parent);
    driver.Frame();
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(ComponentLifecycle, FailingCallbackIsLoggedAndOthersRunOn) {
    struct Thrower : Component {
        void Update() override { throw engine::InvalidOperationError("boom"); }
    };
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    std::vector<std::string> errors;
    auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
        // Other levels are dropped so that the count below reflects errors alone.
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    // Created ahead of the healthy object, so its exception comes before the Recorder's Update in
    // the same frame. The Recorder must still get as far as LateUpdate.
    world.CreateGameObject("thrower").AddComponent<Thrower>();
    world.CreateGameObject("fine").AddComponent<Recorder>(journal);
    driver.Frame();
    // Restored before the assertions: ASSERT_EQ returns from the test when it fails, which would
    // otherwise leave a sink that refers to dead locals.
    engine::Log::SetSink(previous);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    EXPECT_EQ(journal.back(), "LateUpdate@1");
}

// Writes only its Update, or only its LateUpdate, to the journal as the Recorder does.
class Writer : public Component {
public:
    Writer(std::vector<std::string>& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

protected:
    // Same entry format as the Recorder. This base overrides no callback itself, so a derived
    // class receives just the ones it declares or inherits.
    void Write(const char* what) { _journal.push_back(_tag + what + "@" + std::to_string(Time().frameCount)); }

private:
    std::vector<std::string>& _journal;
    std::string _tag;
};
class UpdateOnly : public Writer {
public:
    using Writer::Writer;

protected:
    void Update() override { Write("Update"); }
};
// Declares no Update of its own; the world must still call the inherited one, as the "i." entries
// show.
class InheritsUpdate final : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
};
class LateOnly final : public Writer {
public:
    using Writer::Writer;

protected:
    void LateUpdate() override { Write("LateUpdate"); }
};
// Adds an object with an Update from its own first Update.
class Spawner : public Component {
public:
    explicit Spawner(std::vector<std::string>& journal) : _journal(journal) {}

protected:
    void Update() override {
        // The new component belongs to the running frame by creation but gets its first Update in
        // the next one. The flag limits this to one spawn.
        if (!_spawned) GetWorld().CreateGameObject("spawned").AddComponent<UpdateOnly>(_journal, "spawned.");
        _spawned = true;
    }

private:
    std::vector<std::string>& _journal;
    bool _spawned = false;
};

TEST(ComponentLifecycle, FrameCallbacksKeepCreationOrderAsComponentsComeAndGo) {
    std::vector<std::string> journal;
    World world;
    WorldDriver driver(world);
    GameObject& a = world.CreateGameObject("a");
    a.AddComponent<Recorder>(journal, "a.");
    // Overrides neither frame callback, so it must leave no gap or stray call among its
    // neighbours.
    world.CreateGameObject("idle").AddComponent<NeedsSibling>();
    GameObject& u = world.CreateGameObject("u");
    u.AddComponent<UpdateOnly>(journal, "u.");
    auto& late = world.CreateGameObject("l").AddComponent<LateOnly>(journal, "l.");
    world.CreateGameObject("i").AddComponent<InheritsUpdate>(journal, "i.");
    // Runs one frame and returns just its frame callbacks. Searching for "Update@" matches Update
    // and LateUpdate entries alike and leaves out Awake, Start and the rest.
    const auto frame = [&] {
        journal.clear();
        driver.Frame();
        std::vector<std::string> calls;
        for (const auto& line : journal)
            if (line.find("Update@") != std::string::npos) calls.push_back(line);
        return calls;
    };
    using Calls = std::vector<std::string>;

    // The Update calls come first in creation order, then the LateUpdate calls in the same order,
    // rather than both calls object by object.
    EXPECT_EQ(frame(), (Calls{"a.Update@1", "u.Update@1", "i.Update@1", "a.LateUpdate@1", "l.LateUpdate@1"}));
    u.SetActive(false);
    late.SetEnabled(false);
    EXPECT_EQ(frame(), (Calls{"a.Update@2", "i.Update@2", "a.LateUpdate@2"}));
    // Coming back does not move a component to the end: u is called before i again in frame 3,
    // although i was never switched off.
    u.SetActive(true);
    late.SetEnabled(true);
    world.Destroy(a);
    world.CreateGameObject("spawner").AddComponent<Spawner>(journal);
    // What is made during the updates waits for the next frame.
    EXPECT_EQ(frame(), (Calls{"u.Update@3", "i.Update@3", "l.LateUpdate@3"}));
    world.CreateGameObject("b").AddComponent<Recorder>(journal, "b.");
    // "spawned" was made during frame 3 and b after it, so they follow in that order, behind the
    // older components.
    EXPECT_EQ(frame(), (Calls{"u.Update@4", "i.Update@4", "spawned.Update@4", "b.Update@4", "l.LateUpdate@4",
                              "b.LateUpdate@4"}));
}

TEST(SceneQueries, FindByNameTagAndType) {
    World world;
    GameObject& a = world.CreateGameObject("A");
    a.SetTag("Player");
    GameObject& b = world.CreateGameObject("B", &a.GetTransform());
    b.AddComponent<NeedsSibling>();
    GameObject& hidden = world.CreateGameObject("Hidden");
    // Tagged like A but inactive, so both the name search and the tag searches pass over it; that
    // is why one "Player" is counted.
    hidden.SetActive(false);
    hidden.SetTag("Player");

    EXPECT_EQ(world.Find("B"), &b);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), &a);
    EXPECT_EQ(world.FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_NE(world.FindObjectOfType<NeedsSibling>(), nullptr);
    // A has no such component itself, so the downward search finds the one on its child. The
    // upward search from B begins with B itself and stops there.
    EXPECT_EQ(a.GetComponentInChildren<NeedsSibling>(), b.GetComponent<NeedsSibling>());
    EXPECT_EQ(b.GetComponentInParent<NeedsSibling>(), b.GetComponent<NeedsSibling>());
    EXPECT_EQ(a.GetTransform().Find("B"), &b.GetTransform());
}

}  // namespace
