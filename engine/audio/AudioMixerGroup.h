#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

/// A named output group an audio source routes to. The mix has no group effects: the name is
/// carried so that content and settings keep their routing, and sources can be told apart.
class AudioMixerGroup : public Object {
public:
    /// The group of this name, made on first use and kept until the engine shuts down.
    static AudioMixerGroup* Get(const std::string& name);
    const std::string& name() const { return name_; }

private:
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace engine
