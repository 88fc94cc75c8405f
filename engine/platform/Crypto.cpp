/*
 * Derives keys with PBKDF2, runs AES-256-CBC and wipes buffers, all through OpenSSL. Both cipher
 * directions share one routine that checks sizes first, then takes a fresh context through init,
 * padding off, update and final. Wrong parameters give std::invalid_argument, unusable cipher data
 * gives FormatError, and a failing OpenSSL call gives std::runtime_error.
 */
#include "engine/platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

// Reports the oldest error in the thread's OpenSSL queue, then empties the queue so that leftovers
// are not blamed for a later failure.
[[noreturn]] void OpenSslFail(const char* what) {
    const unsigned long code = ERR_get_error();
    char buf[256] = "unknown error";
    if (code != 0) ERR_error_string_n(code, buf, sizeof buf);
    ERR_clear_error();
    throw std::runtime_error(std::string("OpenSSL ") + what + " failed: " + buf);
}

// Lets unique_ptr free the context on the throwing paths too.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::vector<std::uint8_t> RunCbc(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                 std::span<const std::uint8_t> data) {
    if (key.size() != kAes256KeySize)
        throw std::invalid_argument("AES-256 key must be 32 bytes, got " + std::to_string(key.size()));
    if (iv.size() != kAesBlockSize)
        throw std::invalid_argument("AES initialisation vector must be 16 bytes, got " + std::to_string(iv.size()));
    if (data.size() % kAesBlockSize != 0)
        throw FormatError("AES-CBC data length " + std::to_string(data.size()) + " is not a multiple of 16");
    // OpenSSL takes the length as an int; the margin of one block keeps the output buffer's size
    // within int as well.
    if (data.size() > static_cast<std::size_t>(INT_MAX - kAesBlockSize))
        throw FormatError("AES-CBC data too large");
    // Placed after the checks, so a wrong key or vector size is reported even for empty data.
    if (data.empty()) return {};
    std::vector<std::uint8_t> out(data.size() + kAesBlockSize);

    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) OpenSslFail("cipher context");
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        OpenSslFail("cipher init");
    // With padding left on, encrypting 32 bytes would give 48, and decrypting would try to strip
    // padding that was never added. Must precede the update call.
    if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) OpenSslFail("padding off");
    int n1 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, data.data(), static_cast<int>(data.size())) != 1)
        OpenSslFail("cipher update");
    int n2 = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) OpenSslFail("cipher final");
    // Drops the spare block, leaving the bytes OpenSSL reported as written.
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

}  // namespace

std::vector<std::uint8_t> Pbkdf2HmacSha1(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                         int iterations, std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    // The upper bound also keeps the later cast of the length to int exact.
    if (length < 1 || length > 1024) throw std::invalid_argument("PBKDF2 output length must be 1 to 1024 bytes");
    // Both sizes are cast to int below, and a larger value would not survive that.
    if (password.size() > INT_MAX || salt.size() > INT_MAX) throw std::invalid_argument("PBKDF2 input too large");
    std::vector<std::uint8_t> out(length);
    // OpenSSL reads the password through a char pointer; an empty one still needs a valid address.
    static const char kEmpty = 0;
    const char* pass = password.empty() ? &kEmpty : reinterpret_cast<const char*>(password.data());
    static const unsigned char kEmptySalt = 0;
    const unsigned char* s = salt.empty() ? &kEmptySalt : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), s, static_cast<int>(salt.size()), iterations,
                          EVP_sha1(), static_cast<int>(length), out.data()) != 1)
        OpenSslFail("PBKDF2");
    return out;
}

std::vector<std::uint8_t> Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> data) {
    return RunCbc(true, key, iv, data);
}

// With padding off there is nothing to verify at the end, so a wrong key gives meaningless bytes
// of full length, not an error. Callers have to detect that themselves.
std::vector<std::uint8_t> Aes256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> data) {
    return RunCbc(false, key, iv, data);
}

// Covers just the bytes in the span: a vector's spare capacity and any other copies of the key
// keep their contents.
void SecureWipe(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace engine
