#pragma once
#include <string>

namespace Tamsel {

/// The save files' cipher: AES-256 in CBC mode, key from PBKDF2-HMAC-SHA1 (password = UTF-8 bytes
/// of `passwordHash`, salt = ASCII bytes of `saltKey`, 1000 iterations, 32 bytes), initialisation
/// vector = ASCII bytes of `viKey`, zero padding, standard Base64 text. The derived key is kept
/// for as long as the key texts stay the same. Safe to call from the store's worker threads.
class Cryptography {
public:
    /// The three key texts.
    struct Keys {
        std::string passwordHash;
        std::string saltKey;
        std::string viKey;
    };

    /// The key texts of `Device.instance`. Throws EncryptionRefused when the asset is missing or a
    /// length is wrong.
    static Keys DeviceKeys();
    /// Throws EncryptionRefused unless every key text passes the Device checks.
    static void Validate(const Keys& keys);

    /// Zero-pads the UTF-8 bytes of `input` to a multiple of 16 (nothing for an aligned or empty
    /// input), encrypts them and returns the Base64 text of the ciphertext.
    static std::string Encrypt(const std::string& input, const Keys& keys);
    /// Base64-decodes, decrypts without removing padding, checks the UTF-8 and drops every trailing
    /// U+0000. Throws engine::FormatError for bad Base64, a length that is not a multiple of 16 or
    /// invalid UTF-8; EncryptionRefused for unusable keys.
    static std::string Decrypt(const std::string& encryptedText, const Keys& keys);

    /// The same with the keys of `Device.instance`.
    static std::string Encrypt(const std::string& input);
    static std::string Decrypt(const std::string& encryptedText);
};

}  // namespace Tamsel
