/*
 * Checks an object pool that a manager fills from Pool.json: taking, growing, collecting,
 * returning and rejecting bad settings. The fixture registers the prefab, writes the settings and
 * only then creates the world and the manager, as the rows name prefabs that must be known by
 * then. An object counts as free while it is inactive, so SetActive(false) gives it back. Objects
 * created up front also move back under the manager a frame later, while copies made on demand
 * stay where they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Core/TestWorld.h"
#include "engine/core/Resources.h"
#include "game/Tamsel/Pool/Pool.h"
#include "game/Tamsel/Pool/PoolManager.h"

using namespace engine;
using Tamsel::Pool;
using Tamsel::PoolList;

namespace {
// The id equals the object's position in the pool, so a filter can pick one out.
struct Marker : Behaviour {
    int id = 0;
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("wobbet-pool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Prefab::Register(Prefab("Spark", [](GameObject& root) { root.AddComponent<Marker>(); }));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(dir / "Pool.json") << R"({"initData":[{"key":"Sparks","poolAmount":4,"source":"Spark"}]})";
        Resources::SetFolder(dir);
        world = std::make_unique<tamsel_test::TestWorld>();
        manager = GameObject::Create("PoolManager")->AddComponent<Tamsel::PoolManager>();
        auto pool = Objects();
        for (size_t i = 0; i < pool.size(); ++i) pool[i]->GetComponent<Marker>()->id = static_cast<int>(i);
        world->Step();  // the returns scheduled by those deactivations
    }
    // The world goes first, while the settings folder still exists. The folder is then unset
    // before it is deleted, so that Resources does not point at a missing path.
    void TearDown() override {
        world.reset();
        Resources::SetFolder({});
        std::filesystem::remove_all(dir);
    }
    // The pool's objects, in order, by taking them all and giving them back.
    std::vector<GameObject*> Objects() {
        std::vector<GameObject*> v;
        // Taking with true activates the object. The four must be held together, because one given
        // back early would be handed out again and appear twice.
        for (int i = 0; i < 4; ++i) v.push_back(Pool::GetPool<Marker>(PoolList::Sparks, true)->gameObject());
        for (auto* g : v) g->SetActive(false);
        return v;
    }
    std::filesystem::path dir;
    std::unique_ptr<tamsel_test::TestWorld> world;
    Tamsel::PoolManager* manager = nullptr;
};
}  // namespace

TEST_F(PoolTest, AFullPoolGrowsByOneAndLaterReusesFromTheFront) {
    auto objs = Objects();
    for (int i = 0; i < 4; ++i) Pool::GetPool<Marker>(PoolList::Sparks, true);
    Marker* fifth = Pool::GetPool<Marker>(PoolList::Sparks, true);
    // With four objects in use, the fifth take has to make a new one instead of failing or reusing
    // a busy one.
    EXPECT_EQ(std::find(objs.begin(), objs.end(), fifth->gameObject()), objs.end());
    EXPECT_EQ(fifth->GetComponent<Tamsel::PoolEvent>(), nullptr);  // on-demand copies carry no event
    objs[2]->SetActive(false);
    objs[0]->SetActive(false);
    // They were freed in the order 2, 0 but come back as 0, 2: the search runs from the front of
    // the pool, not by time of release.
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::Sparks, true)->gameObject(), objs[0]);
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::Sparks, true)->gameObject(), objs[2]);
}

TEST_F(PoolTest, TakingInactiveLeavesTheObjectFreeForTheNextCall) {
    // With false the object stays inactive and so still counts as free. A caller must activate it
    // before the next take, or both get the same one.
    Marker* a = Pool::GetPool<Marker>(PoolList::Sparks, false);
    Marker* b = Pool::GetPool<Marker>(PoolList::Sparks, false);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->gameObject()->activeSelf());
}

TEST_F(PoolTest, CollectExaminesThePositionsGiven) {
    auto objs = Objects();
    auto activate = [&](std::initializer_list<int> ids) {
        // Everything is switched off first, so each case starts from exactly the ids given.
        for (auto* g : objs) g->SetActive(false);
        for (int i : ids) objs[static_cast<size_t>(i)]->SetActive(true);
    };
    auto actives = [&] {
        std::vector<int> v;
        for (size_t i = 0; i < objs.size(); ++i)
            if (objs[i]->activeSelf()) v.push_back(static_cast<int>(i));
        return v;
    };
    activate({0, 2, 3});
    Pool::CollectPool<Marker>(PoolList::Sparks, 3);
    // The count covers positions looked at, not objects stopped. Object 1 was already inactive yet
    // used up one of the three, so 3 is not reached.
    EXPECT_EQ(actives(), std::vector<int>{3});  // positions 0..2 examined
    activate({0, 1, 2});
    // A filter that returns true keeps the object. Keeping 0 does not use up the count of 2, so
    // positions 1 and 2 are both collected.
    Pool::CollectPool<Marker>(PoolList::Sparks, 2, [](Marker* m) { return m->id == 0; });
    EXPECT_EQ(actives(), std::vector<int>{0});  // 0 kept and not counted: positions 0..2 examined
}

TEST_F(PoolTest, APreCreatedObjectReturnsUnderTheManagerAFrameLater) {
    auto* parent = GameObject::Create("Somewhere");
    Marker* pooled = Pool::GetPool<Marker>(PoolList::Sparks, true);
    // These use up the other three objects, so the next take has to create a copy.
    for (int i = 0; i < 3; ++i) Pool::GetPool<Marker>(PoolList::Sparks, true);
    Marker* extra = Pool::GetPool<Marker>(PoolList::Sparks, true);  // on demand
    pooled->transform()->SetParent(parent->transform());
    extra->transform()->SetParent(parent->transform());
    world->During([&] {
        pooled->gameObject()->SetActive(false);
        extra->gameObject()->SetActive(false);
    });
    // The move is put off: right after deactivation the object is still under its old parent, and
    // the next step brings it home.
    EXPECT_EQ(pooled->transform()->parent(), parent->transform());
    world->Step();
    EXPECT_EQ(pooled->transform()->parent(), manager->transform());
    // The copy made on demand has no PoolEvent to schedule a return, so it stays under its parent.
    EXPECT_EQ(extra->transform()->parent(), parent->transform());
}

TEST_F(PoolTest, UnknownKeyIsAClearError) {
    // AttackImpact is a key the code knows, but the fixture's settings have no row for it.
    EXPECT_THROW(Pool::GetPool<Marker>(PoolList::AttackImpact, true), std::out_of_range);
}

TEST_F(PoolTest, StopAllTakesEveryRunningObjectBackKeepingItsWorldPosition) {
    auto* parent = GameObject::Create("Somewhere");
    parent->transform()->SetPosition({10, 0, 0});
    Marker* a = Pool::GetPool<Marker>(PoolList::Sparks, true);
    Marker* b = Pool::GetPool<Marker>(PoolList::Sparks, true);
    a->transform()->SetParent(parent->transform());
    a->transform()->SetLocalPosition({1, 2, 3});
    b->transform()->SetPosition({-4, 5, 6});
    ASSERT_EQ(manager->runningPools().size(), 2u);
    world->During([&] { manager->StopAll(); });
    EXPECT_TRUE(manager->runningPools().empty());
    for (Marker* m : {a, b}) {
        EXPECT_FALSE(m->gameObject()->activeSelf());
        // StopAll has moved them by now, without the extra step an ordinary return needs.
        EXPECT_EQ(m->transform()->parent(), manager->transform());
    }
    // The parent at (10, 0, 0) plus the local (1, 2, 3) gives (11, 2, 3). Changing the parent must
    // adjust the local position to keep this.
    EXPECT_EQ(a->transform()->position(), Vector3(11, 2, 3));
    EXPECT_EQ(b->transform()->position(), Vector3(-4, 5, 6));
}

TEST_F(PoolTest, DisableAllFreesEveryPooledObject) {
    std::vector<Marker*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(Pool::GetPool<Marker>(PoolList::Sparks, true));  // the fifth on demand
    // This reaches the fifth object too, although it was made on demand.
    world->During([] { Pool::DisableAll(); });
    for (Marker* m : taken) EXPECT_FALSE(m->gameObject()->activeSelf());
    // All free again: the next takes reuse them from the front, without growing.
    EXPECT_EQ(Pool::GetPool<Marker>(PoolList::Sparks, true), taken[0]);
}

// The fixture is not used, because its SetUp builds a manager from good settings, while these
// cases need the bad file in place first.
TEST(PoolSettings, ADuplicateKeyAndAnOutOfRangeAmountAreClearErrors) {
    const auto dir = std::filesystem::temp_directory_path() / ("wobbet-pool-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Prefab::Register(Prefab("Spark", [](GameObject& root) { root.AddComponent<Marker>(); }));
    Resources::SetFolder(dir);
    {
        std::ofstream(dir / "Pool.json") << R"({"initData":[{"key":"Sparks","poolAmount":1,"source":"Spark"},)"
                                            R"({"key":"Sparks","poolAmount":2,"source":"Spark"}]})";
        tamsel_test::TestWorld world;
        try {
            Pool::Init();
            // Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the
            // clean-up at the end still runs.
            ADD_FAILURE() << "a duplicate key was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("the key 'Sparks' is used by two rows"), std::string::npos)
                << e.what();
        }
    }
    // 2000000000 still fits a 32-bit int, so it is refused by a limit on the amount and not by
    // number parsing. -1 tests the lower end.
    for (const char* amount : {"2000000000", "-1"}) {
        std::ofstream(dir / "Pool.json") << R"({"initData":[{"key":"Sparks","poolAmount":)" << amount
                                         << R"(,"source":"Spark"}]})";
        tamsel_test::TestWorld world;
        try {
            Pool::instance();
            ADD_FAILURE() << "accepted a pool amount of " << amount;
        } catch (const DataError& e) {
            // The error names the row and the field, so a wrong amount can be found in the
            // settings.
            EXPECT_EQ(e.field(), "initData[0].poolAmount");
        }
    }
    Resources::SetFolder({});
    std::filesystem::remove_all(dir);
}
