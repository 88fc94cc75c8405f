#pragma once

namespace Tamsel {

/// The names of the audio manager's two channels (no operation takes it).
enum class AudioCategory : int { SoundEffect = 0, BackgroundMusic = 1 };

}  // namespace Tamsel
