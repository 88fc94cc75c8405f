/*
 * Checks health bars that a manager makes from a template and hangs under an owner: when they are
 * visible, what fraction they show, and how they keep their size and rotation. CreateHealth clones
 * the template, and the bar then reports changes through onValueChanged and passes its fraction to
 * the material. The manager turns the bars in its Healths list on each world step, so a bar that
 * leaves the list follows its owner again.
 */
#include <gtest/gtest.h>

#include "../Core/TestWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/Tamsel/Health/HealthManager.h"

using namespace engine;

namespace {
Prefab BarTemplate() {
    return Prefab("HealthBar", [](GameObject& root) {
        auto* r = root.AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(Texture2D::Create(4, 1));
        root.AddComponent<Tamsel::Health>();
        // This is the world size that the scaling test expects, whatever the owner's scale.
        root.transform()->SetLocalScale({0.5f, 0.1f, 1.0f});
    });
}
Tamsel::HealthManager* Manager() {
    auto* m = GameObject::Create("Healths")->AddComponent<Tamsel::HealthManager>();
    m->Source = BarTemplate();
    // Added to the offset given to CreateHealth: (1, 0, 0) becomes a local position of (1, 2, 0).
    m->position = {0, 2, 0};
    return m;
}
}  // namespace

TEST(HealthBars, ShowOnlyWhileDamagedButAlive) {
    tamsel_test::TestWorld w;
    auto* m = Manager();
    auto* owner = GameObject::Create("Owner");
    Tamsel::Health* bar = m->CreateHealth(10, {}, owner->transform());
    std::vector<int> changes;
    bar->onValueChanged = [&](int v) { changes.push_back(v); };
    // A new bar is at full health, 10 of 10, so it starts hidden.
    EXPECT_FALSE(bar->spriteRenderer()->enabled());
    bar->SetHealth(7);
    EXPECT_TRUE(bar->spriteRenderer()->enabled());
    EXPECT_FLOAT_EQ(bar->spriteRenderer()->material()->GetFloat("_Horizontal"), 0.7f);
    bar->SetHealth(0);
    EXPECT_FALSE(bar->spriteRenderer()->enabled());
    bar->SetHealth(12);
    EXPECT_FALSE(bar->spriteRenderer()->enabled());
    // 12 of 10 gives 1.2. The fraction is not cut to 1, and anything at or above full hides the
    // bar.
    EXPECT_GT(bar->spriteRenderer()->material()->GetFloat("_Horizontal"), 1.0f);
    EXPECT_EQ(changes, (std::vector<int>{7, 0, 12}));
    bar->LoadHealth(0);  // no meaningful fraction: hidden, 0, no division by zero
    EXPECT_FALSE(bar->spriteRenderer()->enabled());
    EXPECT_FLOAT_EQ(bar->spriteRenderer()->material()->GetFloat("_Horizontal"), 0.0f);
}

TEST(HealthBars, KeepTheirWorldSizeUnderAScaledOwnerAndLeaveTheListWhenDisabled) {
    tamsel_test::TestWorld w;
    auto* m = Manager();
    m->lockRotation = true;
    m->rotationConstraint = {30, 0, 0};
    auto* plain = GameObject::Create("Plain");
    auto* big = GameObject::Create("Big");
    big->transform()->SetLocalScale({2, 2, 2});
    auto* a = m->CreateHealth(10, {}, plain->transform());
    auto* b = m->CreateHealth(10, {1, 0, 0}, big->transform());
    EXPECT_EQ(a->transform()->lossyScale(), Vector3(0.5f, 0.1f, 1.0f));
    // The owner is scaled by 2, so the bar's local scale must be halved to reach the same world
    // size as under the plain owner.
    EXPECT_EQ(b->transform()->lossyScale(), Vector3(0.5f, 0.1f, 1.0f));
    EXPECT_EQ(b->transform()->localPosition(), Vector3(1, 2, 0));
    ASSERT_EQ(m->Healths.size(), 2u);
    w.Step();
    EXPECT_TRUE(b->transform()->rotation() == Quaternion::Euler(30, 0, 0));
    // Disabling takes the bar off the list, so the manager stops correcting it and the owner's 90
    // degree turn below shows through.
    b->SetEnabled(false);
    EXPECT_EQ(m->Healths.size(), 1u);
    big->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    w.Step();
    EXPECT_FALSE(b->transform()->rotation() == Quaternion::Euler(30, 0, 0));
}
