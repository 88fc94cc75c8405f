#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ServicesSystem;

/// The social SDK's stand-in. `Initialize` completes on a later frame (traced `social`
/// {event "init"}) and then calls every completion callback handed to it, in order.
/// `ActivateApp` records an app-activation event: traced `social` {event "activate"} and a line
/// appended to `social.log` in the app's data folder.
class SocialSdk {
public:
    explicit SocialSdk(ServicesSystem& system) : system_(system) {}

    static bool IsInitialized();
    /// Starts initialising (once); `onInitComplete` runs when it completes, also when called
    /// again later (then on the next frame). An empty callback is skipped.
    static void Initialize(std::function<void()> onInitComplete);
    /// Records an activation. Before initialisation it records nothing and logs a warning.
    static void ActivateApp();
    /// Activation events recorded in this run.
    static int activationCount();
    /// The local log of activations: `<data folder>/social.log`.
    static std::string logFileName() { return "social.log"; }

private:
    static SocialSdk& Self();
    void Complete();
    void AppendToLog();

    ServicesSystem& system_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> pending_;
    int activations_ = 0;
};

}  // namespace engine
