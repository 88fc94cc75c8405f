#pragma once
#include <cstdint>

namespace engine {

/// Where a banner view sits on the screen.
enum class AdPosition : std::uint8_t { Top, Bottom };

}  // namespace engine
