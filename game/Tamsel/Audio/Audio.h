#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Audio/AudioInfo.h"
#include "game/Tamsel/Audio/AudioList.h"
#include "game/Tamsel/Audio/AudioSetting.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"
#include "game/Tamsel/File/AudioData.h"

namespace engine {
class AudioSource;
}

namespace Tamsel {

/// The audio manager: a settings asset ("Audio" in the resources folder) mapping each sound
/// identifier to a clip and holding the settings of the two sources it creates at start-up, one
/// for sound effects and one for music, kept across scene loads. Sound effects and music can be
/// muted; the two flags persist in the save record `Audio::Data` (written at quit, or at pause by
/// setting) and are mirrored by `AudioState`/`MusicState` onto scene sources.
///
/// `Init()` (run by the first AudioInitiator) must have run before `Play` or the load/change/
/// toggle operations; until then they throw std::logic_error, naming the call.
class Audio : public ScriptableSingleton<Audio> {
public:
    using Data = AudioData;

    /// Where the editor keeps the asset (informational).
    static constexpr const char* defaultResourcePath = "Assets/Tamsel/Audio/Resources/";

    /// The clip table, searched in list order (the first row of a key wins).
    std::vector<AudioInfo> audioList;
    /// Settings of the sound-effect source.
    AudioSetting soundSetting;
    /// Settings of the music source.
    AudioSetting musicSetting;

    /// The sound-effect source ("SOUND EFFECT"), null before Init().
    static engine::AudioSource* soundEffect() { return soundEffect_.get(); }
    /// The music source ("BACKGROUND MUSIC"), null before Init(). The manager never starts it.
    static engine::AudioSource* backgroundMusic() { return backgroundMusic_.get(); }

    /// Raised by LoadSoundState with the sound flag (true: sound enabled).
    static inline engine::Event<bool> onSoundStateChanged;
    /// Raised by LoadMusicState with the music flag (true: music enabled).
    static inline engine::Event<bool> onMusicStateChanged;

    /// Plays the clip of `key` once on the sound-effect source; `volume` is the one-shot scale
    /// (1 = the source's volume). One-shots overlap. A key with no row plays nothing, silently;
    /// a muted source plays inaudibly.
    static void Play(AudioList key, float volume);

    /// An identifier-safe key from a display name: drops every character that is not an ASCII
    /// letter, digit or space, and every letter s directly after an apostrophe or double quote;
    /// drops the spaces; puts "_" in front when the input began with a digit.
    /// ("Being attacked" -> "Beingattacked", "Player's hit" -> "Playerhit", "1up" -> "_1up").
    static std::string GetKey(const std::string& input);

    /// Sound-effect source mute = not the stored sound flag; raises onSoundStateChanged.
    void LoadSoundState();
    /// Music source mute = not the stored music flag; raises onMusicStateChanged.
    void LoadMusicState();
    /// Stores the sound flag (in memory; saved at quit), then LoadSoundState().
    void ChangeSound(bool enabled);
    /// Stores the music flag, then LoadMusicState().
    void ChangeMusic(bool enabled);
    void ToggleSound();
    void ToggleMusic();

    /// Logs the initialisation line, creates "SOUND EFFECT" and "BACKGROUND MUSIC" with one
    /// source each, copies soundSetting and musicSetting onto them and keeps both across scene
    /// loads. Applies no stored flag and starts no playback.
    void OnInitialized() override;
    /// Range checks of both source settings.
    void OnLoaded() override;

    template <class V>
    void VisitFields(V& v) {
        v.Field("audioList", audioList).Field("soundSetting", soundSetting).Field("musicSetting", musicSetting);
    }

private:
    static engine::AudioSource& RequireSource(const engine::Ref<engine::AudioSource>& src, const char* call);
    static void RegisterReset();
    static const bool resetRegistered_;

    static inline engine::Ref<engine::AudioSource> soundEffect_;
    static inline engine::Ref<engine::AudioSource> backgroundMusic_;
    /// Whether the effect source has taken the stored sound flag in this run.
    static inline bool soundSynced_ = false;
};

}  // namespace Tamsel
