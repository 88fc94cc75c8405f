#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Raised by the readers of outside data (Base64, record streams, ciphertext, UTF-8, capped file
/// reads) when the data is malformed. The message says what was wrong and where; it never holds
/// key material.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
