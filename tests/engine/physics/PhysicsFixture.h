#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// An engine on a simulated clock at 50 frames a second, so that every frame after the first runs
/// exactly one physics step of 0.02 s.
class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        Debug::SetConsole(false);
        auto clock = std::make_unique<SimulatedClock>(50.0);
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock), EngineSettings{});
        engine_->Frame();  // the first frame has no delta, hence no step
    }
    ~PhysicsFixture() override { engine_.reset(); }

    /// Runs n frames, one physics step each.
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    PhysicsWorld& world() { return PhysicsWorld::Get(); }

    static GameObject* Box(const char* name, Vector3 pos, Vector3 size, Quaternion rot = Quaternion::identity()) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(pos, rot);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static GameObject* Sphere(const char* name, Vector3 pos, float radius, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    /// A 40 × 1 × 40 floor whose top is at y = 0.
    static GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    static GameObject* OnLayer(GameObject* go, int layer) {
        go->layer = layer;
        return go;
    }
    /// The names of the colliders' objects, in order.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->name());
        return out;
    }

    SimulatedClock* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
