#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace Tamsel {

/// A flip-book: plays `Frames` at `frameRate` frames per second of real time (so it runs while
/// the game is frozen), forwards or in reverse, once or looping. Subclasses show the frame.
///
/// An empty `Frames` list never advances (and never calls back): there is nothing to show.
class SimpleAnimation : public engine::Behaviour {
public:
    int frameRate = 0;
    bool playOnEnable = true;
    bool Loop = false;
    bool Reverse = false;
    std::vector<std::shared_ptr<engine::Sprite>> Frames;

    void Play() { isPlaying = true; }
    void Pause() { isPlaying = false; }
    void Stop();
    void Restart();
    void OnComplete(std::function<void()> callback) { onCompleteCallback = std::move(callback); }
    void OnRestart(std::function<void()> callback) { onRestartCallback = std::move(callback); }
    bool playing() const { return isPlaying; }
    int frame() const { return currentFrame; }

protected:
    void OnEnable() override;
    void Update() override { OnPlayMode(); }
    /// Shows Frames[currentFrame].
    virtual void OnFrameChange() = 0;

    int currentFrame = 0;

private:
    void OnPlayMode();
    void Advance();
    void ResetFrame();

    std::function<void()> onCompleteCallback;
    std::function<void()> onRestartCallback;
    bool isPlaying = false;
    double lastFrame = 0;
};

}  // namespace Tamsel
