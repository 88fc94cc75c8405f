#pragma once
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace engine {
class Material;
}  // namespace engine

namespace Tamsel::PrefsType {

/// How an asset type is found again by name in a later run.
template <class T>
struct AssetLookup;

template <>
struct AssetLookup<engine::Sprite> {
    static std::shared_ptr<engine::Sprite> Find(const std::string& name) { return engine::Sprites::Find(name); }
};

/// Materials have no registry of names: a material reference resolves within the run that set
/// it; read back from a file it keeps its name only.
template <>
struct AssetLookup<engine::Material> {
    static std::shared_ptr<engine::Material> Find(const std::string&) { return nullptr; }
};

/// A reference to a named asset as preference tables store it: the asset's name, resolved again
/// on every `get()`, so a reference read from a file finds the asset content registered under
/// that name, and an unresolved name is kept rather than lost.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::shared_ptr<T> asset) : name_(asset ? asset->name : std::string()), asset_(std::move(asset)) {}
    explicit AssetRef(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// The asset set in this run, else the one registered under the name, else null.
    std::shared_ptr<T> get() const { return asset_ ? asset_ : (name_.empty() ? nullptr : AssetLookup<T>::Find(name_)); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.name_ == b.name_ && a.get() == b.get(); }

private:
    std::string name_;
    std::shared_ptr<T> asset_;
};

using SpriteRef = AssetRef<engine::Sprite>;
using MaterialRef = AssetRef<engine::Material>;

}  // namespace Tamsel::PrefsType

namespace engine {

/// An asset reference is stored as the asset's name (null for none).
template <class T>
struct JsonCodec<Tamsel::PrefsType::AssetRef<T>> {
    static Json Write(const Tamsel::PrefsType::AssetRef<T>& v) { return v.name().empty() ? Json() : Json(v.name()); }
    static void Read(const Json& j, Tamsel::PrefsType::AssetRef<T>& v, const JsonContext& c) {
        std::string name;
        JsonCodec<std::string>::Read(j, name, c);
        v = Tamsel::PrefsType::AssetRef<T>(std::move(name));
    }
};

}  // namespace engine
