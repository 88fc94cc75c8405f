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
    if (!engine::IsValidUtf8(s)) return -1;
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
    if (Utf16Length(value) != 16) return "VI key size must equal 16";
    return IsAscii(value) ? "" : "VI key must be ASCII";
}

std::vector<std::string> Device::KeyErrors() const {
    std::vector<std::string> errors;
    for (std::string e : {PasswordHashVal(passwordHash), SaltKeyVal(saltKey), VIKeyVal(viKey)})
        if (!e.empty()) errors.push_back(std::move(e));
    return errors;
}

void Device::OnLoaded() {
    OverrideFromEnvironment(passwordHash, "WOBBET_DEVICE_PASSWORD_HASH");
    OverrideFromEnvironment(saltKey, "WOBBET_DEVICE_SALT_KEY");
    OverrideFromEnvironment(viKey, "WOBBET_DEVICE_VI_KEY");
    for (const auto& e : KeyErrors()) engine::Debug::LogError(e);
}

}  // namespace Tamsel
