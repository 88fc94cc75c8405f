/*
 * Holds RGBA texels on the CPU and fills them with a colour, a pixel array, a function's results
 * or a decoded image. Rows are stored from the bottom up, so decoding and PNG saving both flip
 * them. A deferred texture keeps only its size and a generator until pixels() or mutablePixels()
 * triggers Materialize(). The constructor takes a fresh id, which the destructor passes to the
 * release hook if one is set.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Atomic, so textures built on different threads still get distinct ids.
std::atomic<std::uint64_t> g_nextTextureId{1};
std::function<void(std::uint64_t)>& releaseHook() {
    static std::function<void(std::uint64_t)> hook;
    return hook;
}

std::shared_ptr<Texture2D> FromStbi(unsigned char* data, int w, int h, const std::string& what) {
    // A failed decode gives no usable size, so this test must come before Create().
    if (!data) {
        const char* why = stbi_failure_reason();
        throw std::runtime_error("cannot decode image " + what + ": " + (why ? why : "unknown error"));
    }
    auto tex = Texture2D::Create(w, h);
    auto& px = tex->mutablePixels();
    // Image files store the top row first; our texel rows run upwards.
    for (int y = 0; y < h; ++y) {
        // Four bytes per pixel, because both callers request 4 channels. With h = 4, y = 0 reads
        // file row 3.
        const unsigned char* row = data + static_cast<std::size_t>(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            px[static_cast<std::size_t>(y) * w + x] = Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
        }
    }
    stbi_image_free(data);
    tex->name = what;
    return tex;
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color32 fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill), id_(g_nextTextureId++) {}

Texture2D::~Texture2D() {
    if (auto& hook = releaseHook()) hook(id_);
}

void Texture2D::SetReleaseHook(std::function<void(std::uint64_t)> hook) { releaseHook() = std::move(hook); }

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color32 fill) {
    return std::make_shared<Texture2D>(width, height, fill);
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<Color32> pixels) {
    // Sizes below 1 are refused here because Create() would raise them to 1 and the array would no
    // longer match.
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * height) {
        throw std::invalid_argument("Texture2D::FromPixels: pixel count does not match the size");
    }
    auto tex = Create(width, height);
    tex->pixels_ = std::move(pixels);
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Generate(int width, int height, const std::function<Color(int, int)>& f) {
    auto tex = Create(width, height);
    // Loops over the clamped size, so f runs at least once even for a 0 x 0 request.
    for (int y = 0; y < tex->height_; ++y) {
        for (int x = 0; x < tex->width_; ++x) tex->pixels_[static_cast<std::size_t>(y) * tex->width_ + x] = f(x, y);
    }
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::GenerateWhenNeeded(int width, int height, std::function<Color(int, int)> f) {
    // Starts as 1 x 1 to get an id, then takes the real size with no texels; the full buffer is
    // allocated only on the first read.
    auto tex = Create(1, 1);
    tex->width_ = std::max(1, width);
    tex->height_ = std::max(1, height);
    tex->pixels_.clear();
    tex->generator_ = std::move(f);
    return tex;
}

void Texture2D::Materialize() const {
    // The generator is moved out and cleared before the loop, so an f that reads this texture does
    // not start Materialize() again. Whatever f captured is released on return.
    const std::function<Color(int, int)> f = std::move(generator_);
    generator_ = nullptr;
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) pixels_[static_cast<std::size_t>(y) * width_ + x] = f(x, y);
}

std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    return FromStbi(data, w, h, path);
}

std::shared_ptr<Texture2D> Texture2D::FromPngBytes(const std::uint8_t* data, std::size_t size) {
    // stb takes the length as an int, so larger sizes must be refused before the cast.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        throw std::runtime_error("cannot decode image (memory): no data");
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return FromStbi(px, w, h, "(memory)");
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = Create(1, 1, Color32(255, 255, 255, 255));
        t->name = "White";
        return t;
    }();
    return white;
}

Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    mutablePixels()[static_cast<std::size_t>(y) * width_ + x] = c;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half positions, hence the -0.5. With width 2, u = 0.5 gives fx = 0.5:
    // texels 0 and 1 mixed equally. At u = 0, x0 is -1 and GetPixel() clamps it to the edge.
    float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    auto mix = [](Color p, Color q, float t) {
        return Color(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t);
    };
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

bool Texture2D::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * height_ * 4);
    const std::vector<Color32>& texels = pixels();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Output row 0 is the top of the image, so it takes the last stored row.
            Color32 c = texels[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
            std::uint8_t* p = &rows[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, rows.data(), width_ * 4) != 0;
}

}  // namespace engine
