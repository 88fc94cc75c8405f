#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard Base64 (RFC 4648 section 4 alphabet) with "=" padding and no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

/// Strict decoder of the form Base64Encode writes: the length is a multiple of 4, only alphabet
/// characters, "=" only as the last one or two characters, and unused bits of the last group are
/// zero. No white space is skipped. Throws FormatError naming the first offending offset.
std::vector<std::uint8_t> Base64Decode(std::string_view text);

}  // namespace engine
