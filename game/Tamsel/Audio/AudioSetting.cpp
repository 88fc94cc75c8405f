/*
 * Checks a source's configured numbers and copies the whole configuration onto an engine source.
 * The two steps are independent: `Apply` does no range test or clamping, so the setters receive
 * the values as stored.
 */
#include "game/Tamsel/Audio/AudioSetting.h"

#include "engine/audio/AudioSource.h"

namespace Tamsel {

void AudioSetting::CheckRanges(engine::FieldCheck& check, const std::string& field) const {
    // Labels join the field path and member name: a `field` of "music" gives "music.volume".
    check.Range(field + ".priority", priority, 0, 256)
        .Range(field + ".volume", volume, 0.0f, 1.0f)
        .Range(field + ".pitch", pitch, -3.0f, 3.0f)
        .Range(field + ".stereoPan", stereoPan, -1.0f, 1.0f)
        .Range(field + ".spatialBlend", spatialBlend, 0.0f, 1.0f)
        .Range(field + ".preverbZoneMix", preverbZoneMix, 0.0f, 1.1f);
}

void AudioSetting::Apply(engine::AudioSource& source) const {
    // An unset clip or group is handed over too, not skipped.
    source.SetClip(audioClip.get());
    source.SetOutputAudioMixerGroup(output.get());
    source.SetMute(mute);
    source.SetBypassEffects(bypassEffects);
    source.SetBypassListenerEffects(bypassListenerEffects);
    source.SetBypassReverbZones(bypassReverbZones);
    source.SetPlayOnAwake(playOnAwake);
    source.SetLoop(loop);
    source.SetPriority(priority);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetPanStereo(stereoPan);
    source.SetSpatialBlend(spatialBlend);
    source.SetReverbZoneMix(preverbZoneMix);
}

}  // namespace Tamsel
