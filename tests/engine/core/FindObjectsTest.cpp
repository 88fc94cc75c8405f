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
