#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

/// The process-wide registry of named sprites, so that a save file can store a sprite by name
/// and get the same sprite back in a later run. Content registers its sprites at start-up;
/// registering a name again replaces the entry.
class Sprites {
public:
    /// Registers `sprite` under its name (ignored for null or unnamed sprites).
    static void Register(std::shared_ptr<Sprite> sprite);
    /// The sprite registered as `name`, or null.
    static std::shared_ptr<Sprite> Find(const std::string& name);
    static bool Remove(const std::string& name);
    /// Registered names in registration order.
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
