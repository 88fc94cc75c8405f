// contact-sheet OUT.png COLUMNS CELL IMAGE...: a grid of the images, COLUMNS to a row, each
// shrunk (box filter) to fit a CELL x CELL square keeping its shape, on a dark ground. A missing
// image leaves its cell empty.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

using engine::Color32;
using engine::Texture2D;

namespace {
constexpr int kGap = 12;

/// The average of the source texels under the target texel (x, y) of a w x h picture.
Color32 Box(const Texture2D& src, int x, int y, int w, int h) {
    const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
    const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
    unsigned r = 0, g = 0, b = 0, n = 0;
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            const Color32 c = src.GetPixel(sx, sy);
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    return Color32(static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n),
                   255);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contact-sheet OUT.png COLUMNS CELL IMAGE...\n");
        return 2;
    }
    const int cols = std::max(1, std::atoi(argv[2])), cell = std::max(16, std::atoi(argv[3]));
    const int count = argc - 4, rows = (count + cols - 1) / cols;
    const int width = kGap + cols * (cell + kGap), height = kGap + rows * (cell + kGap);
    auto sheet = Texture2D::Create(width, height, Color32(32, 32, 40, 255));
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<Texture2D> shot;
        try {
            shot = Texture2D::LoadPng(argv[4 + i]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "contact-sheet: %s (cell left empty)\n", e.what());
            continue;
        }
        const float scale = std::min(static_cast<float>(cell) / static_cast<float>(shot->width()),
                                     static_cast<float>(cell) / static_cast<float>(shot->height()));
        const int w = std::max(1, static_cast<int>(static_cast<float>(shot->width()) * scale));
        const int h = std::max(1, static_cast<int>(static_cast<float>(shot->height()) * scale));
        // Rows go top to bottom; texture rows count from the bottom.
        const int col = i % cols, row = i / cols;
        const int left = kGap + col * (cell + kGap) + (cell - w) / 2;
        const int top = kGap + row * (cell + kGap) + (cell - h) / 2;
        const int bottom = height - top - h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sheet->SetPixel(left + x, bottom + y, Box(*shot, x, y, w, h));
    }
    if (!sheet->SavePng(argv[1])) {
        std::fprintf(stderr, "contact-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
