/*
 * Checks the lifetime rules of four kinds of globally reachable object: a scene-bound component, a
 * persistent component that removes copies, a component created on first use, and settings loaded
 * from a JSON asset. Each test builds a TestWorld and drives scene loads and frames by hand.
 * Counters in the probe classes are static and outlive a world, so the tests that count them reset
 * them first. The settings tests also depend on a resource folder that their fixture creates and
 * removes around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/Tamsel/Core/ManagerSingleton.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"
#include "game/Tamsel/Core/Scripton.h"
#include "game/Tamsel/Core/Singleton.h"
#include "tests/game/Core/TestWorld.h"

using tamsel_test::TestWorld;

namespace {

// Skips null entries and objects that are no longer alive, so a destroyed object that is still
// listed does not raise the count.
int CountObjectsNamed(const std::string& name) {
    int n = 0;
    for (auto* go : engine::Engine::current().allObjects())
        if (go && go->alive() && go->name == name) ++n;
    return n;
}

// Counts its own updates, which lets a test see that a component keeps running after it has lost
// the instance pointer.
class SceneBoss : public Tamsel::Singleton<SceneBoss> {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST(SingletonTest, TheLastCreationHookWinsAndBothRun) {
    TestWorld world;
    auto* a = engine::GameObject::Create("A")->AddComponent<SceneBoss>();
    EXPECT_EQ(SceneBoss::instance.get(), a);
    auto* b = engine::GameObject::Create("B")->AddComponent<SceneBoss>();
    // The second creation replaces the pointer without destroying or disabling the first
    // component, as the equal update counts below confirm.
    EXPECT_EQ(SceneBoss::instance.get(), b);
    world.Step(2);
    EXPECT_EQ(a->updates, 2);
    EXPECT_EQ(b->updates, 2);
}

TEST(SingletonTest, InstanceReadsNullAfterItsSceneUnloadsUntilTheNextOneSetsIt) {
    TestWorld world;
    // The builder runs again on each load, so the second load of "One" makes a fresh SceneBoss.
    engine::SceneManager::Register("One", [] { engine::GameObject::Create("Boss")->AddComponent<SceneBoss>(); });
    engine::SceneManager::Register("Empty", [] {});
    world.engine().LoadSceneNow("One");
    EXPECT_TRUE(SceneBoss::instance);
    world.engine().LoadSceneNow("Empty");
    EXPECT_FALSE(SceneBoss::instance);
    world.engine().LoadSceneNow("One");
    EXPECT_TRUE(SceneBoss::instance);
}

// A persistent service whose own set-up after the base call counts how often it ran.
class Service : public Tamsel::ManagerSingleton<Service> {
public:
    static inline int setUps = 0;
    static inline int duplicateSetUps = 0;

protected:
    // The base call comes first because isInstance() depends on the choice made there. Code after
    // it also runs for a copy about to be removed, so a subclass that must act once has to check
    // isInstance() itself.
    void Awake() override {
        ManagerSingleton::Awake();
        ++setUps;
        if (!isInstance()) ++duplicateSetUps;
    }
};

TEST(ManagerSingletonTest, TheFirstSurvivesSceneLoadsAndTheCopyIsGoneByTheNextFrame) {
    TestWorld world;
    Service::setUps = Service::duplicateSetUps = 0;
    // Both scenes build the same tree, so loading the second one produces a duplicate beside the
    // persistent service.
    auto build = [] {
        auto* go = engine::GameObject::Create("Services");
        go->AddComponent<Service>();
        engine::GameObject::Create("Child", go->transform());
    };
    engine::SceneManager::Register("First", build);
    engine::SceneManager::Register("Second", build);
    world.engine().LoadSceneNow("First");
    engine::Ref<Service> first = Service::instance;
    ASSERT_TRUE(first);
    // The object was built in "First" but now belongs to a persistent scene, which is why loading
    // "Second" does not take it away.
    EXPECT_TRUE(first->gameObject()->scene()->persistent);

    engine::SceneManager::LoadScene("Second");
    world.Step();
    EXPECT_EQ(Service::instance.get(), first.get());
    EXPECT_EQ(CountObjectsNamed("Services"), 1);
    EXPECT_EQ(CountObjectsNamed("Child"), 1);  // the copy went with its whole object tree
    EXPECT_EQ(Service::setUps, 2);             // subclass code ran once for the copy
    // The first service raises setUps to 1 while isInstance() is true; the copy raises it to 2
    // while it is false, which gives one duplicate.
    EXPECT_EQ(Service::duplicateSetUps, 1);
    EXPECT_EQ(engine::FindObjectsOfType<Service>().size(), 1u);
}

TEST(ManagerSingletonTest, ANewOneIsKeptOnceTheFirstIsDestroyed) {
    TestWorld world;
    auto* first = engine::GameObject::Create("S1")->AddComponent<Service>();
    engine::Object::Destroy(first->gameObject());
    // The handle is checked only after a full frame; nothing is asserted about it between Destroy
    // and this step.
    world.Step();
    EXPECT_FALSE(Service::instance);
    auto* second = engine::GameObject::Create("S2")->AddComponent<Service>();
    EXPECT_EQ(Service::instance.get(), second);
}

class FileHelper : public Tamsel::Scripton<FileHelper> {};

TEST(ScriptonTest, CreatedOnFirstUseAndInitLogsOnlyWhenItCreates) {
    TestWorld world;
    const std::string name = "----------FileHelper----------";
    Tamsel::Scripton<FileHelper>::Init();
    ASSERT_EQ(CountObjectsNamed(name), 1);
    EXPECT_EQ(std::count(world.log.begin(), world.log.end(), "<color=#0000ffff>" + name + " Initialized.</color>"), 1);
    Tamsel::Scripton<FileHelper>::Init();
    // The second Init finds the existing object and adds neither a log line nor another object.
    EXPECT_EQ(world.log.size(), 1u);
    EXPECT_EQ(CountObjectsNamed(name), 1);

    FileHelper* before = FileHelper::instance();
    EXPECT_TRUE(before->gameObject()->scene()->persistent);
    engine::SceneManager::Register("Any", [] {});
    world.engine().LoadSceneNow("Any");
    EXPECT_EQ(FileHelper::instance(), before);
}

TEST(ScriptonTest, ANewEngineStartsWithoutAnInstance) {
    {
        TestWorld world;
        FileHelper::instance();
    }
    // Looks at the stored handle itself, because calling instance() would create a new object and
    // hide the result.
    EXPECT_FALSE(FileHelper::_instance.assigned());
}

// ---------------------------------------------------------------- settings assets

class Tuning : public Tamsel::ScriptableSingleton<Tuning> {
public:
    int level = 0;
    static inline int initialisations = 0;
    template <class V>
    void VisitFields(V& v) {
        v.Field("level", level);
    }
    // Counts real initialisations: two Init calls in one engine raise it once, since the second
    // does not get here.
    void OnInitialized() override {
        ScriptableSingleton::OnInitialized();
        ++initialisations;
    }
};

class ScriptableSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("wobbet-tamsel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        engine::Resources::SetFolder(folder_);
        Tuning::initialisations = 0;
    }
    void TearDown() override {
        // The folder setting is cleared before the directory goes, so Resources is not left
        // pointing at a deleted path.
        engine::Resources::SetFolder({});
        std::filesystem::remove_all(folder_);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // any load can read it. The file name has to match resourceName().
    void WriteAsset(const std::string& text) { std::ofstream(folder_ / "Tuning.json") << text; }

    std::filesystem::path folder_;
};

TEST_F(ScriptableSingletonTest, LoadsByTypeNameAndInitLogsOnce) {
    WriteAsset(R"({"level": 7})");
    TestWorld world;
    EXPECT_EQ(Tuning::resourceName(), "Tuning");
    ASSERT_NE(Tuning::instance(), nullptr);
    EXPECT_EQ(Tuning::instance()->level, 7);
    EXPECT_EQ(Tuning::instance()->Nickname(), "----------Tuning----------");
    EXPECT_TRUE(world.log.empty());  // loading is not initialising
    Tuning::Init();
    Tuning::Init();
    EXPECT_EQ(Tuning::initialisations, 1);
    ASSERT_EQ(world.log.size(), 1u);
    EXPECT_EQ(world.log[0], "<color=#0000ffff>----------Tuning---------- Initialized</color>");
}

TEST_F(ScriptableSingletonTest, AMissingAssetStaysNullAndIsLookedUpAgain) {
    TestWorld world;
    EXPECT_EQ(Tuning::instance(), nullptr);
    EXPECT_THROW(Tuning::Init(), std::runtime_error);
    EXPECT_FALSE(Tuning::IsInitialized);
    WriteAsset(R"({"level": 3})");
    // The earlier null was not remembered: the asset written a moment ago is found within the same
    // engine.
    ASSERT_NE(Tuning::instance(), nullptr);
    EXPECT_EQ(Tuning::instance()->level, 3);
    Tuning::Init();
    EXPECT_EQ(Tuning::initialisations, 1);
}

TEST_F(ScriptableSingletonTest, EachEngineLoadsAndInitialisesAfresh) {
    WriteAsset(R"({"level": 1})");
    {
        TestWorld world;
        Tuning::Init();
    }
    // Both statics are read directly after the first engine has ended; instance() would start a
    // new load.
    EXPECT_EQ(Tuning::_instance, nullptr);
    EXPECT_FALSE(Tuning::IsInitialized);
    WriteAsset(R"({"level": 2})");
    TestWorld world;
    EXPECT_EQ(Tuning::instance()->level, 2);
    Tuning::Init();
    // One initialisation came from each engine; the counter belongs to the test class and is not
    // reset between them.
    EXPECT_EQ(Tuning::initialisations, 2);
}

TEST_F(ScriptableSingletonTest, RegisteredForTheStartUpCheck) {
    auto names = engine::Resources::registeredAssets();
    EXPECT_NE(std::find(names.begin(), names.end(), "Tuning"), names.end());
    // The field is an int, so text in its place must make the check throw even though this test
    // never asks for the instance.
    WriteAsset(R"({"level": "high"})");
    TestWorld world;
    EXPECT_THROW(engine::Resources::CheckAll(), engine::DataError);
}

}  // namespace
