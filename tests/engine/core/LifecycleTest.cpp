/*
 * Checks the order in which behaviours get their hooks and the moment objects really go away,
 * across frames, activation, prefabs and scene loads. Behaviours append their hook names to one
 * log, reached through a global pointer that the fixture or the test aims at its own vector, and
 * the tests compare that log after stepping a simulated world. Object::Destroy and
 * SceneManager::LoadScene only queue their work, so a step must follow before the effect can be
 * seen, while LoadSceneNow replaces the scene before it returns. The frame hook test at the end
 * uses behaviours that override only some hooks, to check who is called and in which order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"

using namespace engine;
using testing_support::World;

namespace {
// Null whenever no test is listening; Say then writes nothing.
std::vector<std::string>* g_log = nullptr;

class Probe : public Behaviour {
public:
    std::string tagName = "p";
    int updates = 0;
    void Say(const char* what) {
        if (g_log) g_log->push_back(tagName + "." + what);
    }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        // Only the first Update is logged, which keeps the expected logs short however many frames
        // run; the counter still takes each one.
        if (updates++ == 0) Say("Update");
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The fixture's members, the world among them, are destroyed after this, so a hook that runs
    // during that finds no log to write to.
    void TearDown() override { g_log = nullptr; }
    // Declared before the world and therefore destroyed after it.
    std::vector<std::string> log;
    World w;
};
}  // namespace

TEST_F(LifecycleTest, CreationThenEnableThenStartThenFrame) {
    auto* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(log.back(), "p.OnEnable");
    EXPECT_EQ(p->updates, 1);
    Object::Destroy(go);
    EXPECT_EQ(log.back(), "p.OnEnable");  // deferred to the end of the frame
    w.Step();
    // The frame that carries out the destroy still runs as usual first. Its Update is the probe's
    // second and so leaves no entry, which makes these two the last.
    EXPECT_EQ(log[log.size() - 2], "p.OnDisable");
    EXPECT_EQ(log.back(), "p.OnDestroy");
}

TEST_F(LifecycleTest, PrefabFieldsAreSetBeforeAwakeAndStartsRunInCreationOrder) {
    // While the builder runs, the hooks are held back, so the names set here already show in the
    // Awake entries. Without that the log would begin with "p.Awake", as it does for a component
    // added outside a prefab.
    Prefab prefab("Pair", [](GameObject& root) {
        auto* a = root.AddComponent<Probe>();
        a->tagName = "parent";
        auto* child = GameObject::Create("Child", root.transform());
        child->AddComponent<Probe>()->tagName = "child";
    });
    GameObject* root = Instantiate(prefab);
    EXPECT_EQ(root->name, "Pair");
    EXPECT_EQ(log, (std::vector<std::string>{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
    log.clear();
    w.Step();
    // All pending Starts run before the first Update of the frame, not Start and Update object by
    // object.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.Start", "child.Start", "parent.Update", "child.Update"}));
}

// A child made under an inactive parent is inactive in the hierarchy itself, and its Awake is put
// off until the parent is activated, not merely its OnEnable.
TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndChildrenFollowParents) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", parent->transform());
    auto* p = child->AddComponent<Probe>();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    w.Step();
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    p->SetEnabled(false);
    EXPECT_EQ(log.back(), "p.OnDisable");
    w.Step();
    EXPECT_EQ(p->updates, 0);  // disabled: no Start, no Update
    p->SetEnabled(true);
    // Start was still owed from before the disabling, so this frame runs Start and then the first
    // Update.
    w.Step();
    EXPECT_EQ(p->updates, 1);
}

// The step that spawns the probe gives it only Awake and OnEnable, at once inside AddComponent.
// Its Start and first Update both come in the following step, under the name set in the meantime.
TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsBeforeItsFirstHook) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            spawned = true;
            GameObject::Create("Late")->AddComponent<Probe>()->tagName = "late";
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    w.Step();
    // Added outside a construction scope: Awake runs inside AddComponent, before the name is set.
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    w.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, HandlesReadNullAfterDestroyAndAfterSceneLoad) {
    w.engine().RegisterScene("One", [] { GameObject::Create("InOne"); });
    w.engine().RegisterScene("Two", [] { GameObject::Create("InTwo"); });
    w.engine().LoadSceneNow("One");
    Ref<GameObject> a = GameObject::Find("InOne");
    Ref<GameObject> survivor = GameObject::Create("Survivor");
    Ref<Probe> probe = survivor->AddComponent<Probe>();
    Object::DontDestroyOnLoad(survivor);
    ASSERT_TRUE(a);
    auto* b = GameObject::Create("Doomed");
    // A handle next to the raw pointer: after the step b itself must not be used, while rb can
    // still be asked and reads null.
    Ref<GameObject> rb = b;
    Object::Destroy(b);
    EXPECT_TRUE(rb);  // still there until the end of the frame
    w.Step();
    EXPECT_FALSE(rb);
    EXPECT_EQ(rb, nullptr);
    // Going through a dead handle throws and does not reach freed memory.
    EXPECT_THROW((void)rb->name, NullReference);

    // Queued until the next step, which is why a still reads as alive on the next line.
    SceneManager::LoadScene("Two");
    EXPECT_TRUE(a);
    w.Step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(survivor);
    EXPECT_TRUE(probe);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Two");
    // Scenes are numbered from 0 in the order they were registered, so "Two" is 1.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(GameObject::Find("InTwo"), nullptr);
    auto scenes = w.Events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "Two");
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    Ref<GameObject> go = GameObject::Create("Corpse");
    Object::Destroy(go, 0.5f);
    Time::timeScale = 0.0f;
    // Two seconds pass on the real clock but none on the scaled one, so the 0.5 s delay has not
    // begun to run down.
    w.Simulate(2.0);
    EXPECT_TRUE(go);
    Time::timeScale = 1.0f;
    w.Simulate(0.45);
    EXPECT_TRUE(go);
    // Scaled time is now 0.45 + 0.1 = 0.55 s, past the delay of 0.5 s.
    w.Simulate(0.1);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, TeardownRunsEveryHookBeforeFreeingAnything) {
    static int sawPeer = 0;
    // A static keeps its value if the test is repeated in the same process, so it is reset here.
    // It has to be static because a local class cannot use the automatic variables of the function
    // around it.
    sawPeer = 0;
    struct Peer : Behaviour {
        Ref<GameObject> other;
        // If objects were freed one after another, the second hook would find its peer gone and
        // the sum would be 1.
        void OnDestroy() override { sawPeer += other ? 1 : 0; }
    };
    w.engine().RegisterScene("Pair", [] {
        auto* a = GameObject::Create("A");
        auto* b = GameObject::Create("B");
        a->AddComponent<Peer>()->other = b;
        b->AddComponent<Peer>()->other = a;
    });
    w.engine().RegisterScene("Empty", [] {});
    w.engine().LoadSceneNow("Pair");
    w.engine().LoadSceneNow("Empty");
    EXPECT_EQ(sawPeer, 2);  // both peers still saw each other in their destroy hooks
}

TEST_F(LifecycleTest, FindObjectsOfTypeReturnsActiveInCreationOrder) {
    auto* a = GameObject::Create("A")->AddComponent<Probe>();
    // Placed between the other two, so that leaving it out must not disturb the order of those
    // around it.
    auto* hidden = GameObject::Create("H");
    hidden->AddComponent<Probe>();
    hidden->SetActive(false);
    auto* c = GameObject::Create("C")->AddComponent<Probe>();
    auto found = FindObjectsOfType<Probe>();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], c);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
}

TEST_F(LifecycleTest, ActiveAndTimescaleTraceOnlyOnChange) {
    auto* go = GameObject::Create("X");
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(false);
    // The scale is 1 already, so this writes no event; only the first change to 0 does.
    Time::timeScale = 1.0f;
    Time::timeScale = 0.0f;
    Time::timeScale = 0.0f;
    EXPECT_EQ(w.Events("active").size(), 1u);
    EXPECT_EQ(w.Events("timescale").size(), 1u);
    EXPECT_EQ(w.Events("active")[0]["object"], "X");
}

TEST_F(LifecycleTest, ADestroyQueuedBeforeASceneTeardownIsDroppedSafely) {
    w.engine().RegisterScene("A", [] { GameObject::Create("Doomed")->AddComponent<Probe>(); });
    w.engine().RegisterScene("B", [] {});
    w.engine().LoadSceneNow("A");
    GameObject* doomed = GameObject::Find("Doomed");
    ASSERT_NE(doomed, nullptr);
    Object::Destroy(doomed->GetComponent<Probe>());
    Object::Destroy(doomed);
    w.engine().LoadSceneNow("B");  // frees it with the scene; the queued destroys must not touch it
    w.Step(2);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
    // The component was queued, its object was queued, and the scene load destroyed both: three
    // reasons to go, yet the hook runs once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.OnDestroy"), 1);
}

namespace {
/// Logs its frame hooks; which ones it has is up to the subclass.
class HookLog : public Behaviour {
public:
    std::string tagName;
    // Called after the entry is logged, so a test can act from inside a running Update.
    std::function<void()> onUpdate;
    void Say(const char* what) {
        if (g_log) g_log->push_back(tagName + "." + what);
    }
};
class UpdateOnly : public HookLog {
protected:
    void Update() override {
        Say("Update");
        if (onUpdate) onUpdate();
    }
};
class LateAndFixed : public HookLog {
protected:
    void FixedUpdate() override { Say("FixedUpdate"); }
    void LateUpdate() override { Say("LateUpdate"); }
};
/// Has no frame hook of its own: Behaviour's empty ones.
class NoHooks : public HookLog {};

template <class T>
T* Hooked(const char* name) {
    auto* b = GameObject::Create(name)->AddComponent<T>();
    // Set only after AddComponent has returned, which is early enough because these classes log
    // frame hooks alone.
    b->tagName = name;
    return b;
}
}  // namespace

// The frame hooks reach, in creation order, exactly the behaviours that have them, as
// behaviours come and go: one added by a hook waits for the next frame, a destroyed one leaves
// its place, and ones without a given hook never stand in the others' way.
TEST(FrameHooks, RunInCreationOrderAsBehavioursComeAndGo) {
    std::vector<std::string> log;
    g_log = &log;
    World world(50.0);  // one physics step per frame
    auto* a = Hooked<UpdateOnly>("a");
    Hooked<NoHooks>("n1");
    auto* b = Hooked<LateAndFixed>("b");
    auto* c = Hooked<UpdateOnly>("c");
    world.Step();
    world.Step();
    log.clear();
    a->onUpdate = [&] {
        // Cleared so that the additions happen in one frame only.
        a->onUpdate = nullptr;
        Hooked<UpdateOnly>("d");  // from inside a hook: from the next frame on
        Hooked<NoHooks>("n2");
    };
    world.Step();
    // d is missing although it was made before c had its turn in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"b.FixedUpdate", "a.Update", "c.Update", "b.LateUpdate"}));
    log.clear();
    Object::Destroy(c->gameObject());
    world.Step();  // destroyed at the end of this frame
    world.Step();
    // c still gets its Update in the frame that carries out its destroy, and d now runs after it,
    // in creation order.
    const std::vector<std::string> second{"b.FixedUpdate", "a.Update", "c.Update", "d.Update", "b.LateUpdate"};
    const std::vector<std::string> third{"b.FixedUpdate", "a.Update", "d.Update", "b.LateUpdate"};
    std::vector<std::string> want = second;
    want.insert(want.end(), third.begin(), third.end());
    EXPECT_EQ(log, want);
    log.clear();
    // Disabled, a behaviour is skipped; enabled again it comes back in its place.
    a->SetEnabled(false);
    world.Step();
    a->SetEnabled(true);
    b->SetEnabled(false);
    world.Step();
    // The first three entries are the frame with a disabled, the last two the frame with b
    // disabled; a is back ahead of d.
    EXPECT_EQ(log, (std::vector<std::string>{"b.FixedUpdate", "d.Update", "b.LateUpdate", "a.Update", "d.Update"}));
    // There is no fixture here to do it, and the vector ends with this function.
    g_log = nullptr;
}
