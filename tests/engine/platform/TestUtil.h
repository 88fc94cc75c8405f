/*
 * Helpers for the platform tests: conversions between text, hex and byte vectors, and a temporary
 * folder whose lifetime is that of the object.
 */
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform_test {

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    // Two digits make one byte, so "0b41" gives 0x0b, 0x41. std::stoi throws on a pair that does
    // not start with a hex digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto c : b) {
        // High half first: 0x4a becomes "4a".
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

/// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X in place, so it needs a writable buffer.
        std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-platform-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem_error out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace platform_test
