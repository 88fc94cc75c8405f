#pragma once

namespace engine {

/// A request for one advert of the ad-unit network. The stand-in needs nothing in it: no
/// targeting, no test devices.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest(); }
    };
};

}  // namespace engine
