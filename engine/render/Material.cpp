/*
 * Stores named properties in one map per type, but sends "_Color" and "_MainTex" to the plain
 * members, so both ways of access see one value. Reading an unset name gives a default and adds no
 * entry.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(ShaderKind s, Color c) : shader(s), color(c) {
    // Set once from the starting shader; changing `shader` later neither adds nor removes it.
    if (lit()) floats_["_Glossiness"] = 0.2f;
}

std::shared_ptr<Material> Material::Create(ShaderKind s, Color c) { return std::make_shared<Material>(s, c); }

// Copies field by field, so a new member must be added here too. Textures are shared with the
// source, not duplicated.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader, color);
    m->name = name.empty() ? std::string() : name + " (Instance)";
    m->mainTexture = mainTexture;
    m->mainTextureScale = mainTextureScale;
    m->mainTextureOffset = mainTextureOffset;
    m->renderQueue = renderQueue;
    m->doubleSided = doubleSided;
    m->floats_ = floats_;
    m->colors_ = colors_;
    m->textures_ = textures_;
    return m;
}

void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }
float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}
bool Material::HasProperty(const std::string& p) const {
    // The two built-in names count as present even when the texture is null.
    return p == "_Color" || p == "_MainTex" || floats_.count(p) || colors_.count(p) || textures_.count(p);
}

void Material::SetColor(const std::string& p, Color v) {
    if (p == "_Color") color = v;
    else colors_[p] = v;
}
Color Material::GetColor(const std::string& p) const {
    if (p == "_Color") return color;
    auto it = colors_.find(p);
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> t) {
    if (p == "_MainTex") mainTexture = std::move(t);
    else textures_[p] = std::move(t);
}
std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
    if (p == "_MainTex") return mainTexture;
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
