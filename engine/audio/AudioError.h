#pragma once
#include <stdexcept>

namespace engine {

/// A failure of the audio layer: an unreadable or unsupported sound file, a missing clip, or a
/// device that cannot be opened. The message names the file or the clip.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
