/*
 * Opens an OpenAL output, or an in-memory loopback device when asked to or when no real one opens,
 * and keeps the state in Impl. On loopback, Render turns seconds into whole frames, RenderFrames
 * mixes them in chunks into a stereo ring, and Recent reads the newest part of that ring back.
 * Clip data is uploaded once for each device through BufferFor. Teardown runs in a fixed order:
 * voices, buffers, context, device.
 */
#include "engine/audio/AudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr int kChannels = 2;

/// Silences standard error while the sound libraries probe for a device: without a sound card
/// ALSA and OpenAL print a dozen lines of their own; the one warning below says it all. Set
/// ALSOFT_LOGLEVEL to see them.
class QuietProbe {
public:
    QuietProbe() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        // Text already buffered is flushed here so that it reaches the real standard error and not
        // /dev/null.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietProbe() {
        // Still -1 when ALSOFT_LOGLEVEL is set or dup failed; nothing was redirected then.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietProbe(const QuietProbe&) = delete;
    QuietProbe& operator=(const QuietProbe&) = delete;

private:
    int saved_ = -1;
};

template <class F>
F Proc(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}
}  // namespace

// The al* calls act on whichever context is current, so with two devices alive a missing call
// would create or delete buffers in the other one's context.
void AudioDevice::Impl::MakeCurrent() {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

ALuint AudioDevice::Impl::BufferFor(const AudioClip& clip) {
    if (auto it = buffers.find(clip.GetInstanceID()); it != buffers.end()) return it->second;
    MakeCurrent();
    // Reading the error clears one left by an earlier call, so the check after the upload speaks
    // for this clip only.
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buf, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * sizeof(std::int16_t)),
                 clip.frequency());
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        // Nothing is cached on failure, so the next request for the clip uploads again.
        if (alIsBuffer(buf)) alDeleteBuffers(1, &buf);
        throw AudioError("audio clip '" + clip.name() + "': the device refused its data (AL error " +
                         std::to_string(err) + ")");
    }
    buffers.emplace(clip.GetInstanceID(), buf);
    return buf;
}

AudioDevice::AudioDevice(AudioDeviceSettings settings) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    if (settings.mode == AudioDeviceMode::Auto) {
        {
            // The inner block ends before the warning is logged; otherwise the warning could
            // vanish into /dev/null as well.
            const QuietProbe quiet;
            d.device = alcOpenDevice(nullptr);
            if (d.device) {
                d.context = alcCreateContext(d.device, nullptr);
                if (!d.context) {
                    alcCloseDevice(d.device);
                    d.device = nullptr;
                }
            }
        }
        if (d.device) {
            ALCint rate = 0;
            alcGetIntegerv(d.device, ALC_FREQUENCY, 1, &rate);
            d.rate = rate > 0 ? rate : 44100;
            if (alcIsExtensionPresent(d.device, "ALC_SOFT_pause_device")) {
                d.pauseDevice = Proc<LPALCDEVICEPAUSESOFT>(d.device, "alcDevicePauseSOFT");
                d.resumeDevice = Proc<LPALCDEVICERESUMESOFT>(d.device, "alcDeviceResumeSOFT");
            }
        } else {
            Debug::LogWarning("audio: no sound device found; the game plays on silently");
        }
    }
    // Reached in Loopback mode, and in Auto mode when the device or its context could not be made.
    // The entry points are looked up with a null device because none is open yet.
    if (!d.device) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            throw AudioError("audio: no output device and no in-memory (loopback) device");
        auto openLoopback = Proc<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
        auto formatSupported = Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
        d.renderSamples = Proc<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
        if (!openLoopback || !formatSupported || !d.renderSamples)
            throw AudioError("audio: the in-memory (loopback) device is incomplete");
        d.device = openLoopback(nullptr);
        if (!d.device) throw AudioError("audio: cannot open the in-memory (loopback) device");
        d.loopback = true;
        d.rate = settings.sampleRate;
        if (!formatSupported(d.device, d.rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            alcCloseDevice(d.device);
            throw AudioError("audio: the in-memory device cannot mix float stereo at " + std::to_string(d.rate) + " Hz");
        }
        // No limiter and no head-related filtering: what is mixed is the plain sum of the voices.
        std::vector<ALCint> attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT, ALC_FREQUENCY, d.rate};
        if (alcIsExtensionPresent(d.device, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
        if (alcIsExtensionPresent(d.device, "ALC_SOFT_output_limiter"))
            attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
        // The attributes are key and value pairs closed by a single 0, so optional pairs have to
        // go in before it. They are added only where the device has the extension that defines
        // them.
        attrs.push_back(0);
        d.context = alcCreateContext(d.device, attrs.data());
        if (!d.context) {
            alcCloseDevice(d.device);
            throw AudioError("audio: cannot create a context on the in-memory device");
        }
        // The defaults, 4 s at 44100 Hz, give 176400 frames or 352800 floats. A zero or negative
        // history gives no ring: mixing still runs and is counted, but Recent returns nothing.
        d.ringFrames = static_cast<std::size_t>(std::max(0.0, settings.historySeconds) * d.rate);
        d.ring.assign(d.ringFrames * kChannels, 0.0f);
    }
    if (const ALCchar* n = alcGetString(d.device, ALC_DEVICE_SPECIFIER)) d.name = n;
    alcMakeContextCurrent(d.context);
    // Sources are placed only to pan them; distance plays no part.
    alDistanceModel(AL_NONE);
}

