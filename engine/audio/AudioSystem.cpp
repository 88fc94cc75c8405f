#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioError.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
AudioDeviceSettings DefaultSettings() {
    AudioDeviceSettings s;
    Engine* e = Engine::currentOrNull();
    s.mode = (!e || e->settings().headless) ? AudioDeviceMode::Loopback : AudioDeviceMode::Auto;
    return s;
}
}  // namespace

AudioSystem::AudioSystem() : AudioSystem(DefaultSettings()) {}

AudioSystem::AudioSystem(AudioDeviceSettings settings) {
    try {
        device_ = std::make_unique<AudioDevice>(settings);
    } catch (const AudioError& e) {
        Debug::LogError(e.what());
    }
    if (Engine* e = Engine::currentOrNull()) lastTime_ = e->realtime();
}

AudioSystem& AudioSystem::current() { return *Engine::current().GetOrAddSystem<AudioSystem>(); }

void AudioSystem::OnInput() {
    Engine& e = Engine::current();
    const double now = e.realtime();
    // Mix the time since the previous frame, capped like the frame delta, so a long stall does
    // not replay seconds of sound at once.
    const double dt = std::clamp(now - lastTime_, 0.0, static_cast<double>(e.settings().maximumDeltaTime));
    lastTime_ = now;
    if (device_ && !paused_) device_->Render(dt);
}

void AudioSystem::OnPause(bool paused) {
    paused_ = paused;
    if (device_) device_->SetPaused(paused);
    // Time spent paused is not mixed: the next frame starts from the moment of resuming.
    if (!paused) lastTime_ = Engine::current().clock().Now();
}

}  // namespace engine
