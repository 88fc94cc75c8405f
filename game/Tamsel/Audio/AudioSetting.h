#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJson.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// The settings of one of the audio manager's sources, copied onto it by `Apply` in field
/// order. In the `Audio` asset the clip and the group are written by name ("" or null: none).
struct AudioSetting {
    engine::Ref<engine::AudioClip> audioClip;
    engine::Ref<engine::AudioMixerGroup> output;
    bool mute = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;
    bool loop = false;
    /// 0 (highest) .. 256.
    int priority = 128;
    /// 0..1.
    float volume = 1.0f;
    /// 0..3.
    float pitch = 1.0f;
    /// -1 (left) .. 1 (right).
    float stereoPan = 0.0f;
    /// 0 (2D) .. 1 (3D).
    float spatialBlend = 0.0f;
    /// The reverb zone mix, 0..1.1.
    float preverbZoneMix = 1.0f;

    /// Range checks of the numbers above (the asset's `field` names this setting).
    void CheckRanges(engine::FieldCheck& check, const std::string& field) const;

    /// Copies every field onto `source`, in the order above.
    void Apply(engine::AudioSource& source) const;

    template <class V>
    void VisitFields(V& v) {
        v.Field("audioClip", audioClip)
            .Field("output", output)
            .Field("mute", mute)
            .Field("bypassEffects", bypassEffects)
            .Field("bypassListenerEffects", bypassListenerEffects)
            .Field("bypassReverbZones", bypassReverbZones)
            .Field("playOnAwake", playOnAwake)
            .Field("loop", loop)
            .Field("priority", priority)
            .Field("volume", volume)
            .Field("pitch", pitch)
            .Field("stereoPan", stereoPan)
            .Field("spatialBlend", spatialBlend)
            .Field("preverbZoneMix", preverbZoneMix);
    }
};

}  // namespace Tamsel
