/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * to disk in one call. The sizes in the header come from the sample count, so they must agree with
 * what the loop appends.
 */
#include "tools/soundgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {
namespace {
// Lowest byte first, as RIFF requires, whatever the byte order of the machine.
void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

void WavWriter::Write(const std::filesystem::path& path, const Signal& signal) {
    const auto dataBytes = static_cast<std::uint32_t>(signal.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: the 44-byte header less 8, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float x : signal.samples()) {
        // Clamping comes before rounding so the value fits 16 bits. Full scale maps to 32767 and
        // -32767.
        const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot open '" + path.string() + "' for writing");
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("cannot write '" + path.string() + "'");
}

}  // namespace soundgen
