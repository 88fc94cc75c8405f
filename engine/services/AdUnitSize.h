#pragma once
#include <string>

namespace engine {

/// A standard banner size of the ad-unit network, in density-independent units (a phone
/// screen of 1080 pixels is 360 units wide). A width of -1 spans the whole screen.
struct AdUnitSize {
    int width = 320;
    int height = 50;
    std::string name = "BANNER";

    static AdUnitSize Banner() { return {320, 50, "BANNER"}; }
    static AdUnitSize SmartBanner() { return {-1, 50, "SMART_BANNER"}; }
    static AdUnitSize IABBanner() { return {468, 60, "IAB_BANNER"}; }
    static AdUnitSize Leaderboard() { return {728, 90, "LEADERBOARD"}; }
    static AdUnitSize MediumRectangle() { return {300, 250, "MEDIUM_RECTANGLE"}; }

    friend bool operator==(const AdUnitSize& a, const AdUnitSize& b) {
        return a.width == b.width && a.height == b.height && a.name == b.name;
    }
};

}  // namespace engine
