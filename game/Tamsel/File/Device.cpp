/*
 * Checks and completes the store's settings when the asset loads, and builds paths in the data
 * folder. OnLoaded checks the enum values and the suffix, then lets the environment replace key
 * texts, and checks the keys last, so that its errors describe the values in use. The static
 * checks return an empty string for success and a message otherwise, which lets KeyErrors and the
 * cipher's validation share them.
 */
#include "game/Tamsel/File/Device.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Utf8.h"

namespace Tamsel {
namespace {

/// Length in UTF-16 code units, or -1 for text that is not UTF-8.
long Utf16Length(const std::string& s) {
    // No required length is negative, so malformed text fails each of the length checks.
    if (!engine::IsValidUtf8(s)) return -1;
    // For example "a" (one byte) and "é" (C3 A9) count 1 each, while a four-byte character
    // starting with F0 counts 2.
    long n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;  // a lead byte starts a code point
        if (c >= 0xF0) ++n;           // beyond U+FFFF: a surrogate pair
    }
    return n;
}

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

void OverrideFromEnvironment(std::string& field, const char* variable) {
    // An empty variable counts as unset, so it cannot blank the asset's value.
    if (const char* v = std::getenv(variable); v && *v) field = v;
}

}  // namespace

std::string Device::filePath(const std::string& fileName) {
    return (engine::DataFolder::Path() / fileName).string();
}

std::string Device::path(const std::string& /*directory*/) { return engine::DataFolder::Path().string(); }

std::string Device::PasswordHashVal(const std::string& value) {
    return Utf16Length(value) == 20 ? "" : "Password hash size must equal 20";
}

std::string Device::SaltKeyVal(const std::string& value) {
    if (Utf16Length(value) != 18) return "Salt key size must equal 18";
    return IsAscii(value) ? "" : "Salt key must be ASCII";
}

std::string Device::VIKeyVal(const std::string& value) {
    // Together with the ASCII check, 16 units also mean 16 bytes, which is the AES block size that
    // CBC needs for its vector.
    if (Utf16Length(value) != 16) return "VI key size must equal 16";
    return IsAscii(value) ? "" : "VI key must be ASCII";
}

std::vector<std::string> Device::KeyErrors() const {
    std::vector<std::string> errors;
    for (std::string e : {PasswordHashVal(passwordHash), SaltKeyVal(saltKey), VIKeyVal(viKey)})
        if (!e.empty()) errors.push_back(std::move(e));
    return errors;
}

std::string Device::FileTypeVal(const std::string& type) {
    if (type.size() > 32) return "a file type is at most 32 characters";
    for (size_t i = 0; i < type.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(type[i]);
        if (c == '/' || c == '\\') return "a file type is a plain suffix: no folder separators";
        // The index test lets ".ea" through but refuses "a.b" and "..".
        if (c == '.' && i > 0) return "a file type is a plain suffix: no dot but a leading one";
        if (c < 0x20 || c == 0x7f) return "a file type has no control characters";
    }
    return "";
}

void Device::OnLoaded() {
    engine::FieldCheck check(*this);
    check.Range("logType", static_cast<int>(logType), 0, static_cast<int>(LogType::Info | LogType::Error));
    check.Range("saveEvent", static_cast<int>(saveEvent), 0, static_cast<int>(SaveEvent::OnPause));
    if (const std::string e = FileTypeVal(fileType); !e.empty())
        check.Fail("fileType", e + " (found \"" + fileType + "\")");
    OverrideFromEnvironment(passwordHash, "WOBBET_DEVICE_PASSWORD_HASH");
    OverrideFromEnvironment(saltKey, "WOBBET_DEVICE_SALT_KEY");
    OverrideFromEnvironment(viKey, "WOBBET_DEVICE_VI_KEY");
    // Wrong keys are only logged and the load goes on, since plain JSON needs no keys; the cipher
    // refuses them later in Validate.
    for (const auto& e : KeyErrors()) engine::Debug::LogError(e);
}

}  // namespace Tamsel
