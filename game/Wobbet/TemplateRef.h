#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"

namespace Wobbet {

/// A template object named in a settings asset: the asset stores the template's name, the
/// content registers the templates by name (Templates::Register) before any scene runs.
struct TemplateRef {
    std::string name;

    /// The registered template of this name (an empty Prefab when none is registered).
    engine::Prefab get() const;
    /// Whether a name is set.
    bool assigned() const { return !name.empty(); }
};

/// The arena's template objects by name (fighters, boss, effects). One table per process.
class Templates {
public:
    /// Registers (or replaces) `prefab` under its own name.
    static void Register(const engine::Prefab& prefab);
    /// The template of this name, or an empty Prefab.
    static engine::Prefab Find(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> names();
};

}  // namespace Wobbet

namespace engine {
/// A template reference reads and writes as its name (null or "" for none).
template <>
struct JsonCodec<Wobbet::TemplateRef> {
    static Json Write(const Wobbet::TemplateRef& v) { return v.name.empty() ? Json() : Json(v.name); }
    static void Read(const Json& j, Wobbet::TemplateRef& v, const JsonContext& c) {
        JsonCodec<std::string>::Read(j, v.name, c);
    }
};
}  // namespace engine
