// FindObjectsOfType keeps a list per type between changes of the object set; between two calls
// the answer must follow every change that matters: components added to old objects (in object
// order), objects destroyed, objects deactivated, behaviours disabled, objects created.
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
    EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{a, a2, b})) << "a late component keeps its object's place";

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
