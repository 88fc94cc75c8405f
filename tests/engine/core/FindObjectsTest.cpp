// FindObjectsOfType keeps a list per type, made again only when a component of that type joins an
// object or is freed; between two calls the answer must follow every change that matters:
// components added to old objects (in object order), objects and lone components destroyed,
// objects deactivated, behaviours disabled, objects created, and lists of base types.
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
class Marker : public Behaviour {};
class Other : public Behaviour {};
class Special : public Marker {};
/// Lists the markers from its destroy hook, while they are being destroyed.
class Lister : public Behaviour {
public:
    static inline size_t seen = 0;
    void OnDestroy() override { seen = FindObjectsOfType<Marker>(true).size(); }
};
}  // namespace

TEST(FindObjectsOfType, FollowsEveryChangeBetweenCalls) {
    testing_support::World w;
    GameObject* first = GameObject::Create("A");
    auto* a = first->AddComponent<Marker>();
    GameObject* second = GameObject::Create("B");
    auto* b = second->AddComponent<Marker>();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, b}));
    EXPECT_TRUE(FindObjectsOfType<Other>().empty());

    auto* a2 = first->AddComponent<Marker>();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, a2, b}))
        << "a late component keeps its object's place";

    Object::Destroy(second);
    w.Step();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, a2}));

    a2->SetEnabled(false);
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a}));
    EXPECT_EQ(FindObjectsOfType<Marker>(true), (std::vector<Marker*>{a, a2}));

    first->SetActive(false);
    auto* d = GameObject::Create("D")->AddComponent<Marker>();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{d}));
    EXPECT_EQ(FindObjectsOfType<Behaviour>(true).size(), 3u);
}

TEST(FindObjectsOfType, ListsOfOneTypeFollowItsOwnChangesOnly) {
    testing_support::World w;
    GameObject* first = GameObject::Create("A");
    auto* a = first->AddComponent<Marker>();
    auto* o = first->AddComponent<Other>();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a}));
    EXPECT_EQ(FindObjectsOfType<Other>(), (std::vector<Other*>{o}));

    // A derived type's component joins the lists of its bases, not the others'.
    GameObject* second = GameObject::Create("B");
    auto* s = second->AddComponent<Special>();
    auto* late = first->AddComponent<Special>();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, late, s}));
    EXPECT_EQ(FindObjectsOfType<Special>(), (std::vector<Special*>{late, s}));
    EXPECT_EQ(FindObjectsOfType<Other>(), (std::vector<Other*>{o}));
    EXPECT_EQ(FindObjectsOfType<Behaviour>().size(), 4u);

    // A lone component destroyed, then another type's: each list follows.
    Object::Destroy(late);
    w.Step();
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, s}));
    EXPECT_EQ(FindObjectsOfType<Special>(), (std::vector<Special*>{s}));
    Object::Destroy(o);
    w.Step();
    EXPECT_TRUE(FindObjectsOfType<Other>().empty());
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, s}));

    // A list made by a destroy hook, with the doomed markers still in it, is not kept.
    GameObject* doomed = GameObject::Create("C");
    doomed->AddComponent<Marker>();
    doomed->AddComponent<Lister>();
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);
    Object::Destroy(second);
    Object::Destroy(doomed);
    GameObject* keeper = GameObject::Create("K");
    auto* kept = keeper->AddComponent<Lister>();
    w.Step();
    EXPECT_EQ(Lister::seen, 3u) << "the hook sees the markers still there";
    EXPECT_EQ(FindObjectsOfType<Marker>(true), (std::vector<Marker*>{a}));
    EXPECT_EQ(FindObjectsOfType<Lister>(), (std::vector<Lister*>{kept}));
}

// GetComponent remembers its answers per object: they must follow components added after a
// miss, a destroyed component (the next of that type answers), and the object's own list order.
TEST(GetComponent, FollowsAddedAndDestroyedComponents) {
    testing_support::World w;
    GameObject* go = GameObject::Create("G");
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    auto* other = go->AddComponent<Other>();
    auto* first = go->AddComponent<Marker>();
    auto* second = go->AddComponent<Marker>();
    EXPECT_EQ(go->GetComponent<Marker>(), first) << "a miss is forgotten when a component comes";
    EXPECT_EQ(go->GetComponent<Behaviour>(), other) << "the first in the object's list";
    EXPECT_EQ(go->GetComponent<const Marker>(), first);

    Object::Destroy(first);
    w.Step();
    EXPECT_EQ(go->GetComponent<Marker>(), second);
    Object::Destroy(second);
    Object::Destroy(other);
    w.Step();
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(go->GetComponent<Behaviour>(), nullptr);
    EXPECT_NE(go->GetComponent<Transform>(), nullptr);
}
