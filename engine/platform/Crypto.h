#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// AES block size in bytes; CBC data lengths are multiples of it.
inline constexpr std::size_t kAesBlockSize = 16;
/// AES-256 key size in bytes.
inline constexpr std::size_t kAes256KeySize = 32;

/// PBKDF2 (RFC 8018, formerly RFC 2898) with HMAC-SHA1. `iterations` >= 1, `length` >= 1 bytes.
/// Throws std::invalid_argument on a bad argument, std::runtime_error if OpenSSL fails.
std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length);

/// AES-256 in CBC mode with padding off. `key` is 32 bytes and `iv` 16 bytes
/// (std::invalid_argument otherwise); `data` must be a multiple of 16 bytes (FormatError otherwise;
/// an empty input gives an empty output). The output has the input's length.
std::vector<std::uint8_t> Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> data);
std::vector<std::uint8_t> Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> data);

/// Overwrites key material with zeros in a way the compiler cannot drop.
void SecureWipe(std::span<std::uint8_t> bytes);

}  // namespace engine
