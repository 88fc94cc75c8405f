#pragma once
#include <stdexcept>
#include <string>

namespace Tamsel {

/// The encrypted form was asked for but the key texts are unusable (wrong lengths, or no Device
/// asset). The message names the check that failed, never a key.
class EncryptionRefused : public std::runtime_error {
public:
    explicit EncryptionRefused(const std::string& why) : std::runtime_error("encryption refused: " + why) {}
};

}  // namespace Tamsel
