#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Systems.h"
#include "content/prefabs/ArenaHud.h"
#include "content/prefabs/ArenaResults.h"
#include "content/prefabs/Fighter.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "game/Tamsel/Audio/AudioInitiator.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/MapProps.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/RankManager.h"
#include "tests/support/HeadlessWorld.h"
#include "game/Wobbet/UI.h"
#include "game/Wobbet/UIGameOver.h"
#include "game/Wobbet/Waypoint.h"

namespace Wobbet {

/// Reaches the moving props' state in tests.
struct HazardTestAccess {
    static void SetDestination(MapProps& p, engine::Vector3 d) { p.destination = d; }
    static void Wake(MapProps& p) { p.isStart = true; }
};

}  // namespace Wobbet

namespace match_test {

/// Runs queued actions from its frame hook, so tests call game code inside a frame.
using FrameActions = wobbet_test::FrameCalls;

/// A headless arena run: the app's systems on a 50 Hz simulated clock (one physics step a
/// frame), the content's settings assets, a scratch data folder, the audio manager started (so
/// sounds reach the trace) and the trace and log captured.
class MatchFixture : public ::testing::Test {
protected:
    static constexpr double kFps = 50.0;

    MatchFixture() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-match-XXXXXX").string();
        dataDir_ = ::mkdtemp(tmpl.data());
        engine::Debug::SetConsole(false);
        engine::Resources::SetFolder(std::string(WOBBET_CONTENT_DIR) + "/resources");
        engine::DataFolder::Set(dataDir_);
        auto clock = std::make_unique<engine::SimulatedClock>(kFps);
        clock_ = clock.get();
        engine_ = std::make_unique<engine::Engine>(std::move(clock), engine::EngineSettings{});
        app::AppOptions options;
        options.headless = true;
        app::InstallSystems(*engine_, options);
        content::RegisterFighterTemplates();
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& line) { trace.push_back(line); });
        logToken_ =
            engine::Debug::AddListener([this](engine::LogLevel, const std::string& text) { log.push_back(text); });
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<Tamsel::AudioInitiator>();
        actions_ = services->AddComponent<FrameActions>();
        engine_->Frame();
    }
    ~MatchFixture() override {
        engine::Trace::RemoveListener(traceToken_);
        engine::Debug::RemoveListener(logToken_);
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Steps(int n = 1) {
        for (int k = 0; k < n; ++k) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    void Seconds(double s) { Steps(static_cast<int>(s * kFps + 0.5)); }
    /// Runs one frame and calls `f` from a frame hook of it.
    void During(std::function<void()> f) {
        actions_->pending.push_back(std::move(f));
        Steps();
    }
    double Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }

    static engine::GameObject* Floor(float size = 60.0f) {
        auto* go = engine::GameObject::Create("Floor");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
        return go;
    }
    static Wobbet::Waypoint* Zone(engine::Vector3 at, float radius) {
        auto* go = engine::GameObject::Create("Waypoint");
        go->transform()->SetPosition(at);
        auto* w = go->AddComponent<Wobbet::Waypoint>();
        w->radius = radius;
        return w;
    }
    template <class T>
    static T* Spawn(const engine::Prefab& prefab, engine::Vector3 feet) {
        auto* go = engine::Instantiate(prefab, feet + engine::Vector3(0, content::kFighterRootHeight, 0),
                                       engine::Quaternion::Euler(0, 0, -90));
        return go->GetComponent<T>();
    }

    /// A match on a flat floor: the user's fighter first, then `enemies` AI fighters far apart,
    /// one waypoint at the origin with radius 0 (so the boss drops exactly 5 above it), the match
    /// manager with its pools and the boss, the HUD and the results screen, a main camera.
    /// After the first frame (set-up) every fighter's own logic is switched off, so the match is
    /// driven by the test alone.
    void BuildMatch(int enemies = 4) {
        Floor();
        Zone({0, 0, 0}, 0);
        player = Spawn<Wobbet::PlayerController>(content::PlayerFighterPrefab(), {-20, 0, -20});
        for (int i = 0; i < enemies; ++i)
            ai.push_back(Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(),
                                                        {-20.0f + 8.0f * static_cast<float>(i + 1), 0, 20}));
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<engine::Camera>();
        camGo->transform()->SetPosition({0, 20, -20});
        gm = engine::GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
        gm->ragdollNames = {"Ann", "Bob", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jon", "Kim", "Lou"};
        gm->ragdollColors = {{1, 0, 0, 1}, {0, 1, 0, 1},    {0, 0, 1, 1},    {1, 1, 0, 1},    {1, 0, 1, 1},
                             {0, 1, 1, 1}, {1, 0.5f, 0, 1}, {0.5f, 0, 1, 1}, {0, 0.5f, 0, 1}, {0.5f, 0.5f, 0.5f, 1}};
        gm->boss = content::BossPrefab();
        hud = content::BuildArenaHud().ui;
        results = content::BuildArenaResults();
        Steps();
        for (auto* f : Fighters()) Freeze(f);
    }
    std::vector<Wobbet::RagdollController*> Fighters() const {
        std::vector<Wobbet::RagdollController*> out;
        for (auto& r : gm->ragdolls)
            if (r) out.push_back(r.get());
        return out;
    }
    /// Switches a fighter's own hooks off (its body still falls and lies).
    static void Freeze(Wobbet::RagdollController* f) { f->SetEnabled(false); }
    /// Kills `victim` inside a frame, credited to `attacker` (none when null).
    void Kill(Wobbet::RagdollController* victim, Wobbet::RagdollController* attacker = nullptr) {
        During([=] {
            victim->attacker = attacker;
            victim->ExternalDeath();
        });
    }
    /// Kills every ordinary AI fighter (the last one drops the boss) and returns the boss.
    Wobbet::EnemyController* DropBoss() {
        for (auto* e : ai) Kill(e);
        Wobbet::EnemyController* b = gm->spawnedBoss();
        if (b) {
            // Its own start hook runs on the next frame; keep it still afterwards.
            Steps();
            Freeze(b);
        }
        return b;
    }

    std::vector<engine::Json> TraceOf(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (auto& l : trace)
            if (l.value("ev", "") == ev) out.push_back(l);
        return out;
    }
    int Sounds(const std::string& key) const {
        int n = 0;
        for (auto& l : TraceOf("sound"))
            if (l.value("key", "") == key) ++n;
        return n;
    }

    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::Json> trace;
    std::vector<std::string> log;
    Wobbet::PlayerController* player = nullptr;
    std::vector<Wobbet::EnemyController*> ai;
    Wobbet::GameManager* gm = nullptr;
    Wobbet::UI* hud = nullptr;
    Wobbet::UIGameOver* results = nullptr;
    engine::Camera* camera = nullptr;

private:
    std::filesystem::path dataDir_;
    int traceToken_ = 0, logToken_ = 0;
    FrameActions* actions_ = nullptr;
};

}  // namespace match_test
