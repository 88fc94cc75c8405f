#pragma once
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"

namespace engine {

/// Templates in data files are stored by name; the name must be a registered template.
template <>
struct JsonCodec<Prefab> {
    static Json Write(const Prefab& p) { return p.valid() ? Json(p.name()) : Json(nullptr); }
    static void Read(const Json& j, Prefab& p, const JsonContext& c) {
        if (j.is_null()) {
            p = Prefab();
            return;
        }
        if (!j.is_string()) c.fail(std::string("expected a template name, found ") + JsonTypeName(j));
        p = Prefab::Find(j.get<std::string>());
        if (!p.valid()) c.fail("no template named \"" + j.get<std::string>() + "\"");
    }
};

}  // namespace engine
