#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

/// Whether `text` is well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates (U+D800 to
/// U+DFFF), nothing above U+10FFFF, no truncated sequence.
bool IsValidUtf8(std::string_view text);

/// Byte offset of the first ill-formed sequence, or nothing when the text is well formed.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

/// Throws FormatError ("invalid UTF-8 in <what> at offset N") unless `text` is well formed.
void RequireValidUtf8(std::string_view text, std::string_view what);

}  // namespace engine
