#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/Audio/AudioWorld.h"

namespace party {

/// A headless run of one shipped party-tool scene: the shell's settings assets in a temporary
/// folder, the engine systems the app installs, the scene built by its content builder, and
/// input replayed from a script on the simulated clock exactly as the app's runner does it.
class PartyWorld : public audio_world::AudioWorld {
public:
    explicit PartyWorld(std::filesystem::path root = {}) : AudioWorld(std::move(root)) {
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(WOBBET_CONTENT_DIR) / "resources"))
            if (entry.path().extension() == ".json" && !std::filesystem::exists(resources / entry.path().filename()))
                std::filesystem::copy_file(entry.path(), resources / entry.path().filename());
    }

    /// Starts the engine, installs the systems, registers the app's content (templates, settings
    /// assets, scenes), seeds the dice and loads `scene`.
    engine::Engine& Open(const std::string& scene, std::uint32_t seed = 1) {
        auto& e = Start();
        input = e.GetOrAddSystem<engine::InputSystem>();
        e.GetOrAddSystem<engine::Physics2DWorld>();
        e.GetOrAddSystem<engine::AnimatorSystem>();
        e.GetOrAddSystem<engine::TweenSystem>();
        e.GetOrAddSystem<engine::EventSystem>();
        e.GetOrAddSystem<engine::CanvasSystem>();
        e.GetOrAddSystem<engine::RenderSystem>();
        content::RegisterContent(e);
        engine::Random::InitState(seed);
        e.LoadSceneNow(scene);
        return e;
    }

    /// Replays `events` (the members of an input script's "events" list; times are seconds since
    /// start-up) from the next frame on.
    void Script(const std::string& events) {
        auto script = engine::InputScript::Parse(R"({"events":[)" + events + "]}", "test-script.json");
        auto scripted = std::make_shared<engine::ScriptedInput>(std::move(script), [](const std::string&) {});
        input->AddFeeder([scripted, this](engine::InputSystem& in) { scripted->Deliver(engine().clock().Now(), in); });
    }

    /// Runs every frame whose time is at most `seconds` since start-up.
    void RunUntil(double seconds) {
        while (clock().Now() + 1.0 / 60.0 <= seconds + 1e-9) Step();
    }
    double now() { return clock().Now(); }

    /// The trace events named `ev` whose `field` equals `value`.
    std::vector<engine::Json> Events(const std::string& ev, const std::string& field, const engine::Json& value) const {
        std::vector<engine::Json> out;
        for (auto& j : AudioWorld::Events(ev))
            if (j.contains(field) && j[field] == value) out.push_back(j);
        return out;
    }
    using AudioWorld::Events;

    engine::InputSystem* input = nullptr;
};

}  // namespace party
