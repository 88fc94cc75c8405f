#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Which shader a material uses.
enum class ShaderKind : std::uint8_t {
    /// Lit by the directional light and the ambient light, casts and receives shadows.
    Lit,
    /// Flat colour * texture, no lighting (opaque).
    Unlit,
    /// Unlit and alpha-blended, drawn after opaque geometry back to front (sprites, particles).
    Transparent,
    /// Lit and alpha-blended.
    LitTransparent,
};

/// How a surface looks: a shader kind, a main colour and texture, and named float properties.
///
/// Known float properties: "_Glossiness" (0..1, specular highlight, default 0.2 for lit),
/// "_Horizontal" (0..1: only the left part of the surface's uvs up to this fraction shows, the
/// health-bar fill), "_Emission" (0..1: adds the main colour unlit). Others are stored and read
/// back but do not change the drawing.
class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Color::white());
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Color::white());
    /// A copy with its own properties (a renderer's own material instance).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    /// Scale and offset applied to uvs of the main texture.
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    /// Draw order among transparent materials (larger later); opaque first regardless.
    int renderQueue = 0;
    /// Draw both sides (leaves, flat cut-outs).
    bool doubleSided = false;

    void SetFloat(const std::string& property, float value);
    /// The named float, or 0 when it was never set.
    float GetFloat(const std::string& property) const;
    bool HasProperty(const std::string& property) const;
    /// "_Color" maps to `color`; other names are stored colours.
    void SetColor(const std::string& property, Color value);
    Color GetColor(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;

    const std::map<std::string, float>& floats() const { return floats_; }

    bool transparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::LitTransparent; }
    bool lit() const { return shader == ShaderKind::Lit || shader == ShaderKind::LitTransparent; }

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
