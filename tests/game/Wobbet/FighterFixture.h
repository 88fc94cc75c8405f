/*
 * Runs an engine on a hand-driven clock for each test and lets the test place fighters, step time
 * and read back what happened. Simulated time stands still until Steps or Seconds is called, so a
 * test spawns its objects, steps, then checks. Trace lines and sounds pile up in two vectors from
 * construction on, through listeners that the destructor takes off again. The static forwarders at
 * the top let tests call single fighter operations or set their state directly, without waiting
 * for the frame loop to do it.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/Fighter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Haptics.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

/// Reaches the fighters' protected operations and private state in tests.
struct FighterTestAccess {
    static void TryAttack(RagdollController& f) { f.TryAttack(); }
    static void Death(RagdollController& f) { f.Death(); }
    static void ApplyGravity(RagdollController& f) { f.ApplyGravity(); }
    static void WakeUp(RagdollController& f) { f.WakeUp(); }
    // Sets the flag alone: no force is applied and no attacker or hit time is recorded, unlike a
    // real blow.
    static void SetBeingAttacked(RagdollController& f, bool on) { f.isBeingAttacked = on; }
    static void SetMyRot(RagdollController& f, engine::Quaternion q) { f.myRot = q; }
    // Refers to the fighter's own vector, so copy it to compare values before and after a change.
    static const std::vector<engine::Vector3>& Anchors(RagdollController& f) { return f.anchor; }
    static const std::vector<engine::Vector3>& ConnectedAnchors(RagdollController& f) { return f.connectedAnchor; }
    static void Rotate(RagdollController& f) { f.Rotate(); }
    static engine::NavMeshPath& Path(EnemyController& e) { return e.path; }
    // CalculatePath takes no target, so the destination has to be stored first.
    static void CalculatePathTo(EnemyController& e, engine::Vector3 target) {
        e.destination = target;
        e.CalculatePath();
    }
    static void ChaseTarget(EnemyController& e) { e.ChaseTarget(); }
    static void SelfAttack(EnemyController& e) { e.SelfAttack(); }
    static void ResetPath(EnemyController& e) { e.ResetPath(); }
};

}  // namespace Wobbet

namespace wobbet_test {

/// An engine on a simulated clock at 50 frames a second (one physics step per frame), with the
/// fighter templates registered and the content folder's settings assets.
class FighterFixture : public ::testing::Test {
protected:
    FighterFixture() {
        engine::Debug::SetConsole(false);
        auto clock = std::make_unique<engine::SimulatedClock>(50.0);
        // The raw pointer is taken before the move, as the engine owns the clock from then on. It
        // is valid only while engine_ lives.
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock), engine::EngineSettings{});
        engine::Resources::SetFolder(std::string(WOBBET_CONTENT_DIR) + "/resources");
        content::RegisterFighterTemplates();
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& line) { trace.push_back(line); });
        soundToken_ = Wobbet::ArenaFeedback::onPlay.Subscribe([this](Tamsel::AudioList k) { sounds.push_back(k); });
        engine_->Frame();
    }
    // The listeners capture `this`, so they go first and nothing emitted during engine shutdown
    // reaches them. The explicit reset also ends the engine before the vectors declared after it
    // are destroyed.
    ~FighterFixture() override {
        Wobbet::ArenaFeedback::onPlay.Unsubscribe(soundToken_);
        engine::Trace::RemoveListener(traceToken_);
        engine_.reset();
    }

    void Steps(int n = 1) {
        for (int k = 0; k < n; ++k) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    // Adding 0.5 rounds to the nearest step: 2.1 s gives 105 steps even if the float product lands
    // just under 105.
    void Seconds(float s) { Steps(static_cast<int>(s * 50.0f + 0.5f)); }

    /// A floor box (top at y = 0) on layer 0.
    static engine::GameObject* Floor(float size = 40.0f, const std::string& tag = "Untagged") {
        auto* go = engine::GameObject::Create("Floor");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        go->tag = tag;
        return go;
    }
    // The "Finish" tag is what makes the box deadly; retagged "Untagged", it serves as plain
    // ground. `centre` is the middle of the box: y 0.15 with height 0.3 spans 0 to 0.3.
    static engine::GameObject* KillZone(engine::Vector3 centre, engine::Vector3 size) {
        auto* go = engine::GameObject::Create("Water");
        go->transform()->SetPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        go->tag = "Finish";
        go->layer = 1;
        return go;
    }
    static Wobbet::PlayerController* Player(engine::Vector3 feet, float yaw = 0) {
        return Spawn<Wobbet::PlayerController>(content::PlayerFighterPrefab(), feet, yaw);
    }
    static Wobbet::EnemyController* Enemy(engine::Vector3 feet, float yaw = 0) {
        return Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), feet, yaw);
    }
    /// A fighter standing with its feet at `feet`, facing `yaw` degrees.
    template <class T>
    static T* Spawn(const engine::Prefab& prefab, engine::Vector3 feet, float yaw) {
        // The fighter's root is upright at a roll of -90 degrees, which reads back as 270 in
        // eulerAngles.
        auto* go = engine::Instantiate(prefab, feet + engine::Vector3(0, content::kFighterRootHeight, 0),
                                       engine::Quaternion::Euler(0, yaw, -90));
        return go->GetComponent<T>();
    }
    static Wobbet::GameManager* Manager() {
        return engine::GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
    }

    // Returns copies in the order they were emitted, so call it again after further steps to see
    // new lines.
    std::vector<engine::Json> TraceOf(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (auto& l : trace)
            if (l.value("ev", "") == ev) out.push_back(l);
        return out;
    }

    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    int Count(const std::string& objectName) const {
        int n = 0;
        for (auto* go : engine_->allObjects())
            if (go && go->alive() && go->name == objectName) ++n;
        return n;
    }

    std::vector<engine::Json> trace;
    std::vector<Tamsel::AudioList> sounds;
    int traceToken_ = 0;
    int soundToken_ = 0;
};

}  // namespace wobbet_test
