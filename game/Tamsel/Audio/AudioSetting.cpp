#include "game/Tamsel/Audio/AudioSetting.h"

#include "engine/audio/AudioSource.h"

namespace Tamsel {

void AudioSetting::Apply(engine::AudioSource& source) const {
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
