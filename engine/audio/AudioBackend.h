#pragma once
// Private to engine/audio: the OpenAL side of AudioDevice and AudioVoice. Never include this
// from a public header.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioClip;
class AudioVoice;

struct AudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 44100;
    std::string name;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;

    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip instance id
    std::vector<AudioVoice*> voices;

    // In-memory mix history: interleaved stereo ring.
    std::vector<float> ring;
    std::size_t ringFrames = 0, ringPos = 0, ringFilled = 0;
    std::uint64_t rendered = 0;
    double pendingFrames = 0;
    std::vector<float> scratch;

    /// Makes this device's context current (OpenAL has one current context per process).
    void MakeCurrent();
    /// The device's buffer holding the clip, uploaded on first use.
    ALuint BufferFor(const AudioClip& clip);
};

}  // namespace engine
