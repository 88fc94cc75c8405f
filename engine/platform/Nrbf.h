#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The binary record stream (MS-NRBF) that holds exactly one string:
///
///   offset 0   0x00                 stream header record
///          1   int32 LE 1           root object id
///          5   int32 LE -1          header id
///          9   int32 LE 1           major version
///         13   int32 LE 0           minor version
///         17   0x06                 string object record
///         18   int32 LE 1           object id
///         22   1 to 5 bytes         byte length n, 7-bit groups, low group first, high bit = more
///          .   n bytes              the text (UTF-8)
///        end   0x0B                 end of stream record
///
/// Writes that stream. Throws std::length_error for a text longer than 2^31 - 1 bytes.
std::vector<std::uint8_t> NrbfWriteString(std::string_view text);

/// Reads the stream above and returns its string. Throws FormatError when the data is empty or
/// truncated, the header is not version 1.0, the root object is not a string (or its id is not the
/// root id), the length prefix is malformed or runs past the data, the text is not UTF-8, the end
/// record is missing, or bytes follow it.
std::string NrbfReadString(std::span<const std::uint8_t> stream);

}  // namespace engine
