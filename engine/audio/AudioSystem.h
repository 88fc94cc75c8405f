#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

/// The engine's audio: owns the device and advances it with the frame. Headless engines get the
/// in-memory device, mixed at the start of each frame for exactly the real (simulated) time that
/// passed since the previous frame; windowed engines get the real device, falling back to the
/// in-memory one where no sound card opens.
///
/// Add it when the engine is made (before any frame runs), so that audio sources created inside
/// a frame find it.
class AudioSystem : public EngineSystem {
public:
    /// Picks the device from the current engine's headless flag.
    AudioSystem();
    explicit AudioSystem(AudioDeviceSettings settings);

    /// The current engine's audio system, added on first use.
    static AudioSystem& current();
    /// Null when no device could be opened (the app then runs silent; the error was logged).
    AudioDevice* device() { return device_.get(); }

    void OnInput() override;
    void OnPause(bool paused) override;

private:
    std::unique_ptr<AudioDevice> device_;
    double lastTime_ = 0;
    bool paused_ = false;
};

}  // namespace engine