AudioDevice::~AudioDevice() {
    Impl& d = *impl_;
    d.MakeCurrent();
    // Walks a copy, so the loop stays valid even if Detach changes d.voices. Voices go before the
    // buffers because OpenAL refuses to delete a buffer that a source still uses.
    for (AudioVoice* v : std::vector<AudioVoice*>(d.voices)) v->Detach();
    for (auto& [id, buf] : d.buffers) alDeleteBuffers(1, &buf);
    d.buffers.clear();
    // A context should not be current when it is destroyed.
    if (alcGetCurrentContext() == d.context) alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
}

bool AudioDevice::isLoopback() const { return impl_->loopback; }
int AudioDevice::sampleRate() const { return impl_->rate; }
const std::string& AudioDevice::name() const { return impl_->name; }
std::uint64_t AudioDevice::renderedFrames() const { return impl_->rendered; }

// The fraction left in pendingFrames carries over. At 44100 Hz, steps of 1 ms are 44.1 frames
// each: nine calls mix 44 and the tenth 45, 441 in all. The negated comparison also turns away
// NaN.
void AudioDevice::Render(double seconds) {
    Impl& d = *impl_;
    if (!d.loopback || !(seconds > 0)) return;
    d.pendingFrames += seconds * d.rate;
    // A hair of tolerance so 1/60 s at 44.1 kHz gives 735 frames every time, not 734 then 736.
    const double whole = std::floor(d.pendingFrames + 1e-6);
    d.pendingFrames -= whole;
    // The tolerance can round up past what was pending: 734.9999999 gives 735 and leaves a tiny
    // negative rest, which is dropped.
    if (d.pendingFrames < 0) d.pendingFrames = 0;
    RenderFrames(static_cast<std::size_t>(whole));
}

void AudioDevice::RenderFrames(std::size_t frames) {
    Impl& d = *impl_;
    if (!d.loopback || frames == 0) return;
    d.MakeCurrent();
    constexpr std::size_t kChunk = 4096;
    while (frames > 0) {
        const std::size_t n = std::min(frames, kChunk);
        if (d.ringFrames > 0 && d.ringPos + n <= d.ringFrames) {
            // Mixed straight into the history where it fits before the wrap.
            d.renderSamples(d.device, d.ring.data() + d.ringPos * kChannels, static_cast<ALCsizei>(n));
        } else {
            d.scratch.resize(kChunk * kChannels);
            d.renderSamples(d.device, d.scratch.data(), static_cast<ALCsizei>(n));
            if (d.ringFrames > 0) {
                std::size_t done = 0;
                while (done < n) {
                    // Each run ends at the ring's end or the chunk's. With 1000 ring frames,
                    // ringPos 900 and n 300, the first run copies 100 frames to 900 and the second
                    // 200 frames to 0. If the ring is shorter than the chunk, later frames
                    // overwrite earlier ones, leaving the newest.
                    const std::size_t run = std::min(n - done, d.ringFrames - (d.ringPos + done) % d.ringFrames);
                    std::copy_n(d.scratch.data() + done * kChannels, run * kChannels,
                                d.ring.data() + ((d.ringPos + done) % d.ringFrames) * kChannels);
                    done += run;
                }
            }
        }
        if (d.ringFrames > 0) {
            // ringPos is the next frame to write, which is also the oldest one once the ring is
            // full. ringFilled stops at ringFrames, so Recent never returns frames that were not
            // mixed.
            d.ringPos = (d.ringPos + n) % d.ringFrames;
            d.ringFilled = std::min(d.ringFrames, d.ringFilled + n);
        }
        d.rendered += n;
        frames -= n;
    }
}

std::vector<float> AudioDevice::Recent(double seconds, int channel) const {
    const Impl& d = *impl_;
    if (!d.loopback || d.ringFrames == 0 || !(seconds > 0)) return {};
    const std::size_t want = std::min(d.ringFilled, static_cast<std::size_t>(std::llround(seconds * d.rate)));
    // Any channel number other than 1 reads the left side.
    const std::size_t ch = channel == 1 ? 1 : 0;
    std::vector<float> out(want);
    // Adding ringFrames before subtracting keeps the unsigned value from wrapping below zero. With
    // 1000 ring frames, ringPos 200 and want 300, reading starts at 900 and passes the end to
    // finish at 199.
    const std::size_t start = (d.ringPos + d.ringFrames - want) % d.ringFrames;
    for (std::size_t i = 0; i < want; ++i) out[i] = d.ring[((start + i) % d.ringFrames) * kChannels + ch];
    return out;
}

// Loopback time moves only when frames are rendered, so there is nothing to pause. On a real
// device without the pause extension both pointers are null and the call does nothing.
void AudioDevice::SetPaused(bool paused) {
    Impl& d = *impl_;
    if (d.loopback) return;
    if (paused && d.pauseDevice) d.pauseDevice(d.device);
    if (!paused && d.resumeDevice) d.resumeDevice(d.device);
}

}  // namespace engine
