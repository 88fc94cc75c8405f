/*
 * Encrypts and decrypts save text with key texts that are passed in or read from the Device asset.
 * Both directions validate the key texts first, then take the AES key from a one-entry cache
 * shared by all threads, and only then run the cipher. Text is padded, encrypted and
 * Base64-encoded on the way out, and the steps are reversed on the way back.
 */
#include "game/Tamsel/File/Cryptography.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Utf8.h"
#include "game/Tamsel/File/Device.h"
#include "game/Tamsel/File/EncryptionRefused.h"

namespace Tamsel {
namespace {

constexpr int kIterations = 1000;

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

/// The last derived key and the texts it came from; PBKDF2 is the slow part of every operation.
struct KeyCache {
    std::mutex mutex;
    std::string password, salt;
    std::vector<std::uint8_t> key;
    ~KeyCache() {
        engine::SecureWipe(key);
    }
};

KeyCache& Cache() {
    static KeyCache c;
    return c;
}

std::vector<std::uint8_t> DerivedKey(const Cryptography::Keys& keys) {
    auto& c = Cache();
    // Held during the derivation too, so a second thread that needs the same key waits for it
    // instead of deriving it again.
    std::lock_guard lock(c.mutex);
    // The vector text is not compared because it plays no part in the derivation.
    if (c.key.empty() || c.password != keys.passwordHash || c.salt != keys.saltKey) {
        c.key = engine::Pbkdf2HmacSha1(Bytes(keys.passwordHash), Bytes(keys.saltKey), kIterations, engine::kAes256KeySize);
        // The texts are recorded after the derivation, so if that throws, the old key still stands
        // beside its own texts.
        c.password = keys.passwordHash;
        c.salt = keys.saltKey;
    }
    // The copy is made before the lock is released, so another thread replacing the cached key
    // cannot disturb it.
    return c.key;
}

}  // namespace

Cryptography::Keys Cryptography::DeviceKeys() {
    const Device* d = Device::instance();
    if (!d) throw EncryptionRefused("the Device settings asset is missing");
    Keys k{d->passwordHash, d->saltKey, d->viKey};
    Validate(k);
    return k;
}

void Cryptography::Validate(const Keys& keys) {
    for (const std::string& e :
         {Device::PasswordHashVal(keys.passwordHash), Device::SaltKeyVal(keys.saltKey), Device::VIKeyVal(keys.viKey)})
        if (!e.empty()) throw EncryptionRefused(e);
}

std::string Cryptography::Encrypt(const std::string& input, const Keys& keys) {
    Validate(keys);
    std::vector<std::uint8_t> plain(input.begin(), input.end());
    // Rounds up to whole blocks: 17 bytes become (17 + 15) / 16 * 16 = 32, while 16 stay 16 and 0
    // stay 0.
    plain.resize((plain.size() + engine::kAesBlockSize - 1) / engine::kAesBlockSize * engine::kAesBlockSize, 0);
    return engine::Base64Encode(engine::Aes256CbcEncrypt(DerivedKey(keys), Bytes(keys.viKey), plain));
}

std::string Cryptography::Decrypt(const std::string& encryptedText, const Keys& keys) {
    Validate(keys);
    const auto cipher = engine::Base64Decode(encryptedText);
    const auto plain = engine::Aes256CbcDecrypt(DerivedKey(keys), Bytes(keys.viKey), cipher);
    std::string text(plain.begin(), plain.end());
    engine::RequireValidUtf8(text, "decrypted save data");
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::string Cryptography::Encrypt(const std::string& input) { return Encrypt(input, DeviceKeys()); }

std::string Cryptography::Decrypt(const std::string& encryptedText) { return Decrypt(encryptedText, DeviceKeys()); }

}  // namespace Tamsel
