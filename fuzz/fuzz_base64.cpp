// libFuzzer target: the strict Base64 decoder. Whatever it accepts must re-encode to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Base64.h"
#include "engine/platform/FormatError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = engine::Base64Decode(text);
        if (engine::Base64Encode(bytes) != text) std::abort();
    } catch (const engine::FormatError&) {
    }
    return 0;
}
