/*
 * Covers asset loading, JSON records, the random source and transforms. Record types list their
 * fields once in a VisitFields template, which serves reading and writing alike. The asset tests
 * write JSON into a temporary folder, point Resources at it and load by type and name. The
 * resource folder, the random state and the list of written transforms are shared by the whole
 * process, so each test sets or clears what it depends on first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

using namespace engine;
using testing_support::World;

namespace {
// The initialisers are the defaults: a key absent from the file leaves its field as it stands
// here.
struct Tuning : ScriptableObject {
    float force = 1.5f;
    int count = 3;
    std::vector<std::string> names;
    Color tint = Color::white();
    // The strings are the keys in the JSON text, and also the names an error reports.
    template <class V>
    void VisitFields(V& v) {
        v.Field("force", force).Field("count", count).Field("names", names).Field("tint", tint);
    }
};

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("wobbet-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Resources::SetFolder(dir);
    }
    void TearDown() override {
        // Detached first, so Resources no longer points at the folder when it is removed.
        Resources::SetFolder({});
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next Load.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".json")) << text; }
    std::filesystem::path dir;
    World w;
};
}  // namespace

TEST_F(AssetTest, LoadsByTypeNameKeepsDefaultsAndCaches) {
    Write("Tuning", R"({"force":2.5,"names":["a","b"],"tint":"#ff0000"})");
    Tuning* t = Resources::Load<Tuning>("Tuning");
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->force, 2.5f);
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(t->names.size(), 2u);
    EXPECT_EQ(t->tint, Color::red());
    EXPECT_EQ(Resources::Load<Tuning>("Tuning"), t);
}

// A miss is not cached, unlike a hit: the file written in between is found by the second call.
TEST_F(AssetTest, MissingReadsNullAndIsLookedUpAgain) {
    EXPECT_EQ(Resources::Load<Tuning>("Tuning"), nullptr);
    Write("Tuning", "{}");
    EXPECT_NE(Resources::Load<Tuning>("Tuning"), nullptr);
}

TEST_F(AssetTest, MalformedNamesTheFileAndTheField) {
    Write("Tuning", R"({"force":"strong"})");
    try {
        Resources::Load<Tuning>("Tuning");
        // Reached only if Load did not throw.
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.field(), "force");
        EXPECT_NE(std::string(e.what()).find("Tuning.json"), std::string::npos);
    }
    Write("Tuning", R"({"names":["a",3]})");
    try {
        Resources::Load<Tuning>("Tuning");
        FAIL();
    } catch (const DataError& e) {
        // The 3 is the second element, counted from 0. The failed load before left nothing cached,
        // so the rewritten file is read afresh.
        EXPECT_EQ(e.field(), "names[1]");
    }
    Write("Tuning", R"({"force": )");
    EXPECT_THROW(Resources::Load<Tuning>("Tuning"), DataError);
}

namespace {
struct Rec {
    bool enableMusic = true;
    bool enableSound = true;
    float volume = 0.1f;
    template <class V>
    void VisitFields(V& v) {
        v.Field("enableMusic", enableMusic).Field("enableSound", enableSound).Field("volume", volume);
    }
};
}  // namespace

TEST(Json, RecordsWriteCompactInDeclarationOrderWithShortFloats) {
    // The float nearest 0.1 is about 0.10000000149 when widened to double; the writer must give
    // the short form.
    EXPECT_EQ(ToJsonText(Rec{}), R"({"enableMusic":true,"enableSound":true,"volume":0.1})");
    Rec r;
    // An unknown key is skipped, and enableMusic, absent from the text, keeps its value.
    FromJsonText(R"({"enableSound":false,"unknown":1})", r, "rec.json");
    EXPECT_TRUE(r.enableMusic);
    EXPECT_FALSE(r.enableSound);
}

TEST(RandomSource, SeededSequencesRepeatAndRangesHoldBounds) {
    Random::InitState(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 10));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 10), a[static_cast<size_t>(i)]);
    for (int i = 0; i < 1000; ++i) {
        int r = Random::Range(3, 5);
        // The integer range leaves out its upper bound, while the float range below may reach it.
        EXPECT_TRUE(r == 3 || r == 4);
        float f = Random::Range(-1.0f, 2.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 2.0f);
        EXPECT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(Transforms, ReparentingKeepsOrDropsTheWorldPose) {
    World w;
    auto* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* child = GameObject::Create("C");
    child->transform()->SetPosition({10, 0, 5});
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_EQ(child->transform()->position(), Vector3(10, 0, 5));
    EXPECT_EQ(child->transform()->lossyScale(), Vector3(1, 1, 1));
    // Keeping the world pose while detaching makes (10,0,5) the local position again, ready for
    // the next line.
    child->transform()->SetParent(nullptr, true);
    // Local values stay and the world pose changes: (10,0,5) scales to (20,0,10), turns to
    // (10,0,-20) and moves to (20,0,-20).
    child->transform()->SetParent(parent->transform(), false);
    // The local pose (10,0,5) is now under the parent: scaled by 2, turned 90° about y, moved by 10.
    EXPECT_LT(Vector3::Distance(child->transform()->position(), Vector3(20, 0, -20)), 1e-4f);
    EXPECT_EQ(parent->transform()->Find("C"), child->transform());
    std::uint64_t before = child->transform()->hierarchyStamp();
    parent->transform()->SetPosition({0, 0, 0});
    // Only the parent was moved, so the child's stamp must count changes to its ancestors too.
    EXPECT_GT(child->transform()->hierarchyStamp(), before);
}

// The list of written transforms holds each once in first-write order, forgets a destroyed one,
// drops a system's own writes on request, and starts a new generation when cleared.
TEST(TransformWrites, ListedOnceUntilClearedAndForgottenWhenDestroyed) {
    World w;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Transform::ClearWritten();
    const auto gen = Transform::writtenGeneration();
    b->transform()->SetPosition({1, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_EQ(Transform::written(), (std::vector<Transform*>{b->transform(), a->transform()}));
    // The mark is 2: whatever is first written from here on lands at index 2 or later, and that
    // tail is what gets dropped.
    const std::size_t mark = Transform::written().size();
    GameObject* c = GameObject::Create("C");
    c->transform()->SetPosition({0, 1, 0});
    b->transform()->SetPosition({2, 0, 0});  // already listed: stays where it is
    Transform::ForgetWrittenFrom(mark);
    EXPECT_EQ(Transform::written().size(), mark);
    c->transform()->SetPosition({0, 2, 0});
    EXPECT_EQ(Transform::written().back(), c->transform()) << "a forgotten transform is listed again when written";
    EXPECT_EQ(Transform::writtenGeneration(), gen);
    Object::Destroy(c);
    w.Step();
    // The slot stays and reads null, so whoever walks the list must check for it.
    EXPECT_EQ(Transform::written().back(), nullptr) << "destroyed";
    Transform::ClearWritten();
    EXPECT_TRUE(Transform::written().empty());
    EXPECT_NE(Transform::writtenGeneration(), gen);
}
