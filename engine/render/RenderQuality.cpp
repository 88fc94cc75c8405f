/*
 * Turns a quality tier into concrete renderer settings and converts modes to tiers and text.
 * ForTier fills a RenderQuality, and SceneScaleFor then fits its scene scale to the window's size.
 * The parser compares against ToString, so both share one spelling.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderQuality RenderQuality::ForTier(QualityTier tier) {
    RenderQuality q;
    q.tier = tier;
    switch (tier) {
        // High is the struct's defaults; each case below lists its full set of changes, as nothing
        // carries over from the tier above.
        case QualityTier::High:
            break;
        case QualityTier::Medium:
            q.msaaSamples = 0;
            break;
        case QualityTier::Low:
            q.msaaSamples = 0;
            q.shadowMapSize = 1024;
            q.cheapLighting = true;
            q.lowDetailMeshes = true;
            q.oneLevelTextures = true;
            q.sceneScale = 0.75f;
            q.maxScenePixels = 300000;  // 0.75 of a 540x960 window, 0.57 of 1280x720
            break;
        case QualityTier::Lowest:
            q.msaaSamples = 0;
            q.shadowMapSize = 512;
            q.cheapLighting = true;
            q.lowDetailMeshes = true;
            q.oneLevelTextures = true;
            q.blobShadows = true;
            q.sceneScale = 0.5f;
            q.maxScenePixels = 150000;
            break;
    }
    return q;
}

float RenderQuality::SceneScaleFor(int width, int height) const {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (maxScenePixels <= 0 || pixels <= 0) return sceneScale;
    // The scale applies to each side, so the pixel ratio needs a square root: a limit of 300000 in
    // a 1920x1080 window gives 0.38.
    const double fit = std::sqrt(static_cast<double>(maxScenePixels) / pixels);
    // The 0.25 floor wins over the pixel limit: with that limit at 3840x2160, the fit of 0.19
    // becomes 0.25.
    return std::min(sceneScale, static_cast<float>(std::max(0.25, fit)));
}

QualityTier TierOf(QualityMode mode) {
    return mode == QualityMode::Low ? QualityTier::Low : QualityTier::High;
}

const char* ToString(QualityMode mode) {
    switch (mode) {
        case QualityMode::Auto:
            return "auto";
        case QualityMode::High:
            return "high";
        case QualityMode::Low:
            return "low";
    }
    return "auto";
}

const char* ToString(QualityTier tier) {
    switch (tier) {
        case QualityTier::Lowest:
            return "lowest";
        case QualityTier::Low:
            return "low";
        case QualityTier::Medium:
            return "medium";
        case QualityTier::High:
            return "high";
    }
    return "high";
}

bool ParseQualityMode(const std::string& text, QualityMode& out) {
    // A new mode must be listed here to be parsed. The match is case-sensitive, and out stays
    // untouched on failure.
    for (QualityMode m : {QualityMode::Auto, QualityMode::High, QualityMode::Low}) {
        if (text == ToString(m)) {
            out = m;
            return true;
        }
    }
    return false;
}

}  // namespace engine
