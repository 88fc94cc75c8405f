#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// How a texture is sampled between texels.
enum class FilterMode : std::uint8_t { Point, Bilinear };
/// What a texture coordinate outside 0..1 reads.
enum class WrapMode : std::uint8_t { Clamp, Repeat };

/// An RGBA8 image kept on the CPU; the renderer uploads it lazily (again after `Apply`).
/// Pixel (0, 0) is the lower-left corner, rows run upwards, as texture coordinates do.
/// Textures are shared: sprites, materials and fonts hold them through `std::shared_ptr`.
class Texture2D {
public:
    /// A width x height texture filled with `fill` (sizes below 1 become 1).
    Texture2D(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    static std::shared_ptr<Texture2D> Create(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
    /// Takes `pixels` (width * height, bottom row first); throws std::invalid_argument on a size mismatch.
    static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<Color32> pixels);
    /// Every texel from `f(x, y)` (texel coordinates, bottom-left origin).
    static std::shared_ptr<Texture2D> Generate(int width, int height, const std::function<Color(int, int)>& f);
    /// The same texels, computed when something first reads them (a draw's upload, a pixel read,
    /// a save), so a run that never draws the texture (headless) never pays for it.
    static std::shared_ptr<Texture2D> GenerateWhenNeeded(int width, int height, std::function<Color(int, int)> f);
    /// Decodes a PNG file (any channel count becomes RGBA); throws std::runtime_error naming the file.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
    /// Decodes PNG bytes held in memory; throws std::runtime_error on bad data.
    static std::shared_ptr<Texture2D> FromPngBytes(const std::uint8_t* data, std::size_t size);
    /// A shared 1x1 opaque white texture (what an untextured quad samples).
    static const std::shared_ptr<Texture2D>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    Color32 GetPixel(int x, int y) const;   ///< clamped to the edges
    void SetPixel(int x, int y, Color32 c); ///< ignored outside the texture
    /// Bilinear read at texture coordinates u, v in 0..1 (clamped).
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<Color32>& pixels() const {
        if (generator_) Materialize();
        return pixels_;
    }
    std::vector<Color32>& mutablePixels() {
        if (generator_) Materialize();
        return pixels_;
    }
    /// Whether the texels exist yet (false only for a GenerateWhenNeeded texture nothing read).
    bool materialized() const { return !generator_; }
    /// Marks the CPU pixels changed, so the renderer uploads them again before the next draw.
    void Apply() { ++version_; }
    /// Writes the pixels as a PNG (top row first, as image files are); false on failure.
    bool SavePng(const std::string& path) const;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    std::string name;

    /// Unique per texture for the process; the renderer keys its GPU copies by it.
    std::uint64_t id() const { return id_; }
    /// Bumped by Apply; the renderer re-uploads when it differs from what it sent.
    std::uint64_t version() const { return version_; }

    /// Called with a texture's id when it is destroyed (the GL backend frees its copy).
    static void SetReleaseHook(std::function<void(std::uint64_t)> hook);

private:
    void Materialize() const;

    int width_, height_;
    mutable std::vector<Color32> pixels_;
    mutable std::function<Color(int, int)> generator_;  // until the texels are first read
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
