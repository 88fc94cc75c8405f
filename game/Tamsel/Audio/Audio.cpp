/*
 * Creates two persistent audio sources, one for one-shot effects and one for music, and keeps
 * their mute state in line with the saved flags. OnInitialized must run first; after it, Play
 * finds a clip by key, and the Load, Change and Toggle calls work on the sources. Toggle goes
 * through Change and Change through Load, so a flag is stored, then applied as mute, then
 * announced to subscribers.
 */
#include "game/Tamsel/Audio/Audio.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"

namespace Tamsel {

namespace {
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

void Audio::RegisterReset() {
    // soundSynced_ is not cleared here; OnInitialized resets it when it creates the next sources.
    engine::RegisterStaticReset([] {
        soundEffect_.reset();
        backgroundMusic_.reset();
        onSoundStateChanged.RemoveAllListeners();
        onMusicStateChanged.RemoveAllListeners();
    });
}

// The sources and the event subscribers belong to one engine: cleared when it shuts down.
const bool Audio::resetRegistered_ = (Audio::RegisterReset(), true);

// `call` is the public operation's name, so the error reads "Audio.Play: ..." and points at the
// caller that ran too early.
engine::AudioSource& Audio::RequireSource(const engine::Ref<engine::AudioSource>& src, const char* call) {
    if (!src)
        throw std::logic_error(std::string("Audio.") + call +
                               ": the audio sources do not exist yet; an AudioInitiator must be in the first scene "
                               "that plays sound");
    return *src;
}

void Audio::OnLoaded() {
    engine::FieldCheck check(*this);
    soundSetting.CheckRanges(check, "soundSetting");
    musicSetting.CheckRanges(check, "musicSetting");
}

void Audio::OnInitialized() {
    ScriptableSingleton<Audio>::OnInitialized();
    auto* effectObject = engine::GameObject::Create("SOUND EFFECT");
    soundEffect_ = effectObject->AddComponent<engine::AudioSource>();
    auto* musicObject = engine::GameObject::Create("BACKGROUND MUSIC");
    backgroundMusic_ = musicObject->AddComponent<engine::AudioSource>();
    soundSetting.Apply(*soundEffect_);
    musicSetting.Apply(*backgroundMusic_);
    // The new source has not taken the saved flag yet; the first matching Play applies it, unless
    // LoadSoundState does so earlier.
    soundSynced_ = false;
    engine::Object::DontDestroyOnLoad(musicObject);
    engine::Object::DontDestroyOnLoad(effectObject);
}

void Audio::Play(AudioList key, float volume) {
    Audio* asset = instance();
    if (asset == nullptr) throw std::logic_error("Audio.Play: the Audio settings asset is missing");
    engine::AudioSource& source = RequireSource(soundEffect_, "Play");
    const std::string_view name = AudioListName(key);
    for (const AudioInfo& row : asset->audioList) {
        if (row.key != name) continue;
        // The stored sound flag holds from the first effect on, also in a scene without the toggles.
        if (!soundSynced_) {
            // Mute is set before the one-shot starts, so the very first effect is already silent
            // when sound is off. A key without a row never gets here and leaves the flag
            // unapplied.
            soundSynced_ = true;
            source.SetMute(!Data::instance()->enableSound);
        }
        source.PlayOneShot(row.clip.get(), volume);
        return;
    }
}

std::string Audio::GetKey(const std::string& input) {
    std::string out;
    // One spare character leaves room for the leading underscore.
    out.reserve(input.size() + 1);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (!IsAsciiLetterOrDigit(c)) continue;  // spaces go too (the second rule)
        // Looks back in the input, not in `out`, because the quote itself was dropped: "Dog's 2"
        // loses the quote, the s and the space and becomes "Dog2".
        const bool afterQuote = i > 0 && (input[i - 1] == '\'' || input[i - 1] == '"');
        if (afterQuote && (c == 's' || c == 'S')) continue;
        out += c;
    }
    if (!input.empty() && input[0] >= '0' && input[0] <= '9') out.insert(out.begin(), '_');
    return out;
}

void Audio::LoadSoundState() {
    const bool enabled = Data::instance()->enableSound;
    RequireSource(soundEffect_, "LoadSoundState").SetMute(!enabled);
    soundSynced_ = true;
    // Subscribers are told after the mute is set, so a handler that reads the source sees the new
    // state.
    if (onSoundStateChanged.hasSubscribers()) onSoundStateChanged.Invoke(enabled);
}

void Audio::LoadMusicState() {
    const bool enabled = Data::instance()->enableMusic;
    // Music has no counterpart to soundSynced_: within this class the saved flag reaches the music
    // source only through this call.
    RequireSource(backgroundMusic_, "LoadMusicState").SetMute(!enabled);
    if (onMusicStateChanged.hasSubscribers()) onMusicStateChanged.Invoke(enabled);
}

void Audio::ChangeSound(bool enabled) {
    // Stored first because LoadSoundState reads the flag back from the record.
    Data::instance()->enableSound = enabled;
    LoadSoundState();
}

void Audio::ChangeMusic(bool enabled) {
    Data::instance()->enableMusic = enabled;
    LoadMusicState();
}

void Audio::ToggleSound() { ChangeSound(!Data::instance()->enableSound); }

void Audio::ToggleMusic() { ChangeMusic(!Data::instance()->enableMusic); }

}  // namespace Tamsel
