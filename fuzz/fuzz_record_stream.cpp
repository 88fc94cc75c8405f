// libFuzzer target: the encrypted save-file readers in the order a file meets them: the one-string
// record stream, Base64, AES-256-CBC without padding, UTF-8. Accepted streams must round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Base64.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/Nrbf.h"
#include "engine/platform/Utf8.h"

namespace {
// Fuzzing key material only.
const std::vector<std::uint8_t> kKey(32, 0x5A);
const std::vector<std::uint8_t> kIv(16, 0xA5);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::string text = engine::NrbfReadString({data, size});
        if (engine::NrbfReadString(engine::NrbfWriteString(text)) != text) std::abort();
        const auto cipher = engine::Base64Decode(text);
        const auto plain = engine::Aes256CbcDecrypt(kKey, kIv, cipher);
        if (engine::Aes256CbcEncrypt(kKey, kIv, plain) != cipher) std::abort();
        engine::IsValidUtf8(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    } catch (const engine::FormatError&) {
    }
    return 0;
}
