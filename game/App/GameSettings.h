#pragma once
#include "engine/core/Event.h"
#include "engine/render/RenderQuality.h"

/// The player's settings, kept in the typed preferences (Tamsel::PrefStore) under these keys:
///
/// | key | table | default | meaning |
/// |---|---|---|---|
/// | `soundVolume` | Float | 1 | sound effects volume, 0..1 (beside the sound mute toggle) |
/// | `musicVolume` | Float | 1 | music volume, 0..1 (beside the music mute toggle) |
/// | `fullscreen` | Bool | false | desktop fullscreen (the window layer's switch, F11's too) |
/// | `reduceMotion` | Bool | false | no camera zoom or shake, no flashing kill text, calmer tweens |
/// | `colorBlindAid` | Bool | false | numbers or glyphs on finger circles and spinner sectors |
/// | `showFps` | Bool | false | the frame rate in a corner |
/// | `graphicsQuality` | String | "auto" | picture quality: auto, high or low (the window's renderer) |
///
/// The defaults are the app as it always was. A change is saved at once (the record's own save)
/// and raised on `onChanged`.
class GameSettings {
public:
    static float soundVolume();
    static float musicVolume();
    static bool fullscreen();
    static bool reduceMotion();
    static bool colorBlindAid();
    static bool showFps();
    static engine::QualityMode graphicsQuality();

    static void SetSoundVolume(float v);
    static void SetMusicVolume(float v);
    static void SetFullscreen(bool on);
    static void SetReduceMotion(bool on);
    static void SetColorBlindAid(bool on);
    static void SetShowFps(bool on);
    /// Stores the choice and hands it to the renderer (a window follows it from the next frame).
    static void SetGraphicsQuality(engine::QualityMode mode);

    /// Raised after any setting changed.
    static inline engine::Event<> onChanged;

    /// Sets the sound-effect and music sources' volumes from the settings: the sound source's
    /// volume is the sound volume (one-shots play at their own scale times it), every music
    /// source plays at its own volume times the music volume.
    static void ApplyVolumes();
};
