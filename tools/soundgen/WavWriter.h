#pragma once
#include <filesystem>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// Writes 16-bit PCM mono WAV files at kSampleRate.
class WavWriter {
public:
    /// Samples are rounded to 16 bits and clamped to full scale. Throws std::runtime_error
    /// naming the file when it cannot be written.
    static void Write(const std::filesystem::path& path, const Signal& signal);
};

}  // namespace soundgen
